#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/ligne/port_serie.h"
#include "generator/fenetre_cna.h"
#include "main_window/controles.h"
#include "main_window/fenetre_menu.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Closing the generator, or quitting the program, in the middle of a
// maximum-speed run: the loop ends, the closed window is never touched again
// (the sanitizer pass would catch it) and the program goes on.
class TestCnaLectureFermeture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fermerPendantLaVitesseMaximale_data();
    void fermerPendantLaVitesseMaximale();

private:
    PseudoTerminal m_boitier;
};

void TestCnaLectureFermeture::initTestCase()
{
    QVERIFY(m_boitier.EstPret());
    qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
}

void TestCnaLectureFermeture::init()
{
    if (!MenuCharge()) {
        Main();
        QCOMPARE(m_boitier.Lire(2).size(), 2);
    }
    Cna().show();
    QCOMPARE(m_boitier.Lire(1).size(), 1);
}

void TestCnaLectureFermeture::cleanup()
{
    DechargerCna();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestCnaLectureFermeture::fermerPendantLaVitesseMaximale_data()
{
    QTest::addColumn<int>("facon");
    QTest::newRow("Quitter de la fenêtre") << 0;
    QTest::newRow("case de fermeture") << 1;
    QTest::newRow("Quitter du programme") << 2;
}

void TestCnaLectureFermeture::fermerPendantLaVitesseMaximale()
{
    QFETCH(int, facon);
    QPointer<FenetreCna> fenetre(&Cna());
    fenetre->Performance->trigger();
    EtatCommun.RepetitionsCna = 30000;

    QByteArray recus;
    bool fermee = false;
    qsizetype recusALaFermeture = 0;
    QTimer lecteur;
    connect(&lecteur, &QTimer::timeout, this, [&] {
        recus += m_boitier.LireDisponible(1);
        // A close that did not end the loop fails below instead of hanging.
        if (fermee && fenetre && recus.size() - recusALaFermeture > PortSerie::AvanceMax)
            fenetre->BoutonArreter->click();
        if (fermee || recus.size() < 1000)
            return;
        fermee = true;
        recusALaFermeture = recus.size();
        switch (facon) {
        case 0:
            Cna().Quitter->trigger();
            break;
        case 1:
            Cna().close();
            break;
        default:
            Menu().Quitte->trigger();
            break;
        }
    });
    lecteur.start(1);
    // Opened modally from the main window, as the user does, so that the
    // unload happens inside nested event loops as it would there.
    QTimer::singleShot(0, this, [&] { fenetre->BoutonSortir->click(); });
    Menu().Cvna->trigger();
    lecteur.stop();

    QVERIFY(fermee);
    QVERIFY(!CnaChargee());
    QTRY_VERIFY(fenetre.isNull());
    // After the close the box gets only what the run had sent ahead of the
    // line, then what the program sends next: its opening's two zeros when
    // it was quit, then 255 from the main window, a value the sine's table
    // never holds.
    QByteArray ensuite;
    if (!MenuCharge()) {
        Main();
        ensuite = QByteArray(2, '\0');
    }
    Menu().SliderDecim->setValue(255);
    Menu().SliderDecim_MouseUp();
    ensuite += '\xFF';
    const QByteArray apres = recus.mid(recusALaFermeture) + m_boitier.LireJusqua('\xFF');
    QVERIFY2(apres.endsWith(ensuite), apres.toHex().constData());
    QVERIFY2(apres.size() - ensuite.size() <= PortSerie::AvanceMax,
             qPrintable(QStringLiteral("%1 bytes after the close").arg(apres.size() - ensuite.size())));

    // The program goes on: the generator opens afresh and sends its value.
    init();
    QVERIFY(!Cna().Performance->isChecked());
    QVERIFY(Cna().BoutonSortir->isEnabled());
}

QTEST_MAIN(TestCnaLectureFermeture)
#include "test_cna_lecture_fermeture.moc"
