// The pace of a display that follows the box, on a clock the test drives:
// drawn at most once a period, never later than a period after a reading
// (a period is under a 60 Hz frame), always ending on the latest reading.
#include "core/dialogues/rythme_affichage.h"

#include <QTest>

#include <vector>

using namespace std::chrono_literals;
using Duree = RythmeAffichage::Duree;

namespace {

// Reading n of a test carries the value n, so that a drawing tells which
// reading it shows.
struct Dessin {
    Duree instant;
    int lecture;
};

// Readings taken in one go (one turn of the event loop) share an instant: a
// drawing due at that instant runs after them, as a timer runs after the
// handler that armed it.
std::vector<Dessin> Jouer(const std::vector<Duree> &lectures)
{
    RythmeAffichage rythme(PeriodeAffichage);
    const RythmeAffichage::Instant origine{};
    std::optional<Duree> echeance;
    std::vector<Dessin> dessins;
    int derniere = -1;
    const auto dessinerAvant = [&](Duree instant) {
        if (echeance && *echeance < instant) {
            rythme.Dessine(origine + *echeance);
            dessins.push_back({*echeance, derniere});
            echeance.reset();
        }
    };
    for (const Duree instant : lectures) {
        dessinerAvant(instant);
        ++derniere;
        if (const auto quand = rythme.ValeurRecue(origine + instant))
            echeance = *quand - origine;
    }
    dessinerAvant(Duree::max());
    return dessins;
}

std::vector<Duree> AuRythme(Duree debut, Duree pas, int nombre)
{
    std::vector<Duree> instants;
    for (int n = 0; n < nombre; ++n)
        instants.push_back(debut + n * pas);
    return instants;
}

std::vector<Duree> Concatener(std::vector<Duree> a, const std::vector<Duree> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 10 bits at 9600 baud.
constexpr Duree TempsOctet = Duree(10s) / 9600;

} // namespace

Q_DECLARE_METATYPE(Duree)
Q_DECLARE_METATYPE(std::vector<Duree>)

class TestRythmeAffichage : public QObject {
    Q_OBJECT
private slots:
    void regles_data();
    void regles();
    void lectureApresUnDessin_data();
    void lectureApresUnDessin();
};

void TestRythmeAffichage::regles_data()
{
    QTest::addColumn<std::vector<Duree>>("lectures");
    QTest::addColumn<int>("dessinsMin");
    QTest::addColumn<int>("dessinsMax");
    QTest::newRow("one reading") << std::vector<Duree>{3s} << 1 << 1;
    QTest::newRow("a burst taken in one go") << std::vector<Duree>(100, 3s) << 1 << 1;
    QTest::newRow("two bursts 5 ms apart") << Concatener(std::vector<Duree>(20, 1s), std::vector<Duree>(20, 1s + 5ms))
                                            << 2 << 2;
    // Once a period, and once more for the readings after the last.
    QTest::newRow("960 a second for 2 s") << AuRythme(1s, TempsOctet, 1920) << 2000 / 16 << 2000 / 15 + 2;
    // A USB bridge hands readings over in lots, every 16 ms for an FTDI chip.
    std::vector<Duree> lots;
    for (int lot = 0; lot < 60; ++lot)
        lots = Concatener(lots, std::vector<Duree>(16, lot * 16ms));
    QTest::newRow("lots of 16 every 16 ms") << lots << 30 << 60;
    QTest::newRow("slower than the period") << AuRythme(0s, 40ms, 50) << 50 << 50;
    // Every 15 ms into each run of 103 ms, and once for its end.
    QTest::newRow("a pause in a stream")
        << Concatener(AuRythme(0s, TempsOctet, 100), AuRythme(2s, TempsOctet, 100)) << 16 << 16;
}

// Every reading is shown within a period, by a drawing of it or of a later
// one; drawings are a period apart at least; the last reading is the one left
// on screen.
void TestRythmeAffichage::regles()
{
    QFETCH(std::vector<Duree>, lectures);
    QFETCH(int, dessinsMin);
    QFETCH(int, dessinsMax);
    const std::vector<Dessin> dessins = Jouer(lectures);

    QVERIFY2(static_cast<int>(dessins.size()) >= dessinsMin && static_cast<int>(dessins.size()) <= dessinsMax,
             qPrintable(QString::number(dessins.size())));
    for (std::size_t d = 1; d < dessins.size(); ++d)
        QVERIFY2(dessins[d].instant - dessins[d - 1].instant >= PeriodeAffichage, qPrintable(QString::number(d)));
    std::size_t d = 0;
    for (std::size_t n = 0; n < lectures.size(); ++n) {
        while (d < dessins.size() && dessins[d].lecture < static_cast<int>(n))
            ++d;
        QVERIFY2(d < dessins.size(), qPrintable(QStringLiteral("reading %1 never shown").arg(n)));
        QVERIFY2(dessins[d].instant >= lectures[n] && dessins[d].instant <= lectures[n] + PeriodeAffichage,
                 qPrintable(QStringLiteral("reading %1 shown %2 ns after it came")
                                .arg(n)
                                .arg((dessins[d].instant - lectures[n]).count())));
    }
    QCOMPARE(dessins.back().lecture, static_cast<int>(lectures.size()) - 1);
}

void TestRythmeAffichage::lectureApresUnDessin_data()
{
    QTest::addColumn<Duree>("ecart");
    QTest::addColumn<Duree>("dessinApres");
    QTest::newRow("at once") << Duree(0) << Duree(PeriodeAffichage);
    QTest::newRow("0.1 ms later") << Duree(100us) << Duree(PeriodeAffichage);
    QTest::newRow("5 ms later") << Duree(5ms) << Duree(PeriodeAffichage);
    QTest::newRow("a period later") << Duree(PeriodeAffichage) << Duree(PeriodeAffichage);
    QTest::newRow("100 ms later") << Duree(100ms) << Duree(100ms);
}

// The first reading is drawn at once; the next one waits until a period has
// passed since, and no longer.
void TestRythmeAffichage::lectureApresUnDessin()
{
    QFETCH(Duree, ecart);
    QFETCH(Duree, dessinApres);
    RythmeAffichage rythme(PeriodeAffichage);
    const RythmeAffichage::Instant t0 = RythmeAffichage::Instant{} + 10s;
    QCOMPARE(rythme.ValeurRecue(t0), std::optional(t0));
    QVERIFY(rythme.DessinDu());
    rythme.Dessine(t0);
    QVERIFY(!rythme.DessinDu());

    QCOMPARE(rythme.ValeurRecue(t0 + ecart), std::optional(t0 + dessinApres));
    // Due already: the drawing shows this one as well.
    QCOMPARE(rythme.ValeurRecue(t0 + ecart + 1ms), std::nullopt);
}

QTEST_GUILESS_MAIN(TestRythmeAffichage)
#include "test_rythme_affichage.moc"
