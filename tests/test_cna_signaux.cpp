/*
 * Checks the converter window's signal menu against shapes recomputed here. It covers
 * CalculerSignal's unrounded ordinates and start levels, and the rounded samples each menu action
 * stores in EtatCommun.Echantillons for columns 51..350. It also checks the red trace those
 * actions leave on the graph surface, and that a signal choice changes no resolution setting.
 * Every test works on the window Cna() returns and on the global EtatCommun, so each one starts
 * from whatever earlier actions left there.
 */
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "core/mesure/signaux.h"
#include "generator/fenetre_cna.h"

#include <QtTest>
#include <cmath>

// Lets Signal be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Signal)

namespace {

// Pixel colours as the surface reports them, without alpha.
constexpr QRgb Rouge = 0xFF0000;
// Used only to prove that no yellow pixel is left after a menu action.
constexpr QRgb Jaune = 0xFFFF00;

// The shapes worked out again here, sample by sample, from their definition.
std::array<double, 301> Attendu(Signal signal)
{
    // Entry 0 is never written and stays 0.
    std::array<double, 301> y{};
    // Triangle and Rampe carry pente from one column to the next and change it before storing it,
    // so x = 51 already gives 278.3 for Triangle and 279.15 for Rampe.
    double pente = 280;
    for (int x = 51; x <= 350; ++x) {
        double valeur = 0;
        switch (signal) {
        case Signal::Sinus:
            valeur = std::sin((x - 29.5 + 128) / 47.55) * 127 + 153;
            break;
        case Signal::Carre:
            valeur = x < 201 ? 25 : 280;
            break;
        case Signal::Triangle:
            // Falls 1.7 per column through x = 200, 280 − 150·1.7 = 25, then rises, so x = 201
            // gives 26.7, rounded to 27.
            pente = x < 201 ? pente - 1.7 : pente + 1.7;
            valeur = pente;
            break;
        case Signal::Rampe:
            // 300 steps of 0.85 bring it from 280 to 25 at x = 350.
            pente -= 0.85;
            valeur = pente;
            break;
        case Signal::Echelon:
            valeur = x < 201 ? 280 : 25;
            break;
        case Signal::Impulsion:
            // Low on exactly two columns, high everywhere else.
            valeur = x == 101 || x == 102 ? 25 : 280;
            break;
        }
        // x − 50 maps columns 51..350 onto entries 1..300.
        y[static_cast<std::size_t>(x - 50)] = valeur;
    }
    return y;
}

std::int16_t Echantillon(int x)
{
    // The shared sample table is indexed by column, so x is used as is.
    return EtatCommun.Echantillons[static_cast<std::size_t>(x)];
}

int PixelsDeCouleur(const QImage &image, QRgb couleur)
{
    int n = 0;
    // Compares RGB only, with alpha masked off, against the colour.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & RGB_MASK) == couleur ? 1 : 0;
    return n;
}

} // namespace

class TestCnaSignaux : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // initTestCase runs before any test slot, so the port name is set before the first Cna()
        // call.
        EtatCommun.NomPort = QStringLiteral("Com1");
    }

    void formes_data()
    {
        QTest::addColumn<Signal>("signal");
        QTest::addColumn<double>("depart");
        QTest::newRow("Sinus") << Signal::Sinus << 153.0;
        QTest::newRow("Carre") << Signal::Carre << 25.0;
        QTest::newRow("Triangle") << Signal::Triangle << 280.0;
        QTest::newRow("Rampe") << Signal::Rampe << 280.0;
        QTest::newRow("Echelon") << Signal::Echelon << 280.0;
        QTest::newRow("Impulsion") << Signal::Impulsion << 280.0;
    }

    // Every unrounded y, bit for bit, and its start level.
    void formes()
    {
        QFETCH(Signal, signal);
        QFETCH(double, depart);
        const FormeSignal forme = CalculerSignal(signal);
        const auto attendu = Attendu(signal);
        QCOMPARE(forme.niveauDepart, depart);
        // Uses == rather than QCOMPARE's fuzzy comparison, so the code must accumulate Triangle
        // and Rampe in the same order to match bit for bit.
        for (int x = 51; x <= 350; ++x)
            QVERIFY2(forme.Ordonnee(x) == attendu[static_cast<std::size_t>(x - 50)],
                     qPrintable(QStringLiteral("x = %1").arg(x)));
    }

    void table_data()
    {
        QTest::addColumn<Signal>("signal");
        QTest::addColumn<QString>("action");
        QTest::newRow("Sinus") << Signal::Sinus << QStringLiteral("Sinus");
        QTest::newRow("Carre") << Signal::Carre << QStringLiteral("Carre");
        QTest::newRow("Triangle") << Signal::Triangle << QStringLiteral("Triangle");
        QTest::newRow("Rampe") << Signal::Rampe << QStringLiteral("Rampe");
        QTest::newRow("Echelon") << Signal::Echelon << QStringLiteral("Echelon");
        QTest::newRow("Impulsion") << Signal::Impulsion << QStringLiteral("Impulsion");
    }

    // The menu item stops a timer-driven run, fills 51..350 with the rounded
    // shape (ties to even) and draws it in red, nothing yellow left.
    void table()
    {
        QFETCH(Signal, signal);
        QFETCH(QString, action);
        // Marks every entry with −1, so columns 50 and 351 can show that the action wrote nothing
        // outside 51..350.
        EtatCommun.Echantillons.fill(-1);
        // Starts the timer so that the action can be seen to stop it.
        Cna().Timer->start();
        Cna().findChild<QAction *>(action)->trigger();
        QVERIFY(!Cna().Timer->isActive());
        const auto attendu = Attendu(signal);
        for (int x = 51; x <= 350; ++x) {
            const double y = attendu[static_cast<std::size_t>(x - 50)];
            // std::nearbyint in the default rounding mode sends halves to the even neighbour, e.g.
            // 26.5 to 26.
            QCOMPARE(Echantillon(x), static_cast<std::int16_t>(std::nearbyint(y)));
            QVERIFY2(Cna().ImageGraphe->Couleur(x, Echantillon(x)) == Rouge,
                     qPrintable(QStringLiteral("x = %1").arg(x)));
        }
        QCOMPARE(Echantillon(50), std::int16_t(-1));
        QCOMPARE(Echantillon(351), std::int16_t(-1));
        QCOMPARE(PixelsDeCouleur(Cna().ImageGraphe->Image(), Jaune), 0);
        QCOMPARE(EtatCommun.PositionX, 350.0);
    }

    void echantillons_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("entree");
        // The rows sit at stretch ends and edges: Carre and Echelon on both sides of 200/201,
        // Impulsion on 100..103, and Triangle at its turn, where 26.7 rounds to 27.
        const struct {
            const char *action;
            int x;
            int entree;
        } cas[] = {
            {"Rampe", 51, 279},     {"Rampe", 60, 271},     {"Rampe", 61, 271},     {"Rampe", 200, 153},
            {"Rampe", 350, 25},     {"Triangle", 51, 278},  {"Triangle", 55, 272},  {"Triangle", 125, 153},
            {"Triangle", 200, 25},  {"Triangle", 201, 27},  {"Triangle", 205, 34},  {"Triangle", 350, 280},
            {"Sinus", 51, 153},     {"Sinus", 52, 150},     {"Sinus", 100, 44},     {"Sinus", 126, 26},
            {"Sinus", 200, 152},    {"Sinus", 201, 155},    {"Sinus", 275, 280},    {"Sinus", 350, 152},
            {"Carre", 51, 25},      {"Carre", 200, 25},     {"Carre", 201, 280},    {"Carre", 350, 280},
            {"Echelon", 200, 280},  {"Echelon", 201, 25},   {"Impulsion", 100, 280}, {"Impulsion", 101, 25},
            {"Impulsion", 102, 25}, {"Impulsion", 103, 280},
        };
        for (const auto &c : cas)
            QTest::addRow("%s %d", c.action, c.x) << QString::fromLatin1(c.action) << c.x << c.entree;
    }

    void echantillons()
    {
        QFETCH(QString, action);
        QFETCH(int, x);
        QFETCH(int, entree);
        // Nothing is reset first: the action must overwrite whatever the previous row left.
        Cna().findChild<QAction *>(action)->trigger();
        QCOMPARE(int(Echantillon(x)), entree);
    }

    void fronts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("avant");
        QTest::newRow("Carre 200-201") << QStringLiteral("Carre") << 200;
        QTest::newRow("Echelon 200-201") << QStringLiteral("Echelon") << 200;
        QTest::newRow("Impulsion 100-101") << QStringLiteral("Impulsion") << 100;
        QTest::newRow("Impulsion 102-103") << QStringLiteral("Impulsion") << 102;
    }

    // Where two stretches meet, the red line joins 25 and 280 across the two
    // columns without a gap.
    void fronts()
    {
        QFETCH(QString, action);
        QFETCH(int, avant);
        Cna().findChild<QAction *>(action)->trigger();
        const SurfaceGraphe &surface = *Cna().ImageGraphe;
        // Each row from 25 to 280 must be red in one of the two columns, so the vertical edge has
        // no gap.
        for (int y = 25; y <= 280; ++y)
            QVERIFY2(surface.Couleur(avant, y) == Rouge || surface.Couleur(avant + 1, y) == Rouge,
                     qPrintable(QStringLiteral("y = %1").arg(y)));
    }

    // A signal chosen leaves the settings alone.
    void reglagesIntacts()
    {
        // Trois and mn1 are triggered first and Triangle last, so the checks below show that
        // Triangle undid neither the values nor the checked items.
        Cna().Trois->trigger();
        Cna().mn1->trigger();
        Cna().Triangle->trigger();
        QCOMPARE(EtatCommun.NbBitsCna, 3);
        QCOMPARE(EtatCommun.MasqueCna, 224);
        QCOMPARE(EtatCommun.DiviseurCna, 60);
        QVERIFY(Cna().Trois->isChecked());
        QVERIFY(Cna().mn1->isChecked());
    }
};

QTEST_MAIN(TestCnaSignaux)
#include "test_cna_signaux.moc"
