/*
 * Checks, pixel by pixel, the chart that the window's Grille routine draws: the dot grid, the
 * ticks on the voltage axis, both axes with their arrowheads, the grey frame, the four labels and
 * the text of the status line. Each test starts from fixed values in the shared EtatCommun state,
 * asks for a sine, then calls Grille, so Grille has to clear whatever the sine drew. A label is
 * checked by drawing the same text alone on a blank surface of the same size and font and
 * comparing the inked pixels. Pixels where a grid dot or the time arrowhead may sit under a letter
 * are skipped. Tests that change EtatCommun call Grille again before they read the result.
 */
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "generator/fenetre_cna.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QtTest>
#include <cmath>
#include <vector>

namespace {

// Pixel colours as the surface reports them, without alpha.
constexpr QRgb Blanc = 0xFFFFFF;
constexpr QRgb Noir = 0x000000;
constexpr QRgb Gris = 0x808080;
// The colour of a grid dot. It differs from Noir, which lets Encre leave dots out even though they
// are dark.
constexpr QRgb Point = 0x070000;
constexpr QRgb Rouge = 0xFF0000;

SurfaceGraphe &Surface()
{
    return *Cna().ImageGraphe;
}

int Pixel(double v)
{
    // Rounds to the nearest pixel, so a position of 25.4 lands on pixel 25.
    return static_cast<int>(std::lround(v));
}

// Where a text drawn with its top-left corner at (x, y) may leave ink.
QRect ZoneTexte(double x, double y, const QString &texte)
{
    const QFontMetrics mesures(Surface().font());
    // The extra column covers ink that may reach one pixel past the text's advance.
    return {Pixel(x), Pixel(y), mesures.horizontalAdvance(texte) + 1, mesures.height()};
}

std::vector<QRect> ZonesTextes()
{
    // The same four positions as the rows of textes_data. The unit label is read from EtatCommun,
    // so this follows UniteBaseCna.
    return {ZoneTexte(19, 143, QStringLiteral("5V")), ZoneTexte(19, 15, QStringLiteral("10V")),
            ZoneTexte(19, 265, QStringLiteral("0V")), ZoneTexte(370, 265, EtatCommun.UniteBaseCna)};
}

bool SousUnTexte(const QPoint &p)
{
    // Lets points() skip the dots that a label may cover.
    for (const QRect &zone : ZonesTextes())
        if (zone.contains(p))
            return true;
    return false;
}

// How many dark pixels other than grid dots lie in the zone.
int Encre(const QRect &zone)
{
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QRgb couleur = Surface().Couleur(x, y);
            // Counts pixels darker than mid-grey. White (255) and the grey frame (qGray of
            // 0x808080 is 128, which is not below 128) never count.
            n += couleur != Point && qGray(couleur) < 128 ? 1 : 0;
        }
    }
    return n;
}

// The text alone, drawn by a bare surface of the same size and font.
QImage TexteSeul(double x, double y, const QString &texte)
{
    SurfaceGraphe reference;
    reference.setFont(Surface().font());
    reference.Placer(QRect(QPoint(), Surface().Image().size()), false);
    // Clears to blank first, so the only non-white pixels in the returned image come from the
    // text.
    reference.Effacer();
    reference.DefinirCourantX(x);
    reference.DefinirCourantY(y);
    reference.Ecrire(texte);
    return reference.Image();
}

bool PointDeGrille(const QPoint &p)
{
    // Uses the same repeated addition of 12.7 as points(), so sums that drift in floating point
    // round to the same pixels as the dots being tested.
    for (double r = 0; r <= 310; r += 12.7)
        for (double c = 0; c <= 400; c += 12.7)
            if (p == QPoint(Pixel(c), Pixel(r)))
                return true;
    return false;
}

// Dots and the time-axis arrowhead lie under some letters.
bool SousLeTexte(const QPoint &p)
{
    // A box around the arrowhead at the end of the time axis at y 280. traits_data finds the
    // arrowhead ink at (365, 278) and (365, 282).
    const bool fleche = p.x() >= 365 && p.y() >= 277 && p.y() <= 283;
    return fleche || PointDeGrille(p);
}

// Every inked pixel of the text alone is the same on the chart.
bool TexteA(double x, double y, const QString &texte)
{
    const QImage seul = TexteSeul(x, y, texte);
    int encre = 0;
    for (int py = 0; py < seul.height(); ++py) {
        for (int px = 0; px < seul.width(); ++px) {
            // Drops alpha so the value compares equal to Couleur, which reports colour without
            // alpha.
            const QRgb attendu = seul.pixel(px, py) & RGB_MASK;
            if (attendu == Blanc || SousLeTexte({px, py}))
                continue;
            ++encre;
            if (Surface().Couleur(px, py) != attendu)
                return false;
        }
    }
    // Requires that more than five pixels were actually compared. A text whose ink all fell on
    // skipped pixels therefore cannot pass with nothing checked.
    return encre > 5;
}

void Defauts()
{
    EtatCommun.NomPort = QStringLiteral("Com1");
    EtatCommun.NbBitsCna = 8;
    EtatCommun.LibelleBitsCna = QStringLiteral(" bits");
    EtatCommun.LibelleBaseCna = QStringLiteral("1 seconde");
    EtatCommun.UniteBaseCna = QStringLiteral("sec");
    EtatCommun.RepetitionsCna = 0;
}

} // namespace

class TestCnaGrille : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Defauts();
        // The sine leaves a red curve that sansCourbe expects Grille to wipe.
        Cna().Sinus_Click();
        Cna().Grille();
    }

    // Each of the 25 × 32 dots, rows and columns advanced by adding 12.7.
    void points()
    {
        int rangees = 0;
        int points = 0;
        // 24 × 12.7 = 304.8 passes the limit of 310 and 317.5 fails it, giving 25 rows. 31 × 12.7
        // = 393.7 passes the limit of 400, giving 32 columns. Skipped dots still count toward the
        // 800.
        for (double r = 0; r <= 310; r += 12.7, ++rangees) {
            for (double c = 0; c <= 400; c += 12.7, ++points) {
                const QPoint p(Pixel(c), Pixel(r));
                // Dots past the image edge or under a label are counted but not checked.
                if (p.x() >= Surface().Image().width() || p.y() >= Surface().Image().height() || SousUnTexte(p))
                    continue;
                QVERIFY2(Surface().Couleur(c, r) == Point, qPrintable(QStringLiteral("(%1, %2)").arg(c).arg(r)));
            }
        }
        QCOMPARE(rangees, 25);
        QCOMPARE(points, 25 * 32);
        // The dot at 12.7 rounds to (13, 13) and is a single pixel, so its diagonal neighbours
        // stay white.
        QCOMPARE(Surface().Couleur(14, 13), Blanc);
        QCOMPARE(Surface().Couleur(13, 14), Blanc);
    }

    void graduations()
    {
        int n = 0;
        // 25.4 + 20 × 12.7 = 279.4 is the last tick and the next one, at 292.1, exceeds 290,
        // giving 21 ticks. Each tick spans x 48 to 55 across the voltage axis at x 51.
        for (double y = 25.4; y <= 290; y += 12.7, ++n)
            for (int x = 48; x <= 55; ++x)
                QVERIFY2(Surface().Couleur(x, y) == Point, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        QCOMPARE(n, 21);
        // Checks just below the last tick, just left of a tick and just right of a tick.
        QCOMPARE(Surface().Couleur(48, 292), Blanc);
        QCOMPARE(Surface().Couleur(47, 25), Blanc);
        QCOMPARE(Surface().Couleur(56, 279), Blanc);
    }

    void traits_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QRgb>("couleur");
        const struct {
            const char *nom;
            int x, y;
            QRgb couleur;
        } cas[] = {
            {"axe du temps, début", 30, 280, Noir},     {"axe du temps", 200, 280, Noir},
            {"axe du temps, fin", 370, 280, Noir},      {"avant l'axe du temps", 29, 280, Blanc},
            {"après l'axe du temps", 371, 280, Blanc},  {"flèche du temps, haut", 365, 278, Noir},
            {"flèche du temps, bas", 365, 282, Noir},   {"axe des tensions, haut", 51, 10, Noir},
            {"axe des tensions", 51, 100, Noir},        {"axe des tensions, bas", 51, 295, Noir},
            {"sous l'axe des tensions", 51, 296, Blanc}, {"au-dessus de l'axe", 51, 9, Blanc},
            {"flèche des tensions, droite", 53, 15, Noir}, {"flèche des tensions, gauche", 49, 15, Noir},
            {"ligne des 10 V", 200, 25, Gris},          {"ligne des 10 V, fin", 350, 25, Gris},
            {"après la ligne des 10 V", 351, 25, Blanc}, {"bord droit", 350, 100, Gris},
            {"bord droit, bas", 350, 281, Gris},        {"sous le bord droit", 350, 282, Blanc},
            {"dans la zone de tracé", 200, 150, Blanc},
        };
        for (const auto &c : cas)
            QTest::newRow(c.nom) << c.x << c.y << c.couleur;
    }

    // Axes with their arrowheads, and the grey frame on the top and right.
    void traits()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QRgb, couleur);
        QCOMPARE(Surface().Couleur(x, y), couleur);
    }

    void textes_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("texte");
        QTest::newRow("5V") << 19.0 << 143.0 << "5V";
        QTest::newRow("10V") << 19.0 << 15.0 << "10V";
        QTest::newRow("0V") << 19.0 << 265.0 << "0V";
        QTest::newRow("sec") << 370.0 << 265.0 << "sec";
    }

    void textes()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, texte);
        // Shifting the text by one pixel right or down must break the match, which pins each label
        // to its exact pixel.
        QVERIFY(TexteA(x, y, texte));
        QVERIFY(!TexteA(x + 1, y, texte));
        QVERIFY(!TexteA(x, y + 1, texte));
    }

    // Nothing else is written beside the voltage marks.
    void rienDAutre()
    {
        // Zones at other heights, where a stray voltage label might be drawn, hold no dark ink
        // besides dots.
        QCOMPARE(Encre(ZoneTexte(19, 200, QStringLiteral("5V"))), 0);
        QCOMPARE(Encre(ZoneTexte(19, 75, QStringLiteral("10V"))), 0);
    }

    // Grille draws the chart only: the curve of the caller is gone.
    void sansCourbe()
    {
        // Columns 51 to 350 form the plot area, where the sine from init left red pixels.
        for (int x = 51; x <= 350; ++x)
            for (int y = 0; y < Surface().Image().height(); ++y)
                QVERIFY(Surface().Couleur(x, y) != Rouge);
    }

    void minute()
    {
        EtatCommun.UniteBaseCna = QStringLiteral("min");
        Cna().Grille();
        // After a redraw the unit label follows UniteBaseCna.
        QVERIFY(TexteA(370, 265, QStringLiteral("min")));
    }

    void ligneEtat_data()
    {
        QTest::addColumn<int>("nbBits");
        QTest::addColumn<QString>("libelleBits");
        QTest::addColumn<QString>("base");
        QTest::addColumn<double>("repetitions");
        QTest::addColumn<QString>("attendu");
        // Grille builds the status line from EtatCommun. The bit count follows two spaces, and the
        // repetition count prints as 0, 2.5 or 30000, with no trailing decimals and no exponent.
        QTest::newRow("défauts") << 8 << " bits" << "1 seconde" << 0.0
                                 << "Port: Com1    Résolution:  8 bits    Base de Temps: 1 seconde    Répétition:  0";
        QTest::newRow("1bit") << 1 << " bit" << "1 seconde" << 0.0
                              << "Port: Com1    Résolution:  1 bit    Base de Temps: 1 seconde    Répétition:  0";
        QTest::newRow("2.5 répétitions")
            << 8 << " bits" << "1 seconde" << 2.5
            << "Port: Com1    Résolution:  8 bits    Base de Temps: 1 seconde    Répétition:  2.5";
        QTest::newRow("1 minute") << 8 << " bits" << "1 minute" << 0.0
                                  << "Port: Com1    Résolution:  8 bits    Base de Temps: 1 minute    Répétition:  0";
        QTest::newRow("30000 répétitions")
            << 5 << " bits" << "10 secondes" << 30000.0
            << "Port: Com1    Résolution:  5 bits    Base de Temps: 10 secondes    Répétition:  30000";
    }

    void ligneEtat()
    {
        QFETCH(int, nbBits);
        QFETCH(QString, libelleBits);
        QFETCH(QString, base);
        QFETCH(double, repetitions);
        QFETCH(QString, attendu);
        EtatCommun.NbBitsCna = nbBits;
        EtatCommun.LibelleBitsCna = libelleBits;
        EtatCommun.LibelleBaseCna = base;
        EtatCommun.RepetitionsCna = repetitions;
        Cna().Grille();
        QCOMPARE(Cna().TextPort->text(), attendu);
    }
};

QTEST_MAIN(TestCnaGrille)
#include "test_cna_grille.moc"
