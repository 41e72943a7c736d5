/*
 * Table-driven checks of the cursor helpers, which snap a graph x to the nearest sample, step a
 * cursor, count quanta at a resolution, and write one reading, the differences between two, and
 * the combined readout in the French or C locale. Mesures builds a record with a chosen bit count
 * from literal samples for the combined readout; the other helpers take plain numbers. The rows
 * encode the conventions: clamping at both ends, absent cursors, three decimals and eight binary
 * digits.
 */
#include "core/mesure/lecture_curseurs.h"

#include <QTest>

// Registers std::optional<int> with the meta-type system so it can serve as a QTest column and a
// QFETCH type.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

const QLocale Francais(QLocale::French, QLocale::France);
const QLocale Anglais = QLocale::c();

MesuresAcquis Mesures(int nbBits, const std::vector<Echantillon> &echantillons)
{
    MesuresAcquis mesures;
    // The start time is a null QDateTime; only the bit count and the samples vary between records.
    mesures.Commencer({0, QStringLiteral("1 seconde"), nbBits, QStringLiteral("Com1"), {}});
    for (const Echantillon &e : echantillons)
        mesures.Ajouter(e);
    return mesures;
}

} // namespace

class TestLectureCurseurs : public QObject {
    Q_OBJECT
private slots:
    void plusProche_data();
    void plusProche();
    void deplace_data();
    void deplace();
    void quanta_data();
    void quanta();
    void lecture_data();
    void lecture();
    void ecarts_data();
    void ecarts();
    void lectureCurseurs_data();
    void lectureCurseurs();
};

void TestLectureCurseurs::plusProche_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("nombre");
    QTest::addColumn<std::optional<int>>("attendu");

    // Samples sit one pixel apart from x = 51: the expected index is x − 51 rounded and clamped to
    // 0..nombre − 1. For example, 188.6 − 51 = 137.6 gives 138, and 400 on a 120-sample run gives
    // 349, held at 119.
    QTest::newRow("on the first sample") << 51.0 << 500 << std::optional<int>(0);
    QTest::newRow("on a sample") << 188.0 << 500 << std::optional<int>(137);
    QTest::newRow("just short of halfway") << 188.4 << 500 << std::optional<int>(137);
    QTest::newRow("just past halfway") << 188.6 << 500 << std::optional<int>(138);
    QTest::newRow("left of the record") << 20.0 << 500 << std::optional<int>(0);
    QTest::newRow("right of a stopped run") << 400.0 << 120 << std::optional<int>(119);
    QTest::newRow("on the last of a whole run") << 550.0 << 500 << std::optional<int>(499);
    QTest::newRow("nothing kept") << 188.0 << 0 << std::optional<int>();
}

void TestLectureCurseurs::plusProche()
{
    QFETCH(double, x);
    QFETCH(int, nombre);
    QFETCH(std::optional<int>, attendu);
    QCOMPARE(EchantillonLePlusProche(x, 51, nombre), attendu);
}

void TestLectureCurseurs::deplace_data()
{
    QTest::addColumn<std::optional<int>>("position");
    QTest::addColumn<int>("pas");
    QTest::addColumn<int>("nombre");
    QTest::addColumn<std::optional<int>>("attendu");

    // Moves stop at both ends; an absent cursor enters at the first sample going right and at the
    // last going left, and stays absent in an empty record.
    const std::optional<int> absent;
    QTest::newRow("right") << std::optional<int>(10) << 1 << 500 << std::optional<int>(11);
    QTest::newRow("left") << std::optional<int>(10) << -1 << 500 << std::optional<int>(9);
    QTest::newRow("held at the first") << std::optional<int>(0) << -1 << 500 << std::optional<int>(0);
    QTest::newRow("held at the last") << std::optional<int>(499) << 1 << 500 << std::optional<int>(499);
    QTest::newRow("absent, right: the first") << absent << 1 << 500 << std::optional<int>(0);
    QTest::newRow("absent, left: the last") << absent << -1 << 120 << std::optional<int>(119);
    QTest::newRow("nothing kept") << absent << 1 << 0 << absent;
}

void TestLectureCurseurs::deplace()
{
    QFETCH(std::optional<int>, position);
    QFETCH(int, pas);
    QFETCH(int, nombre);
    QFETCH(std::optional<int>, attendu);
    QCOMPARE(CurseurDeplace(position, pas, nombre), attendu);
}

void TestLectureCurseurs::quanta_data()
{
    QTest::addColumn<int>("ecartN");
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<int>("attendu");

    // N is counted on 8 bits, and one quantum is worth 2^(8 − nbBits) steps: 32 at 3 bits and 8 at
    // 5 bits, so 32 / 8 = 4; negative differences keep their sign.
    QTest::newRow("3 bits, one step") << 32 << 3 << 1;
    QTest::newRow("3 bits, four steps") << 128 << 3 << 4;
    QTest::newRow("3 bits, four steps down") << -128 << 3 << -4;
    QTest::newRow("5 bits") << 32 << 5 << 4;
    QTest::newRow("8 bits") << 153 << 8 << 153;
    QTest::newRow("1 bit") << 128 << 1 << 1;
    QTest::newRow("none") << 0 << 3 << 0;
}

void TestLectureCurseurs::quanta()
{
    QFETCH(int, ecartN);
    QFETCH(int, nbBits);
    QFETCH(int, attendu);
    QCOMPARE(Quanta(ecartN, nbBits), attendu);
}

void TestLectureCurseurs::lecture_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("valeur");
    QTest::addColumn<QString>("attendu");

    // U is N × 5 / 255 with three decimals: 153 gives 3,000 and 1 gives 0.0196, shown as 0,020; N
    // is also written as eight binary digits, and t is rounded to three decimals.
    QTest::newRow("fr_FR") << Francais << 0.253 << 153 << QStringLiteral("t = 0,253 s  N = 153 (10011001)  U = 3,000 V");
    QTest::newRow("C") << Anglais << 0.253 << 153 << QStringLiteral("t = 0.253 s  N = 153 (10011001)  U = 3.000 V");
    QTest::newRow("zero") << Francais << 0.0 << 0 << QStringLiteral("t = 0,000 s  N = 0 (00000000)  U = 0,000 V");
    QTest::newRow("full scale, rounded time")
        << Francais << 0.12349 << 255 << QStringLiteral("t = 0,123 s  N = 255 (11111111)  U = 5,000 V");
    QTest::newRow("one step, long run")
        << Francais << 2499.9996 << 1 << QStringLiteral("t = 2500,000 s  N = 1 (00000001)  U = 0,020 V");
}

void TestLectureCurseurs::lecture()
{
    QFETCH(QLocale, locale);
    QFETCH(double, t);
    QFETCH(int, valeur);
    QFETCH(QString, attendu);
    // The reading itself stays out: the readout gives what is plotted.
    QCOMPARE(TexteLecture({t, valeur | 7, valeur}, locale), attendu);
}

void TestLectureCurseurs::ecarts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("tA");
    QTest::addColumn<int>("nA");
    QTest::addColumn<double>("tB");
    QTest::addColumn<int>("nB");
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<QString>("attendu");

    // Each difference is B minus A, and ΔU is ΔN × 5 / 255: 32 gives 0,627 and 128 gives 2,510.
    // The word is quantum for −1, 0 and 1 and quanta for 4, and bit stays singular at one bit.
    QTest::newRow("3 bits, one step") << Francais << 0.253 << 96 << 0.373 << 128 << 3
                                      << QStringLiteral("Δt = 0,120 s  ΔN = 32 (1 quantum à 3 bits)  ΔU = 0,627 V");
    QTest::newRow("3 bits, four steps") << Francais << 0.1 << 64 << 0.35 << 192 << 3
                                        << QStringLiteral("Δt = 0,250 s  ΔN = 128 (4 quanta à 3 bits)  ΔU = 2,510 V");
    QTest::newRow("3 bits, none") << Francais << 0.1 << 64 << 0.2 << 64 << 3
                                  << QStringLiteral("Δt = 0,100 s  ΔN = 0 (0 quantum à 3 bits)  ΔU = 0,000 V");
    QTest::newRow("5 bits, C") << Anglais << 0.253 << 96 << 0.373 << 128 << 5
                               << QStringLiteral("Δt = 0.120 s  ΔN = 32 (4 quanta à 5 bits)  ΔU = 0.627 V");
    QTest::newRow("B before A, going down") << Francais << 0.5 << 128 << 0.25 << 96 << 3
                                            << QStringLiteral("Δt = -0,250 s  ΔN = -32 (-1 quantum à 3 bits)  ΔU = -0,627 V");
    QTest::newRow("1 bit") << Francais << 0.0 << 0 << 1.0 << 128 << 1
                           << QStringLiteral("Δt = 1,000 s  ΔN = 128 (1 quantum à 1 bit)  ΔU = 2,510 V");
}

void TestLectureCurseurs::ecarts()
{
    QFETCH(QLocale, locale);
    QFETCH(double, tA);
    QFETCH(int, nA);
    QFETCH(double, tB);
    QFETCH(int, nB);
    QFETCH(int, nbBits);
    QFETCH(QString, attendu);
    QCOMPARE(TexteEcarts({tA, nA, nA}, {tB, nB, nB}, nbBits, locale), attendu);
}

void TestLectureCurseurs::lectureCurseurs_data()
{
    QTest::addColumn<std::optional<int>>("a");
    QTest::addColumn<std::optional<int>>("b");
    QTest::addColumn<QString>("attendu");

    const QString lectureA = QStringLiteral("t = 0,010 s  N = 32 (00100000)  U = 0,627 V");
    const QString lectureB = QStringLiteral("t = 0,030 s  N = 160 (10100000)  U = 3,137 V");
    const std::optional<int> absent;
    QTest::newRow("none") << absent << absent << QString();
    QTest::newRow("A") << std::optional<int>(1) << absent << lectureA;
    QTest::newRow("B alone") << absent << std::optional<int>(3) << lectureB;
    QTest::newRow("A and B") << std::optional<int>(1) << std::optional<int>(3)
                             << lectureA + QStringLiteral("\nΔt = 0,020 s  ΔN = 128 (4 quanta à 3 bits)  ΔU = 2,510 V");
    // Index 4 lies past the four-sample record, so nothing is written.
    QTest::newRow("off the record") << std::optional<int>(4) << absent << QString();
}

void TestLectureCurseurs::lectureCurseurs()
{
    QFETCH(std::optional<int>, a);
    QFETCH(std::optional<int>, b);
    QFETCH(QString, attendu);
    // Plotted values 0, 32, 96 and 160 at 3 bits: sample 1 at 0.01 s and sample 3 at 0.03 s give
    // the rows' readings, and their difference of 128 makes four quanta of 32.
    const MesuresAcquis mesures = Mesures(3, {{0.0, 5, 0}, {0.01, 40, 32}, {0.02, 100, 96}, {0.03, 170, 160}});
    QCOMPARE(TexteLectureCurseurs(mesures, {a, b}, Francais), attendu);
}

// No widget is involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestLectureCurseurs)
#include "test_lecture_curseurs.moc"
