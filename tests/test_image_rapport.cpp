/*
 * Checks the report graph drawn by PeindreRapport by building one synthetic acquisition, exporting
 * it as SVG, PNG and PDF through SvgGraphe, PngGraphe and PdfGraphe, and reading each output back.
 * Source wraps the measurements and options in a SourceGraphe whose drawing callback holds the
 * measurements by reference, so the MesuresAcquis must outlive every export of that source. The
 * SVG tests compare the text elements. The PNG test finds the axes and tick marks by scanning for
 * dark pixels, and the PDF test extracts words and embedded image resolutions. Two table-driven
 * tests pin down the step rounding of PasRond and the label text of TexteGraduation.
 */
#include "core/graphe/axes_graphe.h"
#include "core/graphe/graphe_pdf.h"
#include "core/graphe/graphe_png.h"
#include "core/graphe/graphe_svg.h"
#include "core/graphe/image_rapport.h"
#include "support/pdf.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// The size and print scale of the acquisition window's graph.
const QSize Taille(634, 392);
// The whole 634-pixel width maps to 6.5 inches on paper.
constexpr double PoucesParPixel = 6.5 / 634;

// 500 points over 3.6926 s, on a triangle from 40 to 235, 8 bits on "1 seconde".
MesuresAcquis Course()
{
    MesuresAcquis mesures;
    mesures.Commencer({0, QStringLiteral("1 seconde"), 8, QStringLiteral("Com1"), QDateTime::currentDateTime()});
    for (int i = 0; i < 500; ++i) {
        // (i * 3) % 390 climbs from 0 to 387 and wraps, so the distance from 195 falls from 195 to
        // 0 and rises again: i = 0 gives 235, i = 65 gives 40, a period of 130 samples.
        const int valeur = 40 + std::abs(195 - (i * 3) % 390);
        // Sample 0 falls at 0 s and sample 499 at exactly 3.6926 s; both value fields carry the
        // same number.
        mesures.Ajouter({i * 3.6926 / 499, valeur, valeur});
    }
    return mesures;
}

SourceGraphe Source(const MesuresAcquis &mesures, const OptionsRapport &options)
{
    SourceGraphe source;
    source.taille = Taille;
    source.poucesParPixel = PoucesParPixel;
    // mesures is captured by reference and options by value, so later changes to options leave
    // this source unchanged, but destroying mesures does not.
    source.dessin = [&mesures, options](QPainter &peintre, const QRectF &zone) {
        PeindreRapport(peintre, zone, mesures, options);
    };
    return source;
}

// Returns the trimmed content of every text element in document order; IncludeChildElements joins
// the text of nested elements, so a label split into child spans comes back as one string.
QStringList TextesSvg(const QByteArray &svg)
{
    QStringList textes;
    QXmlStreamReader lecteur(svg);
    while (!lecteur.atEnd()) {
        if (lecteur.readNext() == QXmlStreamReader::StartElement && lecteur.name() == u"text")
            textes << lecteur.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    return textes;
}

bool Noir(QRgb pixel)
{
    // The 110 bound on each channel also counts the grey antialiased edges of dark lines, while
    // pure red fails on its red channel.
    return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// The runs of consecutive indices, as their middles.
QList<double> Groupes(const QList<int> &indices)
{
    // Example: indices {3, 4, 5, 9} form the runs 3..5 and 9..9, giving middles {4, 9}; an empty
    // list gives an empty result.
    QList<double> milieux;
    for (int i = 0; i < indices.size();) {
        int j = i;
        while (j + 1 < indices.size() && indices[j + 1] == indices[j] + 1)
            ++j;
        milieux << (indices[i] + indices[j]) / 2.0;
        i = j + 1;
    }
    return milieux;
}

// The longest run of black pixels along a line of the image, as [debut, fin].
struct Trait {
    // Column index for a vertical run, row index for a horizontal one, and -1 while no black pixel
    // is found. The defaults debut 0 and fin -1 give length 0, so any one-pixel run replaces them.
    int position = -1;
    int debut = 0;
    int fin = -1;
    int Longueur() const { return fin - debut + 1; }
};

Trait PlusLongTrait(const QImage &image, bool vertical)
{
    Trait meilleur;
    const int lignes = vertical ? image.width() : image.height();
    const int longueur = vertical ? image.height() : image.width();
    for (int l = 0; l < lignes; ++l) {
        int debut = -1;
        // The loop goes one step past the end with noir forced false, so a run that touches the
        // image edge is still closed and measured.
        for (int i = 0; i <= longueur; ++i) {
            const bool noir = i < longueur && Noir(vertical ? image.pixel(l, i) : image.pixel(i, l));
            if (noir && debut < 0)
                debut = i;
            if (!noir && debut >= 0) {
                // A run from debut to i - 1 is i - debut long; the strict comparison keeps the
                // first of equally long runs.
                if (i - debut > meilleur.Longueur())
                    meilleur = {l, debut, i - 1};
                debut = -1;
            }
        }
    }
    return meilleur;
}

void EspacesEgaux(const QList<double> &marques, double tolerance)
{
    // Each gap is compared with the first gap, not with its neighbour, so small drifts cannot add
    // up unnoticed; with fewer than three marks nothing is checked.
    for (int i = 2; i < marques.size(); ++i)
        QVERIFY2(std::abs((marques[i] - marques[i - 1]) - (marques[1] - marques[0])) <= tolerance,
                 qPrintable(QStringLiteral("mark %1 at %2").arg(i).arg(marques[i])));
}

} // namespace

class TestImageRapport : public QObject {
    Q_OBJECT
private slots:
    void pasRond_data();
    void pasRond();
    void texteGraduation_data();
    void texteGraduation();
    void svg_textes_data();
    void svg_textes();
    void png_marques();
    void pdf_vecteurs();
    void curseurs();
};

void TestImageRapport::pasRond_data()
{
    QTest::addColumn<double>("etendue");
    QTest::addColumn<int>("intervalles");
    QTest::addColumn<double>("pas");

    // Each expected step is 1, 2 or 5 times a power of ten, the smallest not below etendue /
    // intervalles: 0.55 / 10 = 0.055 gives 0.1, 59.5 / 10 = 5.95 gives 10, 3600 / 10 = 360 gives
    // 500.
    QTest::newRow("0.55 s") << 0.55 << 10 << 0.1;
    QTest::newRow("3.69 s") << 3.6926 << 10 << 0.5;
    QTest::newRow("exactly 10 steps of 1") << 10.0 << 10 << 1.0;
    QTest::newRow("12 s") << 12.0 << 10 << 2.0;
    QTest::newRow("59.5 s") << 59.5 << 10 << 10.0;
    QTest::newRow("one hour") << 3600.0 << 10 << 500.0;
    QTest::newRow("20 ms") << 0.02 << 10 << 0.002;
    QTest::newRow("5 V in 5") << 5.0 << 5 << 1.0;
    QTest::newRow("just over a power of ten") << 10.5 << 10 << 2.0;
}

void TestImageRapport::pasRond()
{
    QFETCH(double, etendue);
    QFETCH(int, intervalles);
    QFETCH(double, pas);
    // QCOMPARE on doubles is fuzzy, so a computed 0.002 still matches the literal.
    QCOMPARE(PasRond(etendue, intervalles), pas);
}

void TestImageRapport::texteGraduation_data()
{
    QTest::addColumn<double>("valeur");
    QTest::addColumn<double>("pas");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("texte");

    const QLocale fr(QLocale::French, QLocale::France);
    // The decimals follow the step: none for 1 or 500, one for 0.1 or 0.5, three for 0.002. 0.1 +
    // 0.2 is not exactly 0.3 in binary yet must print as 0.3, and a tiny negative value must lose
    // its minus sign.
    QTest::newRow("volts") << 3.0 << 1.0 << fr << "3";
    QTest::newRow("half seconds, French") << 1.5 << 0.5 << fr << "1,5";
    QTest::newRow("half seconds, C") << 1.5 << 0.5 << QLocale::c() << "1.5";
    QTest::newRow("zero at a tenth") << 0.0 << 0.1 << QLocale::c() << "0.0";
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << 0.1 << QLocale::c() << "0.3";
    QTest::newRow("thousands, no separator") << 3500.0 << 500.0 << fr << "3500";
    QTest::newRow("two-thousandths") << 0.006 << 0.002 << fr << "0,006";
    QTest::newRow("no minus zero") << -1e-12 << 0.5 << QLocale::c() << "0.0";
}

void TestImageRapport::texteGraduation()
{
    QFETCH(double, valeur);
    QFETCH(double, pas);
    QFETCH(QLocale, locale);
    QFETCH(QString, texte);
    QCOMPARE(TexteGraduation(valeur, pas, locale), texte);
}

void TestImageRapport::svg_textes_data()
{
    QTest::addColumn<QString>("titre");
    QTest::newRow("no title") << QString();
    QTest::newRow("a title") << QStringLiteral("Décharge du condensateur");
}

// Every label is a text of the SVG: the volts, the half seconds up to the
// run's 3.69 s, the axes' names, the caption and the title when typed.
void TestImageRapport::svg_textes()
{
    QFETCH(QString, titre);
    const MesuresAcquis mesures = Course();
    OptionsRapport options;
    options.titre = titre;
    options.locale = QLocale(QLocale::French, QLocale::France);
    const QStringList textes = TextesSvg(SvgGraphe(Source(mesures, options)));

    QStringList attendus{"0", "1", "2", "3", "4", "5", "0,0", "0,5", "1,0", "1,5", "2,0", "2,5", "3,0", "3,5",
                         "U (V)", "t (s)", "Résolution : 8 bits    Base de temps : 1 seconde"};
    if (!titre.isEmpty())
        attendus << titre;
    for (const QString &attendu : attendus)
        QVERIFY2(textes.contains(attendu), qPrintable(attendu + QStringLiteral(" in ") + textes.join(u'|')));
    // The run ends at 3.6926 s, so no tick at 4 s may appear.
    QVERIFY(!textes.contains(QStringLiteral("4,0")));
    // Equal counts mean that no other text, empty or not, is emitted, and that an empty title adds
    // no element.
    QCOMPARE(textes.size(), attendus.size());
}

// The picture at 300 dpi, its axes and marks found by their black pixels:
// six marks on U a volt apart, eight on t half a second apart, the last
// where 3.5 s falls on an axis 3.6926 s long.
void TestImageRapport::png_marques()
{
    const MesuresAcquis mesures = Course();
    const QImage image = QImage::fromData(PngGraphe(Source(mesures, {})), "PNG");
    QVERIFY(!image.isNull());
    // Dots per meter is an integer: 300 dpi is stored as 11811, which converts back to 299.9994,
    // hence the 299.5 bound.
    QVERIFY(image.dotsPerMeterX() * 0.0254 >= 299.5);
    // k is the integer scale from screen pixels to the PNG; the size check requires exactly k
    // times 634 by 392.
    const int k = image.width() / Taille.width();
    QVERIFY(k >= 3);
    QCOMPARE(image.size(), Taille * k);

    // The longest vertical dark run is taken as the U axis and the longest horizontal one as the t
    // axis.
    const Trait axeU = PlusLongTrait(image, true);
    const Trait axeT = PlusLongTrait(image, false);
    QVERIFY(axeU.Longueur() > image.height() / 2);
    QVERIFY(axeT.Longueur() > image.width() / 2);
    // They cross at the origin, bottom left; the marks at 0 stick out past it.
    const QPoint origine(axeU.position, axeT.position);
    // Each axis may overshoot the origin by less than 10 k pixels: this overshoot is the tick at
    // 0.
    QVERIFY(axeU.debut < origine.y() && origine.y() <= axeU.fin && axeU.fin - origine.y() < 10 * k);
    QVERIFY(axeT.debut <= origine.x() && origine.x() < axeT.fin && origine.x() - axeT.debut < 10 * k);

    QList<int> lignes;
    // Scans the column 3 k pixels left of the U axis, from k above its top to k below the origin;
    // each tick crossing it leaves a run of dark rows, which Groupes reduces to its middle.
    for (int y = axeU.debut - k; y <= origine.y() + k; ++y)
        if (Noir(image.pixel(axeU.position - 3 * k, y)))
            lignes << y;
    const QList<double> marquesU = Groupes(lignes);
    QCOMPARE(marquesU.size(), 6);
    EspacesEgaux(marquesU, 1.5);
    // The 5 V tick sits at the top of the axis and the 0 V tick at the origin, each within k
    // pixels.
    QVERIFY(std::abs(marquesU.first() - axeU.debut) <= k && std::abs(marquesU.last() - origine.y()) <= k);

    QList<int> colonnes;
    // Same scan along the row 3 k pixels below the t axis, covering 0 s to 3.5 s.
    for (int x = origine.x() - k; x <= axeT.fin + k; ++x)
        if (Noir(image.pixel(x, axeT.position + 3 * k)))
            colonnes << x;
    const QList<double> marquesT = Groupes(colonnes);
    QCOMPARE(marquesT.size(), 8);
    EspacesEgaux(marquesT, 1.5);
    QVERIFY(std::abs(marquesT.first() - origine.x()) <= k);
    // The axis end stands for 3.6926 s, so 3.5 s lies at 3.5 / 3.6926 ≈ 0.948 of its length: on an
    // axis 1800 pixels long from the origin, about 1706 pixels in.
    const double attendu = origine.x() + 3.5 / 3.6926 * (axeT.fin - origine.x());
    QVERIFY2(std::abs(marquesT.last() - attendu) <= k,
             qPrintable(QStringLiteral("%1 against %2").arg(marquesT.last()).arg(attendu)));

    // The curve is red, inside the axes.
    int rouges = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) == (qRgb(255, 0, 0) & RGB_MASK)) {
                ++rouges;
                QVERIFY(x >= origine.x() - k && y < origine.y());
            }
    QVERIFY(rouges > 1000);
}

// The PDF holds the labels as text and no picture: vectors at any zoom.
void TestImageRapport::pdf_vecteurs()
{
    const MesuresAcquis mesures = Course();
    OptionsRapport options;
    options.titre = QStringLiteral("Charge");
    options.locale = QLocale::c();
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("rapport.pdf"));
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(PdfGraphe(Source(mesures, options)));
    fichier.close();
    // An empty list means the PDF embeds no raster image at all.
    QCOMPARE(ResolutionsImagesPdf(chemin), QList<int>());
    // The C locale makes the time labels 0.0 and 3.5; the caption is found through its first word.
    const QStringList mots = TexteDuPdf(chemin).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &attendu : {"Charge", "Résolution", "U", "(V)", "t", "(s)", "0", "5", "0.0", "3.5"})
        QVERIFY2(mots.contains(attendu), qPrintable(attendu + QStringLiteral(" in ") + mots.join(u' ')));
}

// Cursors come with their names and readout, only when placed.
void TestImageRapport::curseurs()
{
    const MesuresAcquis mesures = Course();
    OptionsRapport options;
    options.locale = QLocale::c();
    const QStringList sans = TextesSvg(SvgGraphe(Source(mesures, options)));
    QVERIFY(!sans.contains(QStringLiteral("A")) && !sans.contains(QStringLiteral("B")));

    // Cursors A and B on samples 100 and 300.
    options.curseurs = {100, 300};
    const QStringList avec = TextesSvg(SvgGraphe(Source(mesures, options)));
    QVERIFY(avec.contains(QStringLiteral("A")) && avec.contains(QStringLiteral("B")));
    // A text may be cut where its font changes (the Δ), so the readout is
    // looked for in all the texts, spaces aside.
    const auto sansBlancs = [](QString texte) { return texte.remove(u' '); };
    const QString tout = sansBlancs(avec.join(QString()));
    // With both cursors the readout has two lines, A's reading and then the differences, each
    // looked for in the joined SVG text.
    const QStringList lecture = TexteLectureCurseurs(mesures, options.curseurs, options.locale).split(u'\n');
    QCOMPARE(lecture.size(), 2);
    for (const QString &ligne : lecture)
        QVERIFY2(tout.contains(sansBlancs(ligne)), qPrintable(ligne));
    QVERIFY(!sansBlancs(sans.join(QString())).contains(QStringLiteral("Δt")));

    // The printable image must hold more than 100 pure blue and 100 pure magenta pixels once
    // cursors are placed.
    const QImage image = ImageImprimable(Source(mesures, options));
    int bleus = 0;
    int magentas = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            bleus += (image.pixel(x, y) & RGB_MASK) == (qRgb(0, 0, 255) & RGB_MASK);
            magentas += (image.pixel(x, y) & RGB_MASK) == (qRgb(255, 0, 255) & RGB_MASK);
        }
    QVERIFY(bleus > 100 && magentas > 100);
}

QTEST_MAIN(TestImageRapport)
#include "test_image_rapport.moc"
