/*
 * Runs start-up through Main() with no COM1 present. It checks that the error message opens while
 * the menu window is still hidden, and that afterwards the menu is shown with the port closed,
 * COM1 still checked, and both readouts at 0.
 */
#include "core/dialogues/fenetre_msg.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "main_window/fenetre_menu.h"
#include "support/modal.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

// Start-up when COM1 does not exist: the report comes before the window.
class TestDemarrageSansPort : public QObject {
    Q_OBJECT
private slots:
    void erreurAvantFenetre();
};

void TestDemarrageSansPort::erreurAvantFenetre()
{
    QString texte;
    bool menuVisiblePendantLeMessage = true;
    // The handler is registered before Main() so it is in place when the message opens; it records
    // the text and the menu's visibility, then presses OK.
    QuandModal([&](QWidget *modal) {
        menuVisiblePendantLeMessage = Menu().isVisible();
        texte = qobject_cast<FenetreMsg *>(modal)->TexteAffiche();
        qobject_cast<FenetreMsg *>(modal)->BPOK_Click();
    });
    Main();
    QCOMPARE(texte, QStringLiteral("Com1  n'existe pas sur cet ordinateur."));
    QVERIFY(!menuVisiblePendantLeMessage);
    QVERIFY(Menu().isVisible());
    QVERIFY(!Menu().MSComm1.EstOuvert());
    QVERIFY(Menu().COM1->isChecked());
    QCOMPARE(Menu().TextDecim->text(), QStringLiteral("0"));
    QCOMPARE(Menu().TexteTension->text(), QStringLiteral("0"));
    // After OK, no message window is reported as loaded.
    QVERIFY(!MsgCharge());
}

QTEST_MAIN(TestDemarrageSansPort)
#include "test_demarrage_sans_port.moc"
