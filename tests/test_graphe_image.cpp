/*
 * Checks that a recorded drawing exports to PNG, SVG and PDF at the size the graph takes on a
 * printed page, and that a refused write leaves the disk as it was. Dessin records two axes, a red
 * point and a line of text, and Source wraps that recording in a SourceGraphe whose inches per
 * pixel come from an A4 page. Raster results are checked with colour predicates and Etendue, the
 * bounding box of the pixels that match. SVG output is rendered with QSvgRenderer, and PDF output
 * is read through the external pdftoppm and pdfinfo programs. Files are written in the temporary
 * folder that initTestCase checks.
 */
#include "core/dialogues/exportation.h"
#include "core/graphe/enregistrement_dessin.h"
#include "core/graphe/fichier_graphe.h"
#include "core/graphe/graphe_pdf.h"
#include "core/graphe/graphe_png.h"
#include "core/graphe/graphe_svg.h"
#include "core/graphe/impression.h"
#include "support/modal.h"
#include "support/pdf.h"
#include "support/sans_droits.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>


namespace {

// The acquisition graph and the window its printout shows.
const QSize TailleGraphe(633, 432);
// One pixel wider than the graph; only PoucesParPixel uses it, as the window size that
// EchelleSurPage fits onto the page.
const QSize FenetreImprimee(634, 432);
// Recorded as a single point; the PNG and SVG tests expect it to cover exactly one scaled pixel at
// PointRouge times the scale.
const QPoint PointRouge(200, 300);
const QPoint CoinTexte(560, 125);
const QString Texte = QStringLiteral("+ 5 V");
// The title's place in graph pixels; png_titre searches it three pixels in from each edge.
const QRect ZoneTitre(64, 82, 529, 25);

QFont Police()
{
    // The same font draws the recorded text and the reference text in png_dessinALEchelle, so
    // their sizes can be compared.
    return QFont(QStringLiteral("DejaVu Sans"), 9);
}

// The text as the surface writes it into its retained image.
QPoint OrigineTexte()
{
    // drawText takes a point on the baseline, so the ascent is added to bring the top of the text
    // down to CoinTexte.
    return CoinTexte + QPoint(0, QFontMetrics(Police()).ascent());
}

EnregistrementDessin Dessin()
{
    EnregistrementDessin dessin;
    dessin.DefinirTaille(TailleGraphe);
    // The vertical axis runs along x = 50 and the horizontal axis along y = 390;
    // png_dessinALEchelle probes the middle of each scaled pixel of these lines.
    dessin.AjouterLigne({50, 40}, {50, 395}, qRgb(0, 0, 0));
    dessin.AjouterLigne({50, 390}, {555, 390}, qRgb(0, 0, 0));
    dessin.AjouterPoint(PointRouge, qRgb(255, 0, 0));
    dessin.AjouterTexte(OrigineTexte(), Texte, Police(), qRgb(0, 0, 0));
    return dessin;
}

// How wide one pixel of the window comes out on a page of that size.
double PoucesParPixel(QPageSize::PageSizeId page)
{
    // pageRect in inches gives the area of the page inside its margins, and EchelleSurPage fits
    // the printed window into it.
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setPageSize(QPageSize(page));
    return EchelleSurPage(imprimante.pageRect(QPrinter::Inch).size(), FenetreImprimee);
}

SourceGraphe Source(const EnregistrementDessin &dessin, std::optional<TitreGraphe> titre = std::nullopt)
{
    SourceGraphe source;
    // The source keeps only a pointer to the recording, so the recording must outlive every use of
    // the source; each test keeps it in a local named dessin.
    source.enregistrement = &dessin;
    source.taille = TailleGraphe;
    source.titre = std::move(titre);
    // Defaults to an A4 page; png_300ppp replaces this value for each page size it tests.
    source.poucesParPixel = PoucesParPixel(QPageSize::A4);
    return source;
}

// The thresholds are loose so that antialiased or slightly shifted pixels still count. Blanc is
// strict, so a pale edge pixel is not taken for the white background.
bool Rouge(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }
bool Fonce(QRgb c) { return qGray(c) < 128; }
bool Blanc(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }

// Where the predicate holds in a zone of the image.
QRect Etendue(const QImage &image, const QRect &zone, bool (*predicat)(QRgb))
{
    // Uniting a null QRect with a one-pixel rectangle gives that rectangle, so the box grows from
    // the first match and stays empty if nothing matches.
    QRect etendue;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (predicat(image.pixel(x, y)))
                etendue |= QRect(x, y, 1, 1);
    return etendue;
}

QRect Echelle(const QRect &zone, double facteur)
{
    // Scaled in floating point and rounded outward. With an integer factor the result is exact:
    // (64, 82, 529, 25) scaled by 4 gives (256, 328, 2116, 100).
    return QRectF(QPointF(zone.topLeft()) * facteur, QSizeF(zone.size()) * facteur).toAlignedRect();
}

// The picture as it looks, at so many pixels per graph pixel.
QImage RenduSvg(const QByteArray &svg, int finesse)
{
    QSvgRenderer lecteur(svg);
    // render draws over the whole device, so the SVG is stretched to the enlarged image. The gray
    // fill is neither Blanc nor Fonce, so any area the SVG does not paint fails both checks.
    QImage image(TailleGraphe * finesse, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter peintre(&image);
    lecteur.render(&peintre);
    return image;
}

QImage RenduPdf(const QString &chemin, const QTemporaryDir &dossier, int ppp)
{
    const QString prefixe = dossier.filePath(QStringLiteral("rendu"));
    // The exit code is not checked. If pdftoppm fails, the returned QImage is null, and the caller
    // checks for that.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                   QStringLiteral("-r"), QString::number(ppp), chemin, prefixe});
    return QImage(prefixe + QStringLiteral(".png"));
}

QSizeF TaillePagePdfPoints(const QString &chemin)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {chemin});
    // If pdfinfo is missing or prints no page size line, an empty size is returned, and the page
    // comparison in the PDF test fails.
    info.waitForFinished(30000);
    const auto trouve = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                            .match(QString::fromUtf8(info.readAllStandardOutput()));
    return trouve.hasMatch() ? QSizeF(trouve.captured(1).toDouble(), trouve.captured(2).toDouble()) : QSizeF();
}

} // namespace

class TestGrapheImage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void png_300ppp_data();
    void png_300ppp();
    void png_dessinALEchelle();
    void png_titre_data();
    void png_titre();
    void svg_vectorielALaTailleImprimee();
    void pdf_vectorielALaTailleImprimee();
    void formatParExtension_data();
    void formatParExtension();
    void formatsOfferts_tousEcrits();
    void ecritureImpossible_data();
    void ecritureImpossible();

private:
    // Shared by every test function and removed together with the test object.
    QTemporaryDir m_dossier;
};

void TestGrapheImage::initTestCase()
{
    QVERIFY(m_dossier.isValid());
}

void TestGrapheImage::png_300ppp_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("page");
    QTest::newRow("A4") << QPageSize::A4;
    QTest::newRow("Letter") << QPageSize::Letter;
    QTest::newRow("A3") << QPageSize::A3;
}

void TestGrapheImage::png_300ppp()
{
    QFETCH(QPageSize::PageSizeId, page);

    const EnregistrementDessin dessin = Dessin();
    SourceGraphe source = Source(dessin);
    // Replaces the A4 default so that the export is made for this row's page size.
    source.poucesParPixel = PoucesParPixel(page);
    const QImage image = QImage::fromData(PngGraphe(source), "PNG");
    QVERIFY(!image.isNull());
    // At the size the graph has on the printed page.
    const double pouces = TailleGraphe.width() * source.poucesParPixel;
    // The pixel width divided by the printed width in inches gives dots per inch. For example, a
    // graph printed 6 inches wide needs at least 1800 pixels.
    QVERIFY2(image.width() / pouces >= 300, qPrintable(QString::number(image.width() / pouces)));
    // Cross-multiplied so that the aspect ratio is compared exactly in integers, with no division.
    QCOMPARE(image.width() * TailleGraphe.height(), image.height() * TailleGraphe.width());
    // The file says so, for the programs that place it.
    QVERIFY(image.dotsPerMeterX() * 0.0254 >= 300);
    QVERIFY(image.dotsPerMeterY() * 0.0254 >= 300);
    // dotsPerMeter times 0.0254 gives dots per inch; the density stored in the file must agree
    // with the real density to within one dot.
    QVERIFY(qAbs(image.dotsPerMeterX() * 0.0254 - image.width() / pouces) < 1);
}

void TestGrapheImage::png_dessinALEchelle()
{
    const EnregistrementDessin dessin = Dessin();
    const QImage image = ImageImprimable(Source(dessin));
    // Integer division. The next check proves that each graph pixel became an exact k by k block.
    const int k = image.width() / TailleGraphe.width();
    QVERIFY(k >= 3);
    QCOMPARE(Etendue(image, image.rect(), Rouge), QRect(PointRouge * k, QSize(k, k)));
    // A point inside the plot, away from the axes and the text, must stay background white.
    QVERIFY(Blanc(image.pixel(300 * k, 200 * k)));
    // Half a block in from x = 50 lands in the middle of the scaled vertical axis.
    QVERIFY(Fonce(image.pixel(50 * k + k / 2, 200 * k)));
    QVERIFY(Fonce(image.pixel(300 * k, 390 * k + k / 2)));

    // The text as large as on the screen, scaled like the rest.
    QImage ecran(TailleGraphe, QImage::Format_RGB32);
    // Reference drawing at screen size, made with the same font, colour and origin as the recorded
    // text.
    ecran.fill(Qt::white);
    QPainter peintre(&ecran);
    peintre.setFont(Police());
    peintre.setPen(Qt::black);
    peintre.drawText(OrigineTexte(), Texte);
    peintre.end();
    // The zone starts two pixels before the text's corner, so a pixel or two of offset does not
    // clip the text.
    const QRect zoneTexte(CoinTexte - QPoint(2, 2), QSize(70, 25));
    const QRect surEcran = Etendue(ecran, zoneTexte, Fonce);
    const QRect surImage = Etendue(image, Echelle(zoneTexte, k), Fonce);
    QVERIFY(!surEcran.isEmpty());
    // Each dimension may differ from the screen text times k by at most 2k. With k = 4 and a
    // screen width of 30, the image text must be 112 to 128 pixels wide.
    QVERIFY2(qAbs(surImage.width() - surEcran.width() * k) <= 2 * k
                 && qAbs(surImage.height() - surEcran.height() * k) <= 2 * k,
             qPrintable(QStringLiteral("%1x%2 against %3x%4 × %5").arg(surImage.width()).arg(surImage.height())
                            .arg(surEcran.width()).arg(surEcran.height()).arg(k)));
}

void TestGrapheImage::png_titre_data()
{
    QTest::addColumn<bool>("avecTitre");
    QTest::newRow("with a title") << true;
    QTest::newRow("without") << false;
}

void TestGrapheImage::png_titre()
{
    QFETCH(bool, avecTitre);

    QFont gras(QStringLiteral("DejaVu Sans"), 12);
    gras.setBold(true);
    std::optional<TitreGraphe> titre;
    if (avecTitre)
        titre = TitreGraphe{QStringLiteral("Charge d'un condensateur"), ZoneTitre, gras, QColor(128, 128, 128)};
    const EnregistrementDessin dessin = Dessin();
    const QImage image = ImageImprimable(Source(dessin, titre));
    const int k = image.width() / TailleGraphe.width();
    // Shrunk by three pixels on each side before scaling, so the search stays inside the title and
    // away from the edges of its zone.
    const QRect interieur = Echelle(ZoneTitre.adjusted(3, 3, -3, -3), k);
    QCOMPARE(Etendue(image, interieur, Fonce).isEmpty(), !avecTitre);
    // The top-centre pixel of the scaled zone must be white exactly when no title is given.
    QCOMPARE(Blanc(image.pixel(Echelle(ZoneTitre, k).center().x(), Echelle(ZoneTitre, k).top())), !avecTitre);
}

void TestGrapheImage::svg_vectorielALaTailleImprimee()
{
    const EnregistrementDessin dessin = Dessin();
    const SourceGraphe source = Source(dessin);
    const QByteArray svg = SvgGraphe(source);
    QVERIFY(svg.contains("<svg"));
    // No embedded raster image and the text kept as text: the SVG must stay vector.
    QVERIFY(!svg.contains("<image"));
    QVERIFY(svg.contains(Texte.toUtf8()));
    // The root width is read in millimetres, then compared with width × inches per pixel × 25.4,
    // allowing 2%.
    const auto largeur = QRegularExpression(QStringLiteral("<svg[^>]*width=\"([\\d.]+)mm\""))
                             .match(QString::fromUtf8(svg));
    QVERIFY2(largeur.hasMatch(), svg.left(600).constData());
    const double attendu = TailleGraphe.width() * source.poucesParPixel * 25.4;
    QVERIFY2(qAbs(largeur.captured(1).toDouble() - attendu) < attendu * 0.02, qPrintable(largeur.captured(1)));

    constexpr int finesse = 4;
    const QImage rendu = RenduSvg(svg, finesse);
    // At 4 pixels per graph pixel, the point must be exactly one 4 by 4 block.
    QCOMPARE(Etendue(rendu, rendu.rect(), Rouge), QRect(PointRouge * finesse, QSize(finesse, finesse)));
    QVERIFY(Blanc(rendu.pixel(300 * finesse, 200 * finesse)));
    QVERIFY(!Etendue(rendu, Echelle(QRect(CoinTexte, QSize(70, 20)), finesse), Fonce).isEmpty());
}

void TestGrapheImage::pdf_vectorielALaTailleImprimee()
{
    const EnregistrementDessin dessin = Dessin();
    const SourceGraphe source = Source(dessin);
    const QString chemin = m_dossier.filePath(QStringLiteral("graphique.pdf"));
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(PdfGraphe(source));
    fichier.close();

    // An empty list means the PDF embeds no raster images.
    QCOMPARE(ResolutionsImagesPdf(chemin), QList<int>());
    // pdftotext joins letters set close together.
    QVERIFY2(TexteDuPdf(chemin).remove(u' ').contains(QString(Texte).remove(u' ')), qPrintable(TexteDuPdf(chemin)));
    const QSizeF page = TaillePagePdfPoints(chemin);
    // Points are inches times 72, so the page must be the graph's printed size to within one
    // point.
    const QSizeF attendu = QSizeF(TailleGraphe) * source.poucesParPixel * 72;
    QVERIFY2(qAbs(page.width() - attendu.width()) < 1 && qAbs(page.height() - attendu.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));

    // At about 4 dots per graph pixel, the point is where it was drawn.
    const QImage rendu = RenduPdf(chemin, m_dossier, qRound(4 / source.poucesParPixel));
    QVERIFY(!rendu.isNull());
    // The scale is taken from the real rendered width, because rounding the dpi makes it only
    // close to 4.
    const double echelle = double(rendu.width()) / TailleGraphe.width();
    // The point covers a whole graph pixel, so its centre is half a pixel past PointRouge on each
    // axis.
    const QPointF centre = (QPointF(PointRouge) + QPointF(0.5, 0.5)) * echelle;
    const QRectF rouge = Etendue(rendu, rendu.rect(), Rouge);
    QVERIFY2(QLineF(rouge.center(), centre).length() <= 2,
             qPrintable(QStringLiteral("%1,%2 for %3,%4").arg(rouge.center().x()).arg(rouge.center().y())
                            .arg(centre.x()).arg(centre.y())));
    QVERIFY(Blanc(rendu.pixel(QPointF(300 * echelle, 200 * echelle).toPoint())));
}

void TestGrapheImage::formatParExtension_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<int>("format");

    QTest::newRow("png") << "/tmp/graphique.png" << int(FormatImage::Png);
    QTest::newRow("SVG in capitals") << "/tmp/GRAPHIQUE.SVG" << int(FormatImage::Svg);
    // A dot in a folder name does not matter when the file name has its own extension.
    QTest::newRow("Pdf") << "/tmp/a.b/graphique.Pdf" << int(FormatImage::Pdf);
    QTest::newRow("jpg") << "/tmp/graphique.jpg" << -1;
    QTest::newRow("none") << "/tmp/graphique" << -1;
    // The extension is read from the file name only, never from the folder.
    QTest::newRow("dot in the folder only") << "/tmp/a.png/graphique" << -1;
}

void TestGrapheImage::formatParExtension()
{
    QFETCH(QString, chemin);
    QFETCH(int, format);

    const std::optional<FormatImage> lu = FormatDuFichier(chemin);
    // -1 stands for a path that gives no format.
    QCOMPARE(lu ? int(*lu) : -1, format);
    if (!lu)
        return;
    const EnregistrementDessin dessin = Dessin();
    const QByteArray contenu = ContenuGraphe(*lu, Source(dessin));
    // The expected start of each file: the PNG signature, the PDF header, or the XML declaration
    // that opens the SVG.
    const QByteArray signature = *lu == FormatImage::Png ? QByteArray("\x89PNG")
                                 : *lu == FormatImage::Pdf ? QByteArray("%PDF")
                                                           : QByteArray("<?xml");
    QVERIFY(contenu.startsWith(signature));
}

// What the save dialog offers is exactly what is written: each kind it lists
// makes its own file, and a build without one does not offer it.
void TestGrapheImage::formatsOfferts_tousEcrits()
{
    const EnregistrementDessin dessin = Dessin();
    QSet<int> formats;
    for (const FiltreFichier &filtre : FiltresGraphique()) {
        const std::optional<FormatImage> format = FormatDuFichier(QStringLiteral("/tmp/graphique.") + filtre.extension);
        QVERIFY2(format, qPrintable(filtre.extension));
        formats.insert(int(*format));
        QVERIFY2(!ContenuGraphe(*format, Source(dessin)).isEmpty(), qPrintable(filtre.extension));
    }
    // Equal sizes mean no two filters lead to the same format.
    QCOMPARE(formats.size(), FiltresGraphique().size());
    QCOMPARE(formats, (QSet<int>{int(FormatImage::Png), int(FormatImage::Svg), int(FormatImage::Pdf)}));
}

namespace {

// Selects how each row of ecritureImpossible prepares the folder before the write.
enum Obstacle { AucunObstacle, DossierSansDroit, DossierQuiEstUnFichier, ImageVide };

QStringList Contenu(const QString &dossier)
{
    // Hidden and system entries are included, so that any leftover temporary file is caught.
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

void TestGrapheImage::ecritureImpossible_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("obstacle");
    QTest::addColumn<bool>("ancienFichier");
    QTest::addColumn<QString>("message");

    // %1 takes the extension as the user gave it, or "sans extension".
    const QString refuse = QStringLiteral("Fichier non enregistré : Mivor n'enregistre pas les images %1, "
                                          "seulement en .png, .svg ou .pdf.");
    QTest::newRow("folder without write permission")
        << "graphique.png" << int(DossierSansDroit) << false
        << QStringLiteral("Fichier non enregistré : écriture refusée.");
    QTest::newRow("folder that is a file") << "graphique.png" << int(DossierQuiEstUnFichier) << false
                                           << QStringLiteral("Fichier non enregistré : le dossier n'existe pas.");
    QTest::newRow("PNG not made") << "graphique.png" << int(ImageVide) << false
                                  << QStringLiteral("Fichier non enregistré : l'image n'a pas pu être produite.");
    QTest::newRow("PNG not made, over a file") << "graphique.png" << int(ImageVide) << true
                                               << QStringLiteral("Fichier non enregistré : l'image n'a pas pu être "
                                                                 "produite.");
    QTest::newRow("jpg") << "graphique.jpg" << int(AucunObstacle) << false << refuse.arg(QStringLiteral("en .jpg"));
    QTest::newRow("JPEG over a file") << "graphique.JPEG" << int(AucunObstacle) << true
                                      << refuse.arg(QStringLiteral("en .JPEG"));
    QTest::newRow("no extension") << "graphique" << int(AucunObstacle) << false
                                  << refuse.arg(QStringLiteral("sans extension"));
}

// A picture that cannot be written says so in the program's message for a
// file not saved, reports no success and leaves no file behind: a file that
// was there stays byte for byte.
void TestGrapheImage::ecritureImpossible()
{
    QFETCH(QString, nom);
    QFETCH(int, obstacle);
    QFETCH(bool, ancienFichier);
    QFETCH(QString, message);

    // Root writes whatever a folder's mode says: an account that may not
    // runs this row.
    if (obstacle == DossierSansDroit && ::geteuid() == 0) {
        QString sortie;
        const QString ligne = QString::fromUtf8(QTest::currentDataTag());
        // Runs only this row again, in a child process without root's rights; its output must show
        // that row passed.
        const int code = RelancerSansDroits({QStringLiteral("ecritureImpossible:") + ligne}, sortie);
        QVERIFY2(code == 0, qPrintable(sortie));
        QVERIFY2(sortie.contains(QStringLiteral("PASS   : TestGrapheImage::ecritureImpossible(%1)").arg(ligne)),
                 qPrintable(sortie));
        return;
    }

    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString dossier = racine.filePath(QStringLiteral("graphiques"));
    // A plain file takes the folder's path, so the file's parent is not a directory.
    if (obstacle == DossierQuiEstUnFichier) {
        QFile fichier(dossier);
        QVERIFY(fichier.open(QIODevice::WriteOnly) && fichier.write("pas un dossier") > 0);
    } else {
        QVERIFY(QDir().mkdir(dossier));
    }
    const QString chemin = dossier + u'/' + nom;
    // The size is given so the old file is exactly these ten bytes, and any rewrite is detected
    // byte for byte.
    const QByteArray ancien("ancien\x89PNG", 10);
    if (ancienFichier) {
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::WriteOnly) && fichier.write(ancien) == ancien.size());
    }
    // Taken before the write, so that afterwards nothing added or left behind can go unnoticed.
    const QStringList avant = Contenu(dossier);
    if (obstacle == DossierSansDroit)
        QVERIFY(QFile::setPermissions(dossier, QFile::ReadOwner | QFile::ExeOwner));

    const EnregistrementDessin dessin = Dessin();
    SourceGraphe source = Source(dessin);
    if (obstacle == ImageVide)
        source.taille = QSize();
    bool reussi = true;
    {
        // The witness lives only in this block, so exactly the messages raised by EcrireGraphique
        // are compared: one, with the error title.
        TemoinMessages temoin;
        reussi = EcrireGraphique(chemin, source);
        QCOMPARE(temoin.Titres(), QStringList{QStringLiteral("Message d'erreur")});
        QCOMPARE(temoin.Textes(), QStringList{message});
    }
    // Write permission is restored before any check, because a failing QVERIFY returns at once,
    // and QTemporaryDir must still be able to delete the folder.
    QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!reussi);
    QCOMPARE(Contenu(dossier), avant);
    if (ancienFichier) {
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), ancien);
    }
    // The root holds only the folder, so nothing was written beside it either.
    QCOMPARE(Contenu(racine.path()), QStringList{QStringLiteral("graphiques")});
}

QTEST_MAIN(TestGrapheImage)
#include "test_graphe_image.moc"
