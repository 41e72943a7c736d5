/*
 * Drives the value-input window through its buttons, the Enter key and the close box, and checks
 * the answer it leaves in EtatCommun.Reponse. Valeur() returns the same window on every use. It
 * keeps the last answer as the text it offers next time, and cancelling in any way empties the
 * answer.
 */
#include "core/dialogues/fenetre_valeur.h"
#include "core/etat/etat_commun.h"
#include "support/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The input window, as the graph windows use it.
class TestValeur : public QObject {
    Q_OBJECT
private slots:
    void ok_rendLeTexte();
    void annuler_rendVide();
    void secondeUtilisation_gardeLaReponse();
    void entree_agitCommeOK();
    void caseDeFermeture_agitCommeAnnuler();
    void resteChargeeEtCachee();
};

void TestValeur::ok_rendLeTexte()
{
    Valeur().Texte->setText(QStringLiteral("Donner un titre..."));
    RepondreValeur(QStringLiteral("12"));
    Valeur().exec();
    QCOMPARE(EtatCommun.Reponse, QStringLiteral("12"));
}

void TestValeur::annuler_rendVide()
{
    // A previous answer that Cancel must clear, even after text was typed into the field.
    EtatCommun.Reponse = QStringLiteral("ancienne");
    QuandModal([](QWidget *) {
        Valeur().TexteValeur->setText(QStringLiteral("tapé"));
        Valeur().Annuler_Click();
    });
    Valeur().exec();
    QCOMPARE(EtatCommun.Reponse, QString());
}

void TestValeur::secondeUtilisation_gardeLaReponse()
{
    RepondreValeur(QStringLiteral("Courbe 1"));
    Valeur().exec();
    QString offert;
    // The text the window offers on its second use is read from the field before OK is pressed.
    QuandModal([&offert](QWidget *) {
        offert = Valeur().TexteValeur->text();
        Valeur().OK_Click();
    });
    Valeur().exec();
    QCOMPARE(offert, QStringLiteral("Courbe 1"));
    QCOMPARE(EtatCommun.Reponse, QStringLiteral("Courbe 1"));
}

void TestValeur::entree_agitCommeOK()
{
    QuandModal([](QWidget *modal) {
        Valeur().TexteValeur->setText(QStringLiteral("7"));
        // Return is sent to the widget that has focus, or to the window itself when no widget has
        // it.
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
    });
    Valeur().exec();
    QCOMPARE(EtatCommun.Reponse, QStringLiteral("7"));
}

void TestValeur::caseDeFermeture_agitCommeAnnuler()
{
    EtatCommun.Reponse = QStringLiteral("ancienne");
    QuandModal([](QWidget *modal) { modal->close(); });
    Valeur().exec();
    QCOMPARE(EtatCommun.Reponse, QString());
    // Closing the window with its close box does not unload it.
    QVERIFY(ValeurChargee());
}

void TestValeur::resteChargeeEtCachee()
{
    FenetreValeur *premiere = &Valeur();
    RepondreValeur(QStringLiteral("x"));
    Valeur().exec();
    QVERIFY(!Valeur().isVisible());
    QCOMPARE(&Valeur(), premiere);
    // The input field accepts at most 50 characters.
    QCOMPARE(Valeur().TexteValeur->maxLength(), 50);
}

QTEST_MAIN(TestValeur)
#include "test_valeur.moc"
