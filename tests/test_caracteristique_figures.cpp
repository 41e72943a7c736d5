#include "core/caracteristique.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Transfert = std::function<double(int code)>;
using Points = std::vector<PointCaracteristique>;

Points Balayer(int nbBits, const Transfert &transfert)
{
    const int masque = 256 - (1 << (8 - nbBits));
    Points points;
    for (int code = 0; code < 256; code += 1 << (8 - nbBits))
        points.push_back({code, static_cast<double>(static_cast<int>(transfert(code)) & masque)});
    return points;
}

int Borne(long x)
{
    return static_cast<int>(std::clamp<long>(x, 0, 255));
}

// The figures worked out from their definitions, independently of the code
// under test: the end-point line through the first and last points, DAC
// codes counted per ADC code, ADC codes never read.
struct Attendu {
    double decalage, gain, nld, nli;
    std::vector<int> manquants;
};

Attendu Calculer(const Points &points, int nbBits)
{
    const int pas = 1 << (8 - nbBits);
    const double x0 = points.front().code, y0 = points.front().lecture;
    const double x1 = points.back().code, y1 = points.back().lecture;
    const double pente = (y1 - y0) / (x1 - x0);
    Attendu a{y0 - pente * x0, 100 * (pente - 1), 0, 0, {}};
    for (const auto &p : points)
        a.nli = std::max(a.nli, std::fabs(p.lecture - (y0 + pente * (p.code - x0))));
    for (int adc = static_cast<int>(y0) + pas; adc < static_cast<int>(y1); adc += pas) {
        const auto lus = std::count_if(points.begin(), points.end(),
                                       [&](const PointCaracteristique &p) { return p.lecture == adc; });
        a.nld = std::max(a.nld, std::fabs(lus / 1.0 - 1));
        if (lus == 0)
            a.manquants.push_back(adc);
    }
    return a;
}

} // namespace

Q_DECLARE_METATYPE(Points)

class TestCaracteristiqueFigures : public QObject {
    Q_OBJECT
private slots:
    void codesBalayes_data();
    void codesBalayes();
    void figures_data();
    void figures();
    void pasDeBoucle_data();
    void pasDeBoucle();
    void textes();
};

void TestCaracteristiqueFigures::codesBalayes_data()
{
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<QList<int>>("attendus");
    QTest::newRow("1 bit") << 1 << QList<int>{0, 128};
    QTest::newRow("3 bits") << 3 << QList<int>{0, 32, 64, 96, 128, 160, 192, 224};
    QList<int> tous;
    for (int i = 0; i < 256; ++i)
        tous << i;
    QTest::newRow("8 bits") << 8 << tous;
}

void TestCaracteristiqueFigures::codesBalayes()
{
    QFETCH(int, nbBits);
    QFETCH(QList<int>, attendus);
    const std::vector<int> codes = CodesBalayes(nbBits);
    QCOMPARE(QList<int>(codes.begin(), codes.end()), attendus);
}

void TestCaracteristiqueFigures::figures_data()
{
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<Points>("points");
    // Hand-worked figures, beside the ones computed from the definitions.
    QTest::addColumn<double>("decalage");
    QTest::addColumn<double>("gain");
    QTest::addColumn<QList<int>>("manquants");

    QTest::newRow("ideal") << 8 << Balayer(8, [](int c) { return c; }) << 0.0 << 0.0 << QList<int>{};
    // 0 reads 2, 253 and beyond read 255: the line from (0, 2) to (255, 255).
    QTest::newRow("decalage +2") << 8 << Balayer(8, [](int c) { return Borne(c + 2); }) << 2.0
                                 << 100.0 * (253.0 / 255.0 - 1) << QList<int>{};
    // 255 reads round(247.35) = 247.
    QTest::newRow("gain 0,97") << 8 << Balayer(8, [](int c) { return Borne(std::lround(0.97 * c)); }) << 0.0
                               << 100.0 * (247.0 / 255.0 - 1) << QList<int>{};
    QTest::newRow("code 100 manquant") << 8 << Balayer(8, [](int c) { return c == 100 ? 99 : c; }) << 0.0 << 0.0
                                       << QList<int>{100};
    QTest::newRow("3 bits") << 3 << Balayer(3, [](int c) { return c; }) << 0.0 << 0.0 << QList<int>{};
    // At 3 bits +20 LSB lifts 224 into the top step: the end-point line
    // rises 224 over 224, and 0 reads 0 (20 AND 224).
    QTest::newRow("3 bits, decalage +20") << 3 << Balayer(3, [](int c) { return Borne(c + 20); }) << 0.0 << 0.0
                                          << QList<int>{};
    QTest::newRow("3 bits, decalage +40") << 3 << Balayer(3, [](int c) { return Borne(c + 40); }) << 32.0
                                          << 100.0 * (192.0 / 224.0 - 1) << QList<int>{};
}

void TestCaracteristiqueFigures::figures()
{
    QFETCH(int, nbBits);
    QFETCH(Points, points);
    QFETCH(double, decalage);
    QFETCH(double, gain);
    QFETCH(QList<int>, manquants);
    const Attendu attendu = Calculer(points, nbBits);
    QCOMPARE(attendu.decalage, decalage);
    QCOMPARE(attendu.gain, gain);
    QCOMPARE(QList<int>(attendu.manquants.begin(), attendu.manquants.end()), manquants);

    const auto figures = Figures(points, nbBits);
    QVERIFY(figures);
    QCOMPARE(figures->quantumVolts, 5.0 / (1 << nbBits));
    QCOMPARE(figures->quantumLsb, double(1 << (8 - nbBits)));
    QCOMPARE(figures->decalageLsb, attendu.decalage);
    QCOMPARE(figures->erreurGainPourcent, attendu.gain);
    QCOMPARE(figures->nldMaxLsb, attendu.nld);
    QCOMPARE(figures->nliMaxLsb, attendu.nli);
    QCOMPARE(QList<int>(figures->codesManquants.begin(), figures->codesManquants.end()), manquants);
}

void TestCaracteristiqueFigures::pasDeBoucle_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<bool>("reliee");
    QTest::newRow("boucle") << Balayer(8, [](int c) { return c; }) << true;
    QTest::newRow("entree fixe") << Balayer(8, [](int) { return 77; }) << false;
    QTest::newRow("entree a zero") << Balayer(8, [](int) { return 0; }) << false;
    // A square wave that ignores the codes: correlation near 0.
    QTest::newRow("signal sans rapport") << Balayer(8, [](int c) { return (c / 3) % 2 ? 255 : 0; }) << false;
    // Half the range, then stuck: correlation about 0.87.
    QTest::newRow("bloquee a mi-course") << Balayer(8, [](int c) { return std::min(c, 64); }) << false;
    QTest::newRow("bruitee mais suivie") << Balayer(8, [](int c) { return Borne(c + (c % 2 ? 6 : -6)); })
                                         << true;
}

void TestCaracteristiqueFigures::pasDeBoucle()
{
    QFETCH(Points, points);
    QFETCH(bool, reliee);
    QCOMPARE(BoucleReliee(points), reliee);
    QCOMPARE(Figures(points, 8).has_value(), reliee);
}

void TestCaracteristiqueFigures::textes()
{
    const QLocale francais(QLocale::French, QLocale::France);
    const QLocale c = QLocale::c();
    FiguresCaracteristique trois;
    trois.quantumVolts = 0.625;
    trois.quantumLsb = 32;
    QCOMPARE(TexteQuantum(trois, francais), QStringLiteral("0,625 V (32,00 LSB)"));
    QCOMPARE(TexteQuantum(trois, c), QStringLiteral("0.625 V (32.00 LSB)"));
    QCOMPARE(TexteLsb(1.984, francais), QStringLiteral("1,98 LSB"));
    QCOMPARE(TexteLsb(-0.001, francais), QStringLiteral("0,00 LSB"));
    QCOMPARE(TextePourcent(-3.137, francais), QStringLiteral("-3,14 %"));
    QCOMPARE(TexteCodesManquants({}, francais), QStringLiteral("0"));
    QCOMPARE(TexteCodesManquants({100}, francais), QStringLiteral("1 : 100"));
    QCOMPARE(TexteCodesManquants({1, 2, 3, 4, 5, 6, 7}, francais), QStringLiteral("7 : 1, 2, 3, 4, 5…"));
}

QTEST_APPLESS_MAIN(TestCaracteristiqueFigures)
#include "test_caracteristique_figures.moc"
