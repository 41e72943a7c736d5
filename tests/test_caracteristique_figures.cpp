#include "core/mesure/caracteristique.h"
#include "core/mesure/conversions.h"
#include "support/boucle_pannes.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <random>

namespace {

using Points = std::vector<PointCaracteristique>;
using Lecture = std::function<int(int code)>;

// A sweep whose every code reads the same value each time: the n-bit output
// is the reading's top n bits.
Points Balayer(int nbBits, const Lecture &lecture)
{
    Points points;
    for (int code = 0; code < 256; ++code) {
        const int lue = lecture(code);
        points.push_back({code, double(lue), double(lue >> (8 - nbBits))});
    }
    return points;
}

Points BalayerPanne(int nbBits, const PanneBoucle &panne)
{
    return Balayer(nbBits, [&](int code) { return panne.Lecture(code); });
}

QList<int> Liste(const std::vector<int> &codes)
{
    return QList<int>(codes.begin(), codes.end());
}

// The readings of a code as (8-bit reading, how many times) pairs.
using Lectures = std::vector<std::pair<int, int>>;
using LecturesParCode = std::map<int, Lectures>;

// A sweep of the given number of readings a code, every code reading itself
// each time but those given.
Points BalayerComptes(int nbBits, int lectures, const LecturesParCode &autres)
{
    Points points;
    for (int code = 0; code < 256; ++code) {
        MoyenneCode moyenne(code, nbBits);
        const auto autre = autres.find(code);
        const Lectures lues = autre == autres.end() ? Lectures{{code, lectures}} : autre->second;
        for (const auto &[lue, fois] : lues)
            for (int i = 0; i < fois; ++i)
                moyenne.Ajouter(lue);
        points.push_back(moyenne.Point());
    }
    return points;
}

// A figure the sweep cannot give is -1 in the tables.
constexpr double Aucune = -1;

double Ou(std::optional<double> figure)
{
    return figure.value_or(Aucune);
}

// Signed extremes as the tables give them: {smallest, largest}, or nothing.
QList<double> Liste(std::optional<ExtremesLsb> extremes)
{
    return extremes ? QList<double>{extremes->min, extremes->max} : QList<double>{};
}

bool Proches(const QList<double> &a, const QList<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-9)
            return false;
    return true;
}

QString Texte(const QList<double> &valeurs)
{
    QStringList textes;
    for (double v : valeurs)
        textes << QString::number(v, 'g', 12);
    return textes.join(QStringLiteral(" / "));
}

} // namespace

Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(Lectures)
Q_DECLARE_METATYPE(std::optional<ExtremesLsb>)

class TestCaracteristiqueFigures : public QObject {
    Q_OBJECT
private slots:
    void moyenne_data();
    void moyenne();
    void transition_data();
    void transition();
    void partAuMoins_data();
    void partAuMoins();
    void transitionDesComptes_data();
    void transitionDesComptes();
    void transitionIdeale();
    void boucleBruitee_data();
    void boucleBruitee();
    void echelleLsbEntiere_data();
    void echelleLsbEntiere();
    void figures_data();
    void figures();
    void ecartsParCode();
    void barresIdeales_data();
    void barresIdeales();
    void barresDesPannes();
    void texteExtremes_data();
    void texteExtremes();
    void pasDeBoucle_data();
    void pasDeBoucle();
    void textes();
};

// Each reading is masked before the mean: the mean n-bit code is not the
// code of the mean reading.
void TestCaracteristiqueFigures::moyenne_data()
{
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<QList<int>>("lectures");
    QTest::addColumn<double>("lecture");
    QTest::addColumn<double>("sortie");
    QTest::newRow("8 bits") << 8 << QList<int>{99, 101, 100, 102} << 100.5 << 100.5;
    // 15, 15, 17, 33 read 0, 0, 1, 2 at 4 bits; their mean, 20, would read 1.
    QTest::newRow("4 bits") << 4 << QList<int>{15, 15, 17, 33} << 20.0 << 0.75;
    QTest::newRow("1 bit") << 1 << QList<int>{127, 128, 255} << 170.0 << 2.0 / 3;
}

void TestCaracteristiqueFigures::moyenne()
{
    QFETCH(int, nbBits);
    QFETCH(QList<int>, lectures);
    QFETCH(double, lecture);
    QFETCH(double, sortie);
    MoyenneCode moyenne(42, nbBits);
    for (const int lue : lectures)
        moyenne.Ajouter(lue);
    QCOMPARE(moyenne.Nombre(), lectures.size());
    QCOMPARE(moyenne.Point().code, 42);
    QCOMPARE(moyenne.Point().lecture, lecture);
    QCOMPARE(moyenne.Point().sortie, sortie);
}

void TestCaracteristiqueFigures::transition_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("attendue");
    const Points ideal = BalayerPanne(8, {});
    QTest::newRow("ideale, code 1") << ideal << 1 << 0.5;
    QTest::newRow("ideale, code 200") << ideal << 200 << 199.5;
    // Reading 3 high: 0 already reads 3, 252 reads 255.
    const Points haut = BalayerPanne(8, {3, 1, -1});
    QTest::newRow("sous le debut") << haut << 3 << Aucune;
    QTest::newRow("premiere dedans") << haut << 4 << 0.5;
    const Points bas = BalayerPanne(8, {-3, 1, -1});
    QTest::newRow("jamais atteinte") << bas << 253 << Aucune;
    // A mean exactly at k - 1/2 counts as reaching k.
    QTest::newRow("au seuil") << Points{{0, 0, 0}, {1, 0.5, 0.5}, {2, 1, 1}} << 1 << 0.5;
    // Not monotonic: half-way between the last below and the first above.
    QTest::newRow("non monotone") << Points{{0, 0, 0}, {1, 2, 2}, {2, 0, 0}, {3, 2, 2}} << 1 << 1.5;
}

void TestCaracteristiqueFigures::transition()
{
    QFETCH(Points, points);
    QFETCH(int, k);
    QFETCH(double, attendue);
    QCOMPARE(Transition(points, k).value_or(Aucune), attendue);
}

// Each reading is counted by the output code it gives at that resolution:
// the part at or above k, for k from the first given.
void TestCaracteristiqueFigures::partAuMoins_data()
{
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<Lectures>("lectures");
    QTest::addColumn<int>("premierK");
    QTest::addColumn<QList<double>>("parts");
    // 15, 15, 17, 33 give 0, 0, 1, 2 at 4 bits; their mean, 20, would give 1.
    QTest::newRow("4 bits") << 4 << Lectures{{15, 2}, {17, 1}, {33, 1}} << 0 << QList<double>{1, 0.5, 0.25, 0};
    QTest::newRow("8 bits, 16 lectures") << 8 << Lectures{{101, 1}, {99, 3}, {100, 12}} << 98
                                         << QList<double>{1, 1, 13.0 / 16, 1.0 / 16, 0};
    QTest::newRow("1 bit") << 1 << Lectures{{255, 1}, {127, 1}, {128, 1}} << 0 << QList<double>{1, 2.0 / 3};
    QTest::newRow("1 lecture") << 8 << Lectures{{7, 1}} << 6 << QList<double>{1, 1, 0};
}

void TestCaracteristiqueFigures::partAuMoins()
{
    QFETCH(int, nbBits);
    QFETCH(Lectures, lectures);
    QFETCH(int, premierK);
    QFETCH(QList<double>, parts);
    MoyenneCode moyenne(42, nbBits);
    for (const auto &[lue, fois] : lectures)
        for (int i = 0; i < fois; ++i)
            moyenne.Ajouter(lue);
    const PointCaracteristique point = moyenne.Point();
    for (int i = 0; i < parts.size(); ++i)
        QCOMPARE(PartAuMoins(point, premierK + i), parts[i]);
}

// Transitions from the readings' counts, at the top, the middle and the
// bottom resolution. With one reading a code, half-way between two codes;
// with 16, where half of the readings reach k, linearly between two codes.
void TestCaracteristiqueFigures::transitionDesComptes_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("attendue");
    QTest::newRow("8 bits, 1 lecture") << BalayerComptes(8, 1, {}) << 100 << 99.5;
    QTest::newRow("4 bits, 1 lecture") << BalayerComptes(4, 1, {}) << 3 << 47.5;
    QTest::newRow("1 bit, 1 lecture") << BalayerComptes(1, 1, {}) << 1 << 127.5;
    QTest::newRow("8 bits, 16 lectures, sans bruit") << BalayerComptes(8, 16, {}) << 100 << 99.5;
    // 4/16 of 99's readings reach 100, 14/16 of 100's: 99 + (1/2 - 1/4) / (7/8 - 1/4).
    const Points huit = BalayerComptes(8, 16, {{99, {{99, 12}, {100, 4}}}, {100, {{99, 2}, {100, 14}}}});
    QTest::newRow("8 bits, 16 lectures") << huit << 100 << 99.4;
    QTest::newRow("8 bits, 16 lectures, suivante") << huit << 101 << 100.5;
    QTest::newRow("8 bits, 16 lectures, precedente") << huit << 99 << 98.5;
    // Exactly half of 99's readings reach 100: the transition is at 99.
    QTest::newRow("8 bits, moitie pile") << BalayerComptes(8, 16, {{99, {{99, 8}, {100, 8}}}}) << 100 << 99.0;
    // 47 reads 47 (output 2) or 48 (output 3): 6/16 and 13/16 reach 3.
    QTest::newRow("4 bits, 16 lectures")
        << BalayerComptes(4, 16, {{47, {{47, 10}, {48, 6}}}, {48, {{47, 3}, {48, 13}}}}) << 3 << 47 + 2.0 / 7;
    // 7/16 and 15/16 of the readings reach 128, the one transition.
    QTest::newRow("1 bit, 16 lectures")
        << BalayerComptes(1, 16, {{127, {{127, 9}, {128, 7}}}, {128, {{127, 1}, {128, 15}}}}) << 1 << 127.125;
    // Noise may take the part back under one half: between the first code at
    // or above it (100, 10/16) and the last under it (101, 7/16).
    QTest::newRow("lectures qui redescendent")
        << BalayerComptes(8, 16, {{99, {{99, 10}, {100, 6}}}, {100, {{99, 6}, {100, 10}}}, {101, {{99, 9}, {100, 7}}}})
        << 100 << 101 - 1.0 / 3;
    const Points bords = BalayerComptes(8, 16, {{0, {{0, 7}, {1, 9}}}, {255, {{254, 9}, {255, 7}}}});
    QTest::newRow("sous le debut, 16 lectures") << bords << 1 << Aucune;
    QTest::newRow("jamais atteinte, 16 lectures") << bords << 255 << Aucune;
}

void TestCaracteristiqueFigures::transitionDesComptes()
{
    QFETCH(Points, points);
    QFETCH(int, k);
    QFETCH(double, attendue);
    QCOMPARE(Transition(points, k).value_or(Aucune), attendue);
}

void TestCaracteristiqueFigures::transitionIdeale()
{
    QCOMPARE(TransitionIdeale(1, 1), 0.5);
    QCOMPARE(TransitionIdeale(200, 1), 199.5);
    QCOMPARE(TransitionIdeale(3, 16), 47.5);
    QCOMPARE(TransitionIdeale(7, 32), 223.5);
    QCOMPARE(TransitionIdeale(1, 128), 127.5);
}

// A loop whose gain and offset are fractions of a code, under Gaussian noise
// of 0.5 LSB rms, 16 readings a code: each reading is round(g x code + o +
// noise), clipped to 0..255. Its transitions are where g x code + o crosses
// k - 1/2, at (k - 1/2 - o) / g: its offset is 1/2 - (1/2 - o) / g LSB and
// its gain error (g - 1) x 100 %. A sweep places each transition from the
// 32 readings of two codes, which leaves it about 0.12 LSB rms astray, so
// the offset and the gain of one sweep wander that much: every sweep must
// miss no code, and over many sweeps from a fixed seed the figures must
// average within 0.1 LSB and 0.05 % of the truth. (With 0.997 and +0.3 the
// transition to 255 falls 0.04 code before the sweep's end: half the sweeps
// miss it, those that see it see it early, and the mean gain is 0.06 % off.)
void TestCaracteristiqueFigures::boucleBruitee_data()
{
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("decalage");
    QTest::newRow("gain=1.003, decalage=0.3") << 1.003 << 0.3;
    QTest::newRow("gain=0.997, decalage=-0.3") << 0.997 << -0.3;
    QTest::newRow("gain=0.997") << 0.997 << 0.0;
}

void TestCaracteristiqueFigures::boucleBruitee()
{
    QFETCH(double, gain);
    QFETCH(double, decalage);
    constexpr int Balayages = 256;
    constexpr int Moyennees = 16;
    std::mt19937 generateur(1241);
    std::normal_distribution<double> bruit(0, 0.5);
    double sommeDecalages = 0, sommeGains = 0;
    for (int balayage = 0; balayage < Balayages; ++balayage) {
        Points points;
        for (int code = 0; code < 256; ++code) {
            MoyenneCode moyenne(code, 8);
            for (int i = 0; i < Moyennees; ++i) {
                const long lue = std::lround(gain * code + decalage + bruit(generateur));
                moyenne.Ajouter(static_cast<int>(std::clamp(lue, 0L, 255L)));
            }
            points.push_back(moyenne.Point());
        }
        const auto figures = Figures(points, 8);
        QVERIFY(figures && figures->decalageLsb && figures->erreurGainPourcent);
        const QString manquants = TexteCodesManquants(figures->codesManquants);
        QVERIFY2(figures->codesManquants.empty(),
                 qPrintable(QStringLiteral("sweep %1: %2").arg(balayage).arg(manquants)));
        sommeDecalages += *figures->decalageLsb;
        sommeGains += *figures->erreurGainPourcent;
    }
    const double decalageVrai = 0.5 - (0.5 - decalage) / gain;
    const double gainVrai = (gain - 1) * 100;
    const double decalageMoyen = sommeDecalages / Balayages, gainMoyen = sommeGains / Balayages;
    QVERIFY2(std::fabs(decalageMoyen - decalageVrai) <= 0.1,
             qPrintable(QStringLiteral("offset %1 LSB, truth %2").arg(decalageMoyen).arg(decalageVrai)));
    QVERIFY2(std::fabs(gainMoyen - gainVrai) <= 0.05,
             qPrintable(QStringLiteral("gain error %1 %, truth %2").arg(gainMoyen).arg(gainVrai)));
}

void TestCaracteristiqueFigures::echelleLsbEntiere_data()
{
    QTest::addColumn<double>("plusGrand");
    QTest::addColumn<double>("echelle");
    QTest::newRow("aucun ecart") << 0.0 << 1.0;
    QTest::newRow("sous 1") << 0.99 << 1.0;
    // A deviation of a whole LSB does not touch the frame.
    QTest::newRow("1 pile") << 1.0 << 2.0;
    QTest::newRow("1,5") << 1.5 << 2.0;
    QTest::newRow("11") << 11.0 << 12.0;
    QTest::newRow("negatif") << -2.5 << 3.0;
}

void TestCaracteristiqueFigures::echelleLsbEntiere()
{
    QFETCH(double, plusGrand);
    QFETCH(double, echelle);
    QCOMPARE(EchelleLsbEntiere(plusGrand), echelle);
}

// The figures worked out by hand from the loop's model, the transitions'
// definition and the end-point line; DNL and INL as signed extremes.
void TestCaracteristiqueFigures::figures_data()
{
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<PanneBoucle>("panne");
    QTest::addColumn<double>("decalage");
    QTest::addColumn<double>("gain");
    QTest::addColumn<QList<double>>("nld");
    QTest::addColumn<QList<double>>("nli");
    QTest::addColumn<QList<int>>("manquants");

    const QList<double> zeros{0.0, 0.0};
    QTest::newRow("ideale 8 bits") << 8 << PanneBoucle{} << 0.0 << 0.0 << zeros << zeros << QList<int>{};
    QTest::newRow("ideale 3 bits") << 3 << PanneBoucle{} << 0.0 << 0.0 << zeros << zeros << QList<int>{};
    // One transition only: the offset, nothing else.
    QTest::newRow("ideale 1 bit") << 1 << PanneBoucle{} << 0.0 << Aucune << QList<double>{} << QList<double>{}
                                  << QList<int>{};
    // T(4) = 0.5 where 3.5 is ideal; T(255) = 251.5: the slope is 1.
    QTest::newRow("decalage=3") << 8 << PanneBoucle{3, 1, -1} << 3.0 << 0.0 << zeros << zeros << QList<int>{};
    QTest::newRow("decalage=-3") << 8 << PanneBoucle{-3, 1, -1} << -3.0 << 0.0 << zeros << zeros << QList<int>{};
    // T(1) = 16.5 where 15.5 is ideal: 1/16 LSB at 4 bits.
    QTest::newRow("decalage=-1 a 4 bits")
        << 4 << PanneBoucle{-1, 1, -1} << -0.0625 << 0.0 << zeros << zeros << QList<int>{};
    // T(1) = 0.5, T(247) = 254.5: 246 / 254 - 1. Where 0.97 c crosses a
    // half, two codes read one value (DNL +1), no code is skipped (none
    // below 0); the INL is lowest at T(243) = 249.5, against 0.5 + 242 x
    // 254 / 246 on the line: -107/123, and highest at +59/123.
    QTest::newRow("gain=0.97") << 8 << PanneBoucle{0, 0.97, -1} << 0.0 << 100.0 * (246.0 / 254 - 1)
                               << QList<double>{0.0, 1.0} << QList<double>{-107.0 / 123, 59.0 / 123}
                               << QList<int>{};
    // T(1) = 0.5, T(255) = 247.5: 254 / 247 - 1; round(1.03 c) skips 17,
    // 51, 86, 120, 154, 189 and 223 (DNL -1) and reads no code twice. INL
    // at T(224) = 216.5 against 0.5 + 223 x 247 / 254: -217/254; highest
    // +56/127.
    QTest::newRow("gain=1.03") << 8 << PanneBoucle{0, 1.03, -1} << 0.0 << 100.0 * (254.0 / 247 - 1)
                               << QList<double>{-1.0, 0.0} << QList<double>{-217.0 / 254, 56.0 / 127}
                               << QList<int>{17, 51, 86, 120, 154, 189, 223};
    // round(1.1 c) skips 5 (4.4 -> 4, 5.5 -> 6), then one code every 11:
    // no code is read twice, so no DNL above 0. T(255) = 231.5; INL at
    // T(248) = 224.5 against 0.5 + 247 x 231 / 254: -161/254; highest
    // +46/127.
    QList<int> sautes;
    for (int code = 5; code < 255; code += 11)
        sautes << code;
    QTest::newRow("gain=1.1") << 8 << PanneBoucle{0, 1.1, -1} << 0.0 << 100.0 * (254.0 / 231 - 1)
                              << QList<double>{-1.0, 0.0} << QList<double>{-161.0 / 254, 46.0 / 127} << sautes;
    // 128 reads 127: T(128) = T(129) = 128.5, T(127) = 126.5: step 127 is
    // two codes wide, step 128 none; T(128) one code late.
    QTest::newRow("manquant=128") << 8 << PanneBoucle{0, 1, 128} << 0.0 << 0.0 << QList<double>{-1.0, 1.0}
                                  << QList<double>{0.0, 1.0} << QList<int>{128};
    // At 4 bits, 32 reading 31 only moves T(2) one DAC code: 17/16 - 1
    // then 15/16 - 1.
    QTest::newRow("manquant=32 a 4 bits") << 4 << PanneBoucle{0, 1, 32} << 0.0 << 0.0
                                          << QList<double>{-0.0625, 0.0625} << QList<double>{0.0, 0.0625}
                                          << QList<int>{};
}

void TestCaracteristiqueFigures::figures()
{
    QFETCH(int, nbBits);
    QFETCH(PanneBoucle, panne);
    QFETCH(double, decalage);
    QFETCH(double, gain);
    QFETCH(QList<double>, nld);
    QFETCH(QList<double>, nli);
    QFETCH(QList<int>, manquants);
    const auto figures = Figures(BalayerPanne(nbBits, panne), nbBits);
    QVERIFY(figures);
    QCOMPARE(figures->pasCodes, 1 << (8 - nbBits));
    QCOMPARE(figures->quantumVolts, float((1 << (8 - nbBits)) * 5.0 / 255));
    QCOMPARE(Ou(figures->decalageLsb), decalage);
    QVERIFY2(std::fabs(Ou(figures->erreurGainPourcent) - gain) < 1e-9,
             qPrintable(QString::number(Ou(figures->erreurGainPourcent))));
    QVERIFY2(Proches(Liste(figures->nldLsb), nld), qPrintable(Texte(Liste(figures->nldLsb))));
    QVERIFY2(Proches(Liste(figures->nliLsb), nli), qPrintable(Texte(Liste(figures->nliLsb))));
    QCOMPARE(Liste(figures->codesManquants), manquants);
}

// The deviations a datasheet plots, code by code, with their signs: a code
// read by two DAC codes is +1, a missing one -1.
void TestCaracteristiqueFigures::ecartsParCode()
{
    const auto figures = Figures(BalayerPanne(8, {0, 1, 128}), 8);
    QVERIFY(figures);
    QCOMPARE(figures->nld.size(), std::size_t(254));
    QCOMPARE(figures->nld.front().code, 1);
    for (const EcartCode &e : figures->nld)
        QCOMPARE(e.lsb, e.code == 127 ? 1.0 : e.code == 128 ? -1.0 : 0.0);
    QCOMPARE(figures->nli.size(), std::size_t(255));
    for (const EcartCode &e : figures->nli)
        QCOMPARE(e.lsb, e.code == 128 ? 1.0 : 0.0);
}

// An ideal loop draws no DNL bar at any resolution, whatever the readings
// averaged: the graph shows what the box reads, 0,00.
void TestCaracteristiqueFigures::barresIdeales_data()
{
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<int>("lectures");
    for (int nbBits = 1; nbBits <= 8; ++nbBits)
        for (int lectures : {1, 4})
            QTest::addRow("%d bits, %d lectures", nbBits, lectures) << nbBits << lectures;
}

void TestCaracteristiqueFigures::barresIdeales()
{
    QFETCH(int, nbBits);
    QFETCH(int, lectures);
    const auto figures = Figures(BalayerComptes(nbBits, lectures, {}), nbBits);
    QVERIFY(figures);
    QCOMPARE(figures->nld.size(), std::size_t(std::max(0, (1 << nbBits) - 2)));
    QVERIFY(BarresNld(*figures).empty());
}

// A faulty loop's bars: those codes whose DNL the box would not show as
// 0,00, each at its value to the hundredth.
void TestCaracteristiqueFigures::barresDesPannes()
{
    const auto manquant = Figures(BalayerPanne(8, {0, 1, 128}), 8);
    QVERIFY(manquant);
    const std::vector<EcartCode> barres = BarresNld(*manquant);
    QCOMPARE(barres.size(), std::size_t(2));
    QCOMPARE(barres[0].code, 127);
    QCOMPARE(barres[0].lsb, 1.0);
    QCOMPARE(barres[1].code, 128);
    QCOMPARE(barres[1].lsb, -1.0);

    const auto quatreBits = Figures(BalayerPanne(4, {0, 1, 32}), 4);
    QVERIFY(quatreBits);
    const std::vector<EcartCode> petites = BarresNld(*quatreBits);
    QCOMPARE(petites.size(), std::size_t(2));
    QCOMPARE(petites[0].lsb, 0.06);
    QCOMPARE(petites[1].lsb, -0.06);
}

void TestCaracteristiqueFigures::texteExtremes_data()
{
    QTest::addColumn<std::optional<ExtremesLsb>>("extremes");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("texte");
    const QLocale francais(QLocale::French, QLocale::France);
    QTest::newRow("datasheet") << std::optional(ExtremesLsb{-1, 0.3125}) << francais << "-1,00 / +0,31 LSB";
    QTest::newRow("C locale") << std::optional(ExtremesLsb{-1, 0.3125}) << QLocale::c() << "-1.00 / +0.31 LSB";
    QTest::newRow("ideal: no sign") << std::optional(ExtremesLsb{}) << francais << "0,00 / 0,00 LSB";
    QTest::newRow("rounds to zero: no sign")
        << std::optional(ExtremesLsb{-0.004, 0.004}) << francais << "0,00 / 0,00 LSB";
    QTest::newRow("both above") << std::optional(ExtremesLsb{0.0625, 1.984}) << francais << "+0,06 / +1,98 LSB";
    QTest::newRow("both below") << std::optional(ExtremesLsb{-2.5, -0.125}) << francais << "-2,50 / -0,13 LSB";
    QTest::newRow("none") << std::optional<ExtremesLsb>() << francais << "–";
}

void TestCaracteristiqueFigures::texteExtremes()
{
    QFETCH(std::optional<ExtremesLsb>, extremes);
    QFETCH(QLocale, locale);
    QFETCH(QString, texte);
    QCOMPARE(TexteExtremesLsb(extremes, locale), texte);
}

void TestCaracteristiqueFigures::pasDeBoucle_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<bool>("reliee");
    QTest::newRow("boucle") << Balayer(8, [](int c) { return c; }) << true;
    QTest::newRow("boucle a 1 bit") << Balayer(1, [](int c) { return c; }) << true;
    QTest::newRow("entree fixe") << Balayer(8, [](int) { return 77; }) << false;
    QTest::newRow("entree a zero") << Balayer(8, [](int) { return 0; }) << false;
    // A square wave that ignores the codes: correlation near 0.
    QTest::newRow("signal sans rapport") << Balayer(8, [](int c) { return (c / 3) % 2 ? 255 : 0; }) << false;
    // Half the range, then stuck: correlation about 0.87.
    QTest::newRow("bloquee a mi-course") << Balayer(8, [](int c) { return std::min(c, 64); }) << false;
    QTest::newRow("bruitee mais suivie")
        << Balayer(8, [](int c) { return std::clamp(c + (c % 2 ? 6 : -6), 0, 255); }) << true;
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
    FiguresCaracteristique quatre;
    quatre.quantumVolts = float(16 * 5.0 / 255);
    quatre.pasCodes = 16;
    QCOMPARE(TexteQuantum(quatre, francais), QStringLiteral("0,314 V (16 codes)"));
    QCOMPARE(TexteQuantum(quatre, c), QStringLiteral("0.314 V (16 codes)"));
    FiguresCaracteristique huit;
    huit.quantumVolts = float(5.0 / 255);
    QCOMPARE(TexteQuantum(huit, francais), QStringLiteral("0,020 V (1 code)"));
    QCOMPARE(TexteLsb(1.984, francais), QStringLiteral("1,98 LSB"));
    QCOMPARE(TexteLsb(-0.0625, francais), QStringLiteral("-0,06 LSB"));
    QCOMPARE(TexteLsb(-0.001, francais), QStringLiteral("0,00 LSB"));
    QCOMPARE(TexteLsb(std::nullopt, francais), QStringLiteral("–"));
    QCOMPARE(TextePourcent(-3.137, francais), QStringLiteral("-3,14 %"));
    QCOMPARE(TextePourcent(std::nullopt, francais), QStringLiteral("–"));
    QCOMPARE(TexteCodesManquants({}, francais), QStringLiteral("0"));
    QCOMPARE(TexteCodesManquants({100}, francais), QStringLiteral("1 : 100"));
    QCOMPARE(TexteCodesManquants({1, 2, 3, 4, 5, 6, 7}, francais), QStringLiteral("7 : 1, 2, 3, 4, 5…"));
}

QTEST_APPLESS_MAIN(TestCaracteristiqueFigures)
#include "test_caracteristique_figures.moc"
