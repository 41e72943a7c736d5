#include "core/mesure/horaire_acquis.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <vector>

namespace {

using Duree = HoraireAcquis::Duree;
using std::chrono::milliseconds;

// A fraction of an interval, as a duration.
Duree Fraction(Duree intervalle, double fraction)
{
    return Duree(static_cast<Duree::rep>(static_cast<double>(intervalle.count()) * fraction));
}

double EnIntervalles(Duree duree, Duree intervalle)
{
    return static_cast<double>(duree.count()) / static_cast<double>(intervalle.count());
}

// How the platform treats the recorder, tick by tick (n from 1), in
// intervals: how late the tick comes after its timer expires, and how long
// the handler is held after taking its point, before it arms the next.
struct Deroulement {
    std::function<double(int)> retard;
    std::function<double(int)> blocage;
};

Deroulement DeroulementNomme(const QString &nom)
{
    const auto rien = [](int) { return 0.0; };
    if (nom == u"à l'heure")
        return {rien, rien};
    // The handler's own time: what a timer re-armed from each tick adds to
    // every interval.
    if (nom == u"traitement de 1 %")
        return {rien, [](int) { return 0.01; }};
    if (nom == u"toujours en retard de 0,3")
        return {[](int) { return 0.3; }, rien};
    if (nom == u"bloqué 0,8 au point 10")
        return {rien, [](int n) { return n == 10 ? 0.8 : 0.0; }};
    if (nom == u"bloqué 3,5 au point 10")
        return {rien, [](int n) { return n == 10 ? 3.5 : 0.0; }};
    auto hasard = std::make_shared<std::mt19937>(20240611);
    const auto auHasard = [hasard](double jusqua) {
        return std::uniform_real_distribution<double>(0, jusqua)(*hasard);
    };
    // Every seventh tick nearly an interval late, which puts the next due
    // time less than half an interval after it.
    if (nom == u"parfois très en retard")
        return {[auHasard](int n) { return n % 7 == 0 ? 0.9 : auHasard(0.2); }, rien};
    // A busy machine: every tick late by up to 0.45 of an interval, the
    // handler held up to 0.05 more.
    return {[auHasard](int) { return auHasard(0.45); }, [auHasard](int) { return auHasard(0.05); }};
}

// The times the points are taken, from a run driven as the window does: a
// timer armed for the schedule's wait to the next whole millisecond, whose
// tick takes the point. avantLePoint sees the time of each tick first.
std::vector<Duree> Prendre(HoraireAcquis &horaire, Duree intervalle, int points, const Deroulement &deroulement,
                           const std::function<void(Duree)> &avantLePoint = {})
{
    std::vector<Duree> instants;
    Duree maintenant{};
    for (int n = 1; n <= points; ++n) {
        maintenant += std::chrono::ceil<milliseconds>(horaire.AttenteAvantPoint(maintenant));
        maintenant += Fraction(intervalle, deroulement.retard(n));
        if (avantLePoint)
            avantLePoint(maintenant);
        instants.push_back(maintenant);
        horaire.PointPris(maintenant);
        maintenant += Fraction(intervalle, deroulement.blocage(n));
    }
    return instants;
}

} // namespace

class TestAcquisHoraire : public QObject {
    Q_OBJECT
private slots:
    void points_data();
    void points();
    void baseLaPlusRapide_sansRafale();
    void marques_data();
    void marques();
};

void TestAcquisHoraire::points_data()
{
    QTest::addColumn<int>("intervalleMs");
    QTest::addColumn<QString>("deroulement");
    // The worst |t(n) - n x interval|, in intervals, and how many points are
    // further than one interval from their due time.
    QTest::addColumn<double>("ecartMax");
    QTest::addColumn<int>("horsIntervalle");

    for (const int intervalleMs : {100, 500}) {
        const auto ligne = [intervalleMs](const char *nom) -> QTestData & {
            return QTest::addRow("%d ms, %s", intervalleMs, nom) << intervalleMs << QString::fromUtf8(nom);
        };
        ligne("à l'heure") << 0.0 << 0;
        ligne("traitement de 1 %") << 0.0 << 0;
        ligne("toujours en retard de 0,3") << 0.3 << 0;
        ligne("au hasard") << 0.5 << 0;
        ligne("parfois très en retard") << 0.9 << 0;
        ligne("bloqué 0,8 au point 10") << 0.0 << 0;
        // Point 11 comes 2.5 intervals late; the next are taken half an
        // interval apart until they are back on the schedule.
        ligne("bloqué 3,5 au point 10") << 2.5 << 3;
    }
    QTest::newRow("1 ms, à l'heure") << 1 << QStringLiteral("à l'heure") << 0.0 << 0;
}

void TestAcquisHoraire::points()
{
    QFETCH(int, intervalleMs);
    QFETCH(QString, deroulement);
    QFETCH(double, ecartMax);
    QFETCH(int, horsIntervalle);
    const Duree intervalle = milliseconds(intervalleMs);
    HoraireAcquis horaire;
    horaire.Commencer(intervalle, 0);
    const std::vector<Duree> instants = Prendre(horaire, intervalle, 500, DeroulementNomme(deroulement));

    QCOMPARE(horaire.PointsPris(), 500);
    double pire = 0;
    int loin = 0;
    double plusCourt = 1e9;
    for (std::size_t i = 0; i < instants.size(); ++i) {
        const auto du = intervalle * static_cast<int>(i + 1);
        const double ecart = std::abs(EnIntervalles(instants[i] - du, intervalle));
        pire = std::max(pire, ecart);
        loin += ecart > 1 ? 1 : 0;
        if (i > 0)
            plusCourt = std::min(plusCourt, EnIntervalles(instants[i] - instants[i - 1], intervalle));
    }
    // Within a millisecond's rounding of the timer.
    const double arrondi = 1.0 / intervalleMs;
    QVERIFY2(pire <= ecartMax + arrondi, qPrintable(QStringLiteral("worst %1 intervals").arg(pire)));
    QCOMPARE(loin, horsIntervalle);
    QVERIFY2(plusCourt >= 0.5, qPrintable(QStringLiteral("shortest gap %1 intervals").arg(plusCourt)));
    // No drift over a whole run.
    QVERIFY(std::abs(EnIntervalles(instants.back() - intervalle * 500, intervalle)) <= 1);
}

// At the fastest base a late tick cannot be made up within a millisecond
// timer's steps: the points fall behind the schedule, and still never come
// closer than half an interval.
void TestAcquisHoraire::baseLaPlusRapide_sansRafale()
{
    const Duree intervalle = milliseconds(1);
    HoraireAcquis horaire;
    horaire.Commencer(intervalle, 0);
    const std::vector<Duree> instants = Prendre(horaire, intervalle, 500, DeroulementNomme(QStringLiteral("au hasard")));
    for (std::size_t i = 1; i < instants.size(); ++i)
        QVERIFY2(instants[i] - instants[i - 1] >= intervalle / 2, qPrintable(QString::number(i)));
}

void TestAcquisHoraire::marques_data()
{
    QTest::addColumn<int>("intervalleMs");
    QTest::addColumn<int>("pointsParMarque");
    QTest::newRow("10 s") << 100 << 100;
    QTest::newRow("1 mn") << 500 << 120;
    QTest::newRow("1 s") << 1 << 0;
}

// Each graduation tick comes late, by up to a tenth of a period, on a run whose
// points come late too: where the schedule keeps the pace, mark g stands
// after g x pointsParMarque points whatever the curve has reached; at the
// fastest base it stands where the curve has got.
void TestAcquisHoraire::marques()
{
    QFETCH(int, intervalleMs);
    QFETCH(int, pointsParMarque);
    const Duree intervalle = milliseconds(intervalleMs);
    const Duree periode = intervalle * (pointsParMarque > 0 ? pointsParMarque : 100);
    std::mt19937 hasard(7);
    const auto graduation = [&](int marque) {
        return periode * marque + Fraction(periode, std::uniform_real_distribution<double>(0, 0.1)(hasard));
    };

    HoraireAcquis horaire;
    horaire.Commencer(intervalle, pointsParMarque);
    int marque = 1;
    Duree prochaine = graduation(marque);
    QList<int> avantMarques;
    QList<int> prisAuxMarques;
    Prendre(horaire, intervalle, 500, DeroulementNomme(QStringLiteral("au hasard")), [&](Duree maintenant) {
        for (; marque <= 4 && prochaine <= maintenant; prochaine = graduation(++marque)) {
            avantMarques << horaire.PointsAvantMarque(marque);
            prisAuxMarques << horaire.PointsPris();
        }
    });

    QCOMPARE(avantMarques.size(), 4);
    if (pointsParMarque == 0) {
        QCOMPARE(avantMarques, prisAuxMarques);
        return;
    }
    QCOMPARE(avantMarques, (QList<int>{pointsParMarque, 2 * pointsParMarque, 3 * pointsParMarque, 4 * pointsParMarque}));
    // The late graduation ticks found the curve elsewhere.
    QVERIFY(prisAuxMarques != avantMarques);
}

QTEST_APPLESS_MAIN(TestAcquisHoraire)
#include "test_acquis_horaire.moc"
