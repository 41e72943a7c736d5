/*
 * Prints the DAC window to a PDF file in several run situations, then checks the printed page and
 * the window state after printing. The title prompt is answered or cancelled in advance with
 * RepondreValeur or AnnulerValeur, before the click that opens it. The page is rasterised, and
 * regions given in client-area pixels are counted through PagePdf. The panel, the start of the
 * status line and the button strip must come out blank, while the title and the graph must carry
 * ink. A final test sends the output to an unwritable path and expects an error box titled
 * "Impression", with the window restored afterwards.
 */
#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/fenetre_valeur.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/impression.h"
#include "generator/fenetre_cna.h"
#include "support/modal.h"
#include "support/pdf.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A pixel is blank only when all three channels are at 200 or more.
bool PasBlanc(const QColor &c) { return c.red() < 200 || c.green() < 200 || c.blue() < 200; }
// Red points and the yellow curve, smoothed on paper; not the green status
// line nor the grey grid.
bool Courbe(const QColor &c)
{
    // Pure red (255, 0, 0) passes the first test. Yellow (255, 255, 0) passes the second, since
    // blue 0 is below 255 − 50.
    const bool rougeatre = c.red() > c.green() + 50 && c.red() > c.blue() + 50;
    const bool jaunatre = c.red() > 150 && c.green() > 150 && c.blue() < qMin(c.red(), c.green()) - 50;
    return rougeatre || jaunatre;
}
bool VertStatutSurPapier(const QColor &c) { return c.green() > 230 && c.red() < 215 && c.blue() < 215; }

// Client-area rectangles, in pixels, of what may and may not be printed.
const QRect Panneau(QPoint(2, 90), QPoint(214, 382));
const QRect DebutLigneEtat(QPoint(10, 10), QPoint(100, 25));
const QRect InterieurTitre(QPoint(112, 13), QPoint(620, 28));
const QRect Graphe(QPoint(226, 42), QPoint(626, 350));
const QRect BandeBoutons(QPoint(230, 358), QPoint(630, 428));

enum class Situation { Repos, Minuterie, VitesseMaximaleCochee, PendantLaVitesseMaximale };

struct EtatBoutons {
    // Filled in from inside the timer callback while the run is still going.
    bool arreterMontreEtActif = false;
    bool sortirVisibleMaisDesactive = false;
};

} // namespace

Q_DECLARE_METATYPE(Situation)

class TestCnaImpression : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageImprimee_data();
    void pageImprimee();
    void echecPuisFenetreRendue();

private:
    void VerifierFenetreRendue(bool vitesseMaximale);

    QTemporaryDir m_dossier;
};

void TestCnaImpression::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    EtatCommun.NomPort = QStringLiteral("Com1");
}

void TestCnaImpression::init()
{
    Cna().show();
}

void TestCnaImpression::cleanup()
{
    // Clears the PDF target so that later printing does not go to this file. Pending deferred
    // deletions are processed before the next init shows a window.
    DefinirSortieImpressionPdf(QString());
    DechargerCna();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestCnaImpression::VerifierFenetreRendue(bool vitesseMaximale)
{
    FenetreCna &cna = Cna();
    QCOMPARE(Valeur().Texte->text(), QStringLiteral("Donner un titre..."));
    QVERIFY(cna.TextTitre->isHidden());
    QVERIFY(!cna.FrameImpression->isHidden());
    QVERIFY(!cna.TextPort->isHidden());
    QVERIFY(!cna.BoutonImprimer->isHidden());
    QVERIFY(!cna.BoutonSortir->isHidden());
    QVERIFY(cna.BoutonArreter->isHidden());
    // After printing, the window takes the inactive-border system colour as its background.
    QCOMPARE(cna.palette().color(QPalette::Window), CouleurSysteme(CouleurBordureInactive));
    // Frames hidden by maximum speed stay hidden inside the shown panel.
    QCOMPARE(cna.FrameTension->isHidden(), vitesseMaximale);
    QCOMPARE(cna.FrameOptionBinaire->isHidden(), vitesseMaximale);
    QCOMPARE(cna.FrameOption->isHidden(), vitesseMaximale);
}

void TestCnaImpression::pageImprimee_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<bool>("annule");
    QTest::newRow("titre tapé") << Situation::Repos << QStringLiteral("Sinus de référence") << false;
    QTest::newRow("demande annulée") << Situation::Repos << QString() << true;
    QTest::newRow("lecture à la minuterie") << Situation::Minuterie << QStringLiteral("En cours") << false;
    QTest::newRow("vitesse maximale cochée") << Situation::VitesseMaximaleCochee << QStringLiteral("Rapide")
                                             << false;
    QTest::newRow("pendant la vitesse maximale") << Situation::PendantLaVitesseMaximale
                                                 << QStringLiteral("Au vol") << false;
}

void TestCnaImpression::pageImprimee()
{
    QFETCH(Situation, situation);
    QFETCH(QString, titre);
    QFETCH(bool, annule);
    FenetreCna &cna = Cna();
    // situation × 2 + annule gives each row its own file: 0, 1, 2, 4 and 6.
    const QString pdf = m_dossier.filePath(QStringLiteral("page%1.pdf").arg(int(situation) * 2 + int(annule)));
    DefinirSortieImpressionPdf(pdf);
    const bool vitesseMaximale = situation == Situation::VitesseMaximaleCochee
                                 || situation == Situation::PendantLaVitesseMaximale;
    if (vitesseMaximale)
        cna.Performance->trigger();
    // The answer is queued before the click that asks for the title.
    if (annule)
        AnnulerValeur();
    else
        RepondreValeur(titre);

    if (situation == Situation::PendantLaVitesseMaximale) {
        // With 30000 repetitions the run is still going when the timer fires 20 ms later. The
        // checks below expect the click on Sortir to return only after the callback has printed,
        // sampled the buttons and stopped the run.
        EtatCommun.RepetitionsCna = 30000;
        EtatBoutons pendant;
        QTimer::singleShot(20, this, [&] {
            cna.BoutonImprimer->click();
            // Off the page (checked below), back on screen once it is out.
            pendant.arreterMontreEtActif = cna.BoutonArreter->isVisible() && cna.BoutonArreter->isEnabled();
            pendant.sortirVisibleMaisDesactive = !cna.BoutonSortir->isHidden() && !cna.BoutonSortir->isEnabled();
            cna.BoutonArreter_Click();
        });
        cna.BoutonSortir->click();
        QVERIFY(pendant.arreterMontreEtActif);
        QVERIFY(pendant.sortirVisibleMaisDesactive);
        QVERIFY(cna.BoutonSortir->isEnabled());
    } else {
        if (situation == Situation::Minuterie) {
            cna.BoutonSortir->click();
            // 150 timer ticks move the run forward until Arrêter is shown. Printing then happens
            // with the timer active, and the timer must still be running afterwards.
            for (int i = 0; i < 150; ++i)
                cna.Timer_Timer();
            QVERIFY(!cna.BoutonArreter->isHidden());
        }
        cna.BoutonImprimer->click();
    }

    QCOMPARE(cna.TextTitre->text(), titre);
    VerifierFenetreRendue(vitesseMaximale);
    if (situation == Situation::Minuterie)
        QVERIFY(cna.Timer->isActive());

    const QImage image = PageDuPdf(pdf, m_dossier);
    QVERIFY(!image.isNull());
    // Lines and text at the printer's resolution: no image coarser than
    // 300 pixels per inch, and the title as real text.
    for (const int ppi : ResolutionsImagesPdf(pdf))
        QVERIFY2(ppi >= 300, qPrintable(QStringLiteral("an image at %1 ppi").arg(ppi)));
    if (!annule)
        QVERIFY2(TexteDuPdf(pdf).contains(titre), qPrintable(TexteDuPdf(pdf)));
    const PagePdf page(image, cna.Client->size());
    QCOMPARE(page.Compter(Panneau, PasBlanc), 0);
    QCOMPARE(page.Compter(DebutLigneEtat, PasBlanc), 0);
    // No status-line green anywhere in the client area.
    QCOMPARE(page.Compter(QRect(QPoint(0, 0), cna.Client->size()), VertStatutSurPapier), 0);
    QCOMPARE(page.Compter(BandeBoutons, PasBlanc), 0);
    // The title region carries more than 50 dark pixels exactly when the prompt was answered.
    QCOMPARE(page.Compter(InterieurTitre, FonceSurPapier) > 50, !annule);
    QVERIFY(page.Compter(Graphe, Courbe) > 400);
    QVERIFY(page.Compter(Graphe, FonceSurPapier) > 1000);
}

void TestCnaImpression::echecPuisFenetreRendue()
{
    // A directory that does not exist, so writing the file fails.
    DefinirSortieImpressionPdf(QStringLiteral("/nonexistent/mivor/page.pdf"));
    QString legende;
    // Reacts only to the title dialog. It types a title, arms FermerMsg to record the caption of
    // the next message box, then confirms.
    QuandModal([&legende](QWidget *modal) {
        auto *valeur = qobject_cast<FenetreValeur *>(modal);
        if (!valeur)
            return;
        valeur->TexteValeur->setText(QStringLiteral("Sans suite"));
        FermerMsg(&legende);
        valeur->OK_Click();
    });
    Cna().BoutonImprimer->click();
    QCOMPARE(legende, QStringLiteral("Impression"));
    // After a failed print the window comes back just as it does after a successful one.
    VerifierFenetreRendue(false);
}

QTEST_MAIN(TestCnaImpression)
#include "test_cna_impression.moc"
