// The display scale stops at the screen: the generator's sine saved as PNG,
// SVG and PDF and printed gives the same files at scale 2 as at scale 1.
// This process writes them at scale 1 and starts itself again at scale 2 to
// write them once more.
#include "core/graphe/controles_graphe.h"
#include "core/graphe/fichier_graphe.h"
#include "core/graphe/impression.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "generator/fenetre_cna.h"
#include "main_window/fenetre_menu.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The folder the child writes its files into.
constexpr char VariableEnfant[] = "MIVOR_ECHELLE_SORTIES";
// Time allowed, in milliseconds, both for each pdfinfo run and for the child at scale 2 to finish.
constexpr int DelaiMs = 60000;
// The order matters: index 0 is the PNG, 1 the SVG, 2 the graph's PDF and 3 the printed window,
// and Ecrire, Chemin and pdf_data all pick files by these positions.
const QStringList Fichiers = {QStringLiteral("graphique.png"), QStringLiteral("graphique.svg"),
                              QStringLiteral("graphique.pdf"), QStringLiteral("impression.pdf")};

// The generator's sine, drawn on its surface as on the screen, saved in
// every format and its window printed to a PDF file.
bool Ecrire(const QString &dossier)
{
    // The pseudo-terminal, named as MIVOR_COM1 before Main() runs, gives the program a port to
    // open with no board attached.
    PseudoTerminal sansBoitier;
    qputenv("MIVOR_COM1", sansBoitier.CheminEsclave().toLocal8Bit());
    Main();
    FenetreCna &f = Cna();
    f.show();
    // The child is drawn on screen at the scale it was given.
    const double echelle = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    // A run whose window is not drawn at the scale it was given, within 0.001, returns false, so
    // the scale 2 files are known to come from a window really drawn at 2.
    if (std::abs(f.devicePixelRatioF() - echelle) > 1e-3)
        return false;
    // The sine is drawn before the source is taken from the window, so every format holds the same
    // curve.
    f.Sinus_Click();
    const SourceGraphe source = SourceDuGraphe(*f.ImageGraphe, f);
    const std::pair<FormatImage, QString> formats[] = {
        {FormatImage::Png, Fichiers[0]}, {FormatImage::Svg, Fichiers[1]}, {FormatImage::Pdf, Fichiers[2]}};
    for (const auto &[format, nom] : formats) {
        QFile fichier(QDir(dossier).filePath(nom));
        // A file that cannot be opened, or a write that returns zero or less, stops Ecrire with
        // false; files written before it stay in the folder.
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(ContenuGraphe(format, source)) <= 0)
            return false;
    }
    DefinirSortieImpressionPdf(QDir(dossier).filePath(Fichiers[3]));
    const bool imprime = ImprimerFenetre(f);
    // The port is closed whatever printing returned, and only then is that result passed on.
    Menu().MSComm1.Fermer();
    return imprime;
}

// Returns the whole "Page size:" line that pdfinfo prints, or an empty string when pdfinfo cannot
// run or prints no such line.
QString PagePdf(const QString &chemin)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {chemin});
    info.waitForFinished(DelaiMs);
    return QRegularExpression(QStringLiteral("Page size:[^\n]*"))
        .match(QString::fromUtf8(info.readAllStandardOutput()))
        .captured(0);
}

// pdftoppm with -singlefile writes one PNG named after the prefix plus ".png"; both renders are
// converted to RGB32 so pixel() compares values of the same format.
QImage RenduPdf(const QString &chemin)
{
    const QString prefixe = chemin + QStringLiteral("-rendu");
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                       QStringLiteral("72"), chemin, prefixe});
    return QImage(prefixe + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The share of pixels that differ by more than a shade: text and widgets
// drawn at another device ratio may differ in their antialiasing alone.
double PartDifferente(const QImage &a, const QImage &b)
{
    // A pixel counts when its red, green and blue differences add up to more than 96: white
    // against (200,200,200) sums 165 and counts, against (230,230,230) sums 75 and does not.
    int differents = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 96)
                ++differents;
        }
    return double(differents) / (a.width() * a.height());
}

} // namespace

// Each slot compares a file written at scale 1 by this process with the same file written at scale
// 2 by the child, so initTestCase has to have run first.
class TestEchelleSorties : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void png();
    void svg();
    void pdf_data();
    void pdf();

private:
    // m_echelle1 receives the files this process writes; m_echelle2 receives those of the child.
    QTemporaryDir m_echelle1;
    QTemporaryDir m_echelle2;
    QString Chemin(const QTemporaryDir &dossier, int fichier) const { return dossier.filePath(Fichiers[fichier]); }
};

// After writing its own files, the test starts its own executable again with the second folder in
// VariableEnfant and QT_SCALE_FACTOR at 2; main then runs Ecrire alone and exits with 0 or 1.
void TestEchelleSorties::initTestCase()
{
    QVERIFY(m_echelle1.isValid() && m_echelle2.isValid());
    QVERIFY(Ecrire(m_echelle1.path()));

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QString::fromLatin1(VariableEnfant), m_echelle2.path());
    environnement.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    QProcess enfant;
    enfant.setProcessEnvironment(environnement);
    // ForwardedChannels passes the child's output and errors straight through, so they appear in
    // this test's log.
    enfant.setProcessChannelMode(QProcess::ForwardedChannels);
    enfant.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(enfant.waitForFinished(DelaiMs));
    QCOMPARE(enfant.exitStatus(), QProcess::NormalExit);
    QCOMPARE(enfant.exitCode(), 0);
}

// Besides the pixels, size, resolution and a device pixel ratio of 1 are checked, so a scale 2
// image saved larger or at ratio 2 fails.
void TestEchelleSorties::png()
{
    const QImage a(Chemin(m_echelle1, 0));
    const QImage b(Chemin(m_echelle2, 0));
    QVERIFY(!a.isNull() && !b.isNull());
    QCOMPARE(b.size(), a.size());
    QCOMPARE(b.dotsPerMeterX(), a.dotsPerMeterX());
    QCOMPARE(b.devicePixelRatio(), 1.0);
    QCOMPARE(b, a);
}

// The "<svg" check keeps two empty files from passing the byte-for-byte comparison.
void TestEchelleSorties::svg()
{
    QFile a(Chemin(m_echelle1, 1));
    QFile b(Chemin(m_echelle2, 1));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray contenu = a.readAll();
    QVERIFY(contenu.contains("<svg"));
    QCOMPARE(b.readAll(), contenu);
}

void TestEchelleSorties::pdf_data()
{
    QTest::addColumn<int>("fichier");
    QTest::newRow("graphique") << 2;
    QTest::newRow("impression") << 3;
}

// The render is compared within a tolerance: on a 600 x 800 render, 0.2 % allows at most 959
// pixels beyond the shade threshold.
void TestEchelleSorties::pdf()
{
    QFETCH(int, fichier);
    const QString a = Chemin(m_echelle1, fichier);
    const QString b = Chemin(m_echelle2, fichier);
    QVERIFY(!PagePdf(a).isEmpty());
    QCOMPARE(PagePdf(b), PagePdf(a));
    const QImage renduA = RenduPdf(a);
    const QImage renduB = RenduPdf(b);
    QVERIFY(!renduA.isNull());
    QCOMPARE(renduB.size(), renduA.size());
    const double part = PartDifferente(renduA, renduB);
    QVERIFY2(part < 0.002, qPrintable(QStringLiteral("%1 % of the page differs").arg(part * 100)));
}

// Closing the windows does not end the application; with VariableEnfant set, this process is the
// scale 2 child.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (qEnvironmentVariableIsSet(VariableEnfant))
        return Ecrire(qEnvironmentVariable(VariableEnfant)) ? 0 : 1;
    TestEchelleSorties test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_echelle_sorties.moc"
