/*
 * Drives the acquisition window through a simulated measurement and its print button, with
 * DefinirSortieImpressionPdf sending the print to a PDF file, then renders and inspects the page.
 * Modal dialogs, meaning the title request and message boxes, are answered by QuandModal-based
 * handlers such as RepondreValeur, AnnulerValeur and RepondrePuisFermerMsg, registered before the
 * click that opens them. init unloads the acquisition window and sets the port name, so each test
 * starts from a fresh window. cleanup clears the PDF output so a later test does not write to an
 * old path. Page checks use PagePdf, which maps client-area rectangles onto the rendered page,
 * together with colour predicates; one test prints through a real CUPS queue when an environment
 * variable names its output folder.
 */
#include "acquisition/fenetre_acquis.h"
#include "core/dialogues/fenetre_valeur.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/impression.h"
#include "core/graphe/surface_graphe.h"
#include "support/modal.h"
#include "support/pdf.h"

#include <QDirIterator>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Waits at most 30 s; a program that does not finish in time yields an empty string, like one that
// prints nothing.
QString Executer(const QString &programme, const QStringList &arguments)
{
    QProcess processus;
    processus.start(programme, arguments);
    if (!processus.waitForFinished(30000))
        return {};
    return QString::fromUtf8(processus.readAllStandardOutput());
}

// Every channel above 200 counts as paper, so light antialiasing passes as white.
bool Blanc(const QColor &c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }
// The one-pixel curve, scaled up and smoothed, blends with the paper.
bool Rougeatre(const QColor &c) { return c.red() > c.green() + 50 && c.red() > c.blue() + 50; }

// Holds the input at 200 for 500 acquisition timer ticks, then fires the scale timer once.
void MesureComplete()
{
    FenetreAcquis &f = Acquis();
    f.show();
    EtatCommun.ValeurEntree = 200;
    f.BoutonMesure_Click();
    for (int i = 0; i < 500; ++i)
        f.Timer_Timer();
    f.TimerEchelle_Timer();
}

// Joined or not, a step from 50 to 200 halfway, so that the line between two
// samples has somewhere to show.
void MesureEnMarche(bool reliee)
{
    // RelierPoints is triggered before the measurement starts.
    FenetreAcquis &f = Acquis();
    f.show();
    if (reliee)
        f.RelierPoints->trigger();
    f.BoutonMesure_Click();
    for (int i = 0; i < 500; ++i) {
        // Ticks 0 to 249 read 50 and ticks 250 onwards read 200.
        EtatCommun.ValeurEntree = i < 250 ? 50 : 200;
        f.Timer_Timer();
    }
}

// The client area's pixel under a point of the graph, in its units.
QPoint PixelGraphe(double x, double y)
{
    return Acquis().ImageGraphe->VersPixel(x, y);
}

bool Bleuatre(const QColor &c) { return c.blue() > c.red() + 50 && c.blue() > c.green() + 50; }

// The state the window must return to after every print, whether it succeeded, was cancelled or
// failed.
void VerifierBandeauRevenu()
{
    FenetreAcquis &f = Acquis();
    QVERIFY(!f.FrameImpression->isHidden());
    QVERIFY(f.TextTitre->isHidden());
    QVERIFY(f.BoutonImprimer->isEnabled());
    QVERIFY(f.BoutonMesure->isEnabled());
    QVERIFY(!f.BoutonAnnulStop->isEnabled());
}

// Answers the title request, then closes the failure message it leads to.
void RepondrePuisFermerMsg(const QString &titre, QString *legende, QString *texte)
{
    // Other modals are left alone. FermerMsg is queued before OK_Click because accepting the title
    // leads to the failure message. The lambda copies the two pointers, so the strings they point
    // to must outlive the click.
    QuandModal([=](QWidget *modal) {
        auto *valeur = qobject_cast<FenetreValeur *>(modal);
        if (!valeur)
            return;
        valeur->TexteValeur->setText(titre);
        FermerMsg(legende, texte);
        valeur->OK_Click();
    });
}

bool PdfNouveauDans(const QString &dossier, const QDateTime &depuis, QString *chemin)
{
    // Searches subfolders too and stops at the first match.
    QDirIterator fichiers(dossier, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    while (fichiers.hasNext()) {
        fichiers.next();
        // The generator's window prints through the same queue, maybe at the
        // same time: its job carries its own window title.
        if (fichiers.fileName().contains(QStringLiteral("Analogique_-_Num"))
            && fichiers.fileInfo().lastModified() >= depuis) {
            *chemin = fichiers.filePath();
            return true;
        }
    }
    return false;
}

} // namespace

class TestImpression : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageImprimee_data();
    void pageImprimee();
    void titreProposeDeNouveau();
    void echec_data();
    void echec();
    void imprimanteCupsParDefaut();
    void pointsRelies_data();
    void pointsRelies();
    void curseursImprimes_data();
    void curseursImprimes();

private:
    QTemporaryDir m_dossier;
};

void TestImpression::init()
{
    QVERIFY(m_dossier.isValid());
    DechargerAcquis();
    EtatCommun.NomPort = QStringLiteral("Com1");
}

void TestImpression::cleanup()
{
    DefinirSortieImpressionPdf(QString());
}

void TestImpression::pageImprimee_data()
{
    QTest::addColumn<QString>("titre");
    QTest::addColumn<bool>("annule");

    QTest::newRow("titre tapé") << QStringLiteral("Décharge du condensateur") << false;
    QTest::newRow("demande annulée") << QString() << true;
}

void TestImpression::pageImprimee()
{
    QFETCH(QString, titre);
    QFETCH(bool, annule);

    // Naming the file after the data tag keeps the two rows from sharing one file.
    const QString pdf = m_dossier.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    DefinirSortieImpressionPdf(pdf);
    MesureComplete();
    if (annule)
        AnnulerValeur();
    else
        RepondreValeur(titre);
    Acquis().BoutonImprimer_Click();

    // The title request was shown in both rows, cancelled or not.
    QCOMPARE(Valeur().Texte->text(), QStringLiteral("Donner un titre..."));
    QCOMPARE(Acquis().TextTitre->text(), titre);
    VerifierBandeauRevenu();

    QVERIFY(Acquis().TextTitre->font().bold());

    const QImage image = PageDuPdf(pdf, m_dossier);
    QVERIFY(!image.isNull());
    // Lines and text at the printer's resolution: no image coarser than
    // 300 pixels per inch, and the title as real text.
    for (const int ppi : ResolutionsImagesPdf(pdf))
        QVERIFY2(ppi >= 300, qPrintable(QStringLiteral("an image at %1 ppi").arg(ppi)));
    if (!annule)
        QVERIFY2(TexteDuPdf(pdf).contains(titre), qPrintable(TexteDuPdf(pdf)));
    // Relates the page to the client area's size, so the rectangles below are given in client
    // pixels.
    const PagePdf page(image, Acquis().ZoneCliente->size());
    // The strip with the status line and the buttons is not on paper; only
    // the top of the vertical axis crosses where it stood.
    QCOMPARE(page.Compter(QRect(QPoint(2, 2), QPoint(44, 75)), std::not_fn(Blanc)), 0);
    QCOMPARE(page.Compter(QRect(QPoint(56, 2), QPoint(620, 75)), std::not_fn(Blanc)), 0);
    // More than 250 reddish pixels show that the curve reached the paper.
    QVERIFY(page.Compter(QRect(QPoint(51, 130), QPoint(550, 260)), Rougeatre) > 250);
    // The title box, framed, holds the title or nothing.
    const QRect interieurTitre(QPoint(70, 84), QPoint(580, 101));
    // More than 100 dark pixels inside the title box exactly when a title was typed.
    QCOMPARE(page.Compter(interieurTitre, FonceSurPapier) > 100, !annule);
    // The box's top edge is printed in both rows.
    QVERIFY(page.Compter(QRect(QPoint(100, 80), QPoint(500, 81)), std::not_fn(Blanc)) > 100);
}

void TestImpression::titreProposeDeNouveau()
{
    DefinirSortieImpressionPdf(m_dossier.filePath(QStringLiteral("deux.pdf")));
    MesureComplete();
    RepondreValeur(QStringLiteral("Premier tirage"));
    Acquis().BoutonImprimer_Click();

    QString propose;
    // The second request comes prefilled with the first title; the handler records it and accepts.
    QuandModal([&propose](QWidget *modal) {
        auto *valeur = qobject_cast<FenetreValeur *>(modal);
        if (!valeur)
            return;
        propose = valeur->TexteValeur->text();
        valeur->OK_Click();
    });
    Acquis().BoutonImprimer_Click();
    QCOMPARE(propose, QStringLiteral("Premier tirage"));
    QCOMPARE(Acquis().TextTitre->text(), propose);
    VerifierBandeauRevenu();
}

void TestImpression::echec_data()
{
    QTest::addColumn<QString>("sortie");
    QTest::addColumn<QString>("raison");

    // An empty output means no printer is set; the second path lies in a folder that does not
    // exist.
    QTest::newRow("aucune imprimante") << QString() << QStringLiteral("Aucune imprimante n'est installée");
    QTest::newRow("sortie impossible") << QStringLiteral("/nonexistent/mivor/page.pdf")
                                       << QStringLiteral("L'imprimante ne répond pas");
}

void TestImpression::echec()
{
    QFETCH(QString, sortie);
    QFETCH(QString, raison);

    // With a default printer, an empty output would print there instead of failing.
    if (sortie.isEmpty() && !QPrinterInfo::defaultPrinter().isNull())
        QSKIP("a default printer is installed here, so printing cannot fail for want of one");
    DefinirSortieImpressionPdf(sortie);
    MesureComplete();
    QString legende;
    QString texte;
    RepondrePuisFermerMsg(QStringLiteral("Sans suite"), &legende, &texte);
    Acquis().BoutonImprimer_Click();

    QCOMPARE(legende, QStringLiteral("Impression"));
    // startsWith lets further detail follow the reason.
    QVERIFY2(texte.startsWith(raison), qPrintable(texte));
    VerifierBandeauRevenu();

    // A direct call to ImprimerFenetre raises the message again, so its closing is queued first,
    // and the call must report failure.
    FermerMsg();
    QVERIFY(!ImprimerFenetre(Acquis()));
}

void TestImpression::imprimanteCupsParDefaut()
{
    const QString dossier = qEnvironmentVariable("MIVOR_CUPS_PDF_DIR");
    if (dossier.isEmpty())
        QSKIP("MIVOR_CUPS_PDF_DIR is not set: no CUPS server with a cups-pdf queue here (scripts/test sets one up when run as root)");
    QVERIFY2(!QPrinterInfo::defaultPrinter().isNull(), "CUPS has no default printer");

    // One second earlier, so that a file stamped in the same second as the start still passes the
    // >= test.
    const QDateTime depuis = QDateTime::currentDateTime().addSecs(-1);
    MesureComplete();
    RepondreValeur(QStringLiteral("Essai CUPS"));
    Acquis().BoutonImprimer_Click();
    VerifierBandeauRevenu();

    QString pdf;
    // Polls for up to 60 s until lpstat -o lists no pending job and the new PDF is present.
    const bool imprime = QTest::qWaitFor(
        [&] {
            return Executer(QStringLiteral("lpstat"), {QStringLiteral("-o")}).trimmed().isEmpty()
                && PdfNouveauDans(dossier, depuis, &pdf);
        },
        60000);
    QVERIFY2(imprime, qPrintable(QStringLiteral("no new PDF in ") + dossier));
    // Vectors through the PostScript queue too: a page with anything
    // translucent on it would reach the printer as one picture.
    QCOMPARE(ResolutionsImagesPdf(pdf), QList<int>());
    const QImage image = PageDuPdf(pdf, m_dossier);
    int rouges = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            rouges += Rougeatre(image.pixelColor(x, y));
    QVERIFY2(rouges > 250, qPrintable(pdf));
}

void TestImpression::pointsRelies_data()
{
    QTest::addColumn<bool>("reliee");
    QTest::newRow("points") << false;
    QTest::newRow("joined") << true;
}

void TestImpression::pointsRelies()
{
    QFETCH(bool, reliee);
    const QString pdf = m_dossier.filePath(QStringLiteral("relies-%1.pdf").arg(reliee));
    DefinirSortieImpressionPdf(pdf);
    MesureEnMarche(reliee);
    RepondreValeur(QStringLiteral("Échelon"));
    Acquis().BoutonImprimer_Click();

    const QImage image = PageDuPdf(pdf, m_dossier);
    QVERIFY(!image.isNull());
    // The line is drawn as vectors, not as a picture of the graph.
    for (const int ppi : ResolutionsImagesPdf(pdf))
        QVERIFY2(ppi >= 300, qPrintable(QStringLiteral("an image at %1 ppi").arg(ppi)));
    const PagePdf page(image, Acquis().ZoneCliente->size());
    // The step between samples 249 and 250, away from its two ends.
    const QRect marche(PixelGraphe(298, 200), PixelGraphe(303, 330));
    const int rouges = page.Compter(marche, Rougeatre);
    // Separate points leave the gap between the two samples empty; joined points draw the rising
    // line through it.
    QVERIFY2(reliee ? rouges > 20 : rouges == 0, qPrintable(QString::number(rouges)));
}

void TestImpression::curseursImprimes_data()
{
    QTest::addColumn<bool>("laisses");
    QTest::newRow("left placed") << true;
    QTest::newRow("taken away") << false;
}

void TestImpression::curseursImprimes()
{
    QFETCH(bool, laisses);
    const QString pdf = m_dossier.filePath(QStringLiteral("curseurs-%1.pdf").arg(laisses));
    DefinirSortieImpressionPdf(pdf);
    MesureEnMarche(false);
    SurfaceGraphe &graphe = *Acquis().ImageGraphe;
    // The left click sets one cursor at graph x 151 and the right click the other at 401; the
    // readout is captured before any Escape.
    QTest::mouseClick(&graphe, Qt::LeftButton, Qt::NoModifier, PixelGraphe(151, 300));
    QTest::mouseClick(&graphe, Qt::RightButton, Qt::NoModifier, PixelGraphe(401, 300));
    const QString lecture = Acquis().LectureCurseur->toPlainText();
    QVERIFY(lecture.startsWith(QStringLiteral("t = ")));
    if (!laisses)
        QTest::keyClick(&graphe, Qt::Key_Escape);
    RepondreValeur(QStringLiteral("Lecture"));
    Acquis().BoutonImprimer_Click();

    const QImage image = PageDuPdf(pdf, m_dossier);
    QVERIFY(!image.isNull());
    const PagePdf page(image, Acquis().ZoneCliente->size());
    // A narrow column around x 151, where the left-click cursor's line prints in blue.
    const int bleus = page.Compter(QRect(PixelGraphe(149, 150), PixelGraphe(153, 250)), Bleuatre);
    QCOMPARE(bleus > 20, laisses);
    const QString texte = TexteDuPdf(pdf).simplified();
    for (const QString &ligne : lecture.split(u'\n'))
        QVERIFY2(texte.contains(ligne.simplified()) == laisses, qPrintable(texte));
}

QTEST_MAIN(TestImpression)
#include "test_impression.moc"
