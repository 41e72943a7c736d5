// The box's firmware as built, run in the AVR emulator in simulated time:
// what its pins, its converter and its line do.

#include "puce_avr.h"

#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

// One DAC write reported by the chip: the value, the cycle of the write, and the cycle of the last
// port B write at that moment. The tests expect the two cycles to differ by exactly 1.
struct EcritureCna {
    std::uint8_t valeur;
    std::uint64_t cycle;
    std::uint64_t cyclePortB;
};

// One image on the emulated chip, with everything it did noted.
class Banc {
public:
    // Loads the image, keeping any error text, then hooks the three chip callbacks so that every
    // DAC write, emitted byte and received frame end is appended to its list. Each callback
    // captures this, so the Banc must stay where it was built while the chip runs.
    explicit Banc(const QString &image)
    {
        m_erreur = m_puce.Charger(image);
        m_puce.CnaEcrit = [this](std::uint8_t valeur, std::uint64_t cycle) {
            // The port B cycle is read when the DAC write is reported, which pairs each write with
            // the port B write just before it.
            m_cna.push_back({valeur, cycle, m_puce.CycleDernierPortB()});
        };
        m_puce.OctetEmis = [this](std::uint8_t octet, std::uint64_t cycle) {
            m_emis.push_back({octet, cycle});
        };
        m_puce.TrameRecue = [this](std::uint64_t cycle) { m_finsDeTrame.push_back(cycle); };
    }

    QString Erreur() const { return m_erreur; }
    PuceAvr &Puce() { return m_puce; }
    const std::vector<EcritureCna> &Cna() const { return m_cna; }
    const std::vector<std::pair<std::uint8_t, std::uint64_t>> &Emis() const { return m_emis; }
    const std::vector<std::uint64_t> &FinsDeTrame() const { return m_finsDeTrame; }

    // Seconds become cycles by truncation: 0.01 s at 16 MHz is 160000 cycles. The result is
    // whatever Avancer reports.
    bool AvancerSecondes(double secondes)
    {
        return m_puce.Avancer(static_cast<std::uint64_t>(secondes * m_puce.Frequence()));
    }

    // Readings whose frame started within [debut, fin) seconds.
    int Lectures(double debut, double fin) const
    {
        const double f = m_puce.Frequence();
        return static_cast<int>(std::count_if(m_emis.cbegin(), m_emis.cend(), [&](const auto &e) {
            // Both bounds are compared in cycles as doubles: at 16 MHz, a start of 1.0 s means
            // cycle 16000000, counted, and an end of 3.0 s means cycle 48000000, not counted.
            return e.second >= debut * f && e.second < fin * f;
        }));
    }

    double TramesParSeconde() const
    {
        // Frames per second in simulated time: the clock frequency divided by the cycles the
        // emulator counts for one frame.
        return static_cast<double>(m_puce.Frequence()) / static_cast<double>(m_puce.CyclesParTrame());
    }

private:
    PuceAvr m_puce;
    QString m_erreur;
    std::vector<EcritureCna> m_cna;
    std::vector<std::pair<std::uint8_t, std::uint64_t>> m_emis;
    std::vector<std::uint64_t> m_finsDeTrame;
};

// The line never idles between readings but for the few cycles the loop
// takes to see the transmitter free: well under half a percent.
constexpr double ToleranceDebit = 0.005;

// Declares the two columns that LignesImages fills; both must be called, in this order, from each
// _data slot.
void AjouterImages()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<quint32>("frequence");
}

void LignesImages()
{
    // Each row takes its image path from an environment variable and pairs it with the clock the
    // image should report.
    QTest::newRow("16 MHz") << qEnvironmentVariable("MIVOR_MICROLOGICIEL_16MHZ") << quint32(16'000'000);
    QTest::newRow("11.0592 MHz") << qEnvironmentVariable("MIVOR_MICROLOGICIEL_11MHZ")
                                 << quint32(11'059'200);
}

QString Hex(std::uint8_t octet)
{
    // Pads to two lowercase hex digits, so 10 becomes 0x0a.
    return QStringLiteral("0x%1").arg(octet, 2, 16, QLatin1Char('0'));
}

} // namespace

class TestMicrologiciel : public QObject {
    Q_OBJECT

private slots:
    void imageEtHorloge_data() { AjouterImages(); LignesImages(); }
    void imageEtHorloge()
    {
        QFETCH(QString, image);
        QFETCH(quint32, frequence);
        Banc banc(image);
        // The load error, if any, is shown as the failure message.
        QVERIFY2(banc.Erreur().isEmpty(), qPrintable(banc.Erreur()));
        QCOMPARE(banc.Puce().Frequence(), frequence);
    }

    // The DAC leaves its floating inputs for 0 within the first few cycles,
    // and stays there until a byte comes.
    void brochesAZeroDesLeReset_data() { AjouterImages(); LignesImages(); }
    void brochesAZeroDesLeReset()
    {
        QFETCH(QString, image);
        Banc banc(image);
        QVERIFY(banc.Erreur().isEmpty());
        // Before the first cycle no DAC pin is an output; after 16 cycles all eight are.
        QCOMPARE(banc.Puce().BrochesCnaEnSortie(), 0);
        QVERIFY(banc.Puce().Avancer(16));
        QCOMPARE(banc.Puce().BrochesCnaEnSortie(), 0xFF);
        QCOMPARE(banc.Puce().ValeurCna(), 0);
        QVERIFY(banc.AvancerSecondes(0.2));
        QCOMPARE(banc.Puce().BrochesCnaEnSortie(), 0xFF);
        // After 0.2 s there is still a single DAC write, the 0 from start-up: nothing else is
        // written while no byte comes.
        QCOMPARE(banc.Cna().size(), std::size_t(1));
        QCOMPARE(banc.Cna().front().valeur, 0);
        QCOMPARE(banc.Puce().Demarrages(), 1);
        QVERIFY(banc.Cna().front().cycle < 16);
        QCOMPARE(banc.Cna().front().cycle - banc.Cna().front().cyclePortB, std::uint64_t(1));
    }

    // Each byte on the pins, alone, in one step: port D follows port B at
    // the very next cycle.
    void octetsVersBroches_data() { AjouterImages(); LignesImages(); }
    void octetsVersBroches()
    {
        QFETCH(QString, image);
        Banc banc(image);
        QVERIFY(banc.Erreur().isEmpty());
        // Lets start-up finish, so its write of 0 is already counted before the first byte.
        QVERIFY(banc.AvancerSecondes(0.01));
        const std::vector<std::uint8_t> table{0x00, 0x01, 0x55, 0xAA, 0x80, 0xFF, 0x7F, 0x40,
                                              0x3F, 0xC0, 0x02, 0xFE, 0xFF, 0x00, 0x00, 0x99};
        for (const std::uint8_t octet : table) {
            const std::size_t avant = banc.Cna().size();
            banc.Puce().Envoyer(octet);
            // Two frame times leave room for the byte's frame to arrive and for the loop to apply
            // it.
            QVERIFY(banc.Puce().Avancer(2 * banc.Puce().CyclesParTrame()));
            // The table repeats 0xFF and 0x00, so a byte equal to the value already on the pins
            // must still give one new write.
            QCOMPARE(banc.Cna().size(), avant + 1);
            const EcritureCna &ecriture = banc.Cna().back();
            QVERIFY2(ecriture.valeur == octet, qPrintable(Hex(ecriture.valeur) + QStringLiteral(" for ") + Hex(octet)));
            QCOMPARE(banc.Puce().ValeurCna(), octet);
            QCOMPARE(ecriture.cycle - ecriture.cyclePortB, std::uint64_t(1));
        }
    }

    // Within one pass of the loop of the frame's end: a few dozen cycles.
    void delaiApresLaTrame_data() { AjouterImages(); LignesImages(); }
    void delaiApresLaTrame()
    {
        QFETCH(QString, image);
        Banc banc(image);
        QVERIFY(banc.Erreur().isEmpty());
        QVERIFY(banc.AvancerSecondes(0.01));
        // 200 bytes are queued at once; i * 37 wraps, so i = 7 sends 259 mod 256 = 3.
        for (int i = 0; i < 200; ++i)
            banc.Puce().Envoyer(static_cast<std::uint8_t>(i * 37));
        QVERIFY(banc.AvancerSecondes(0.3));
        QCOMPARE(banc.FinsDeTrame().size(), std::size_t(200));
        // 201 writes: the first is the start-up 0, so write i + 1 belongs to frame end i.
        QCOMPARE(banc.Cna().size(), std::size_t(201));
        std::uint64_t pire = 0;
        for (std::size_t i = 0; i < 200; ++i) {
            const EcritureCna &ecriture = banc.Cna()[i + 1];
            QVERIFY(ecriture.cycle > banc.FinsDeTrame()[i]);
            pire = std::max(pire, ecriture.cycle - banc.FinsDeTrame()[i]);
        }
        // The worst gap over all 200 frames, in cycles, is shown if it exceeds 48.
        QVERIFY2(pire <= 48, qPrintable(QString::number(pire)));
    }

    // The emulator scales by 1023 where the chip scales by 1024: 2.5 V
    // reads 127 here, 128 on the chip.
    void lecturesDuConvertisseur_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<double>("volts");
        QTest::addColumn<int>("lecture");
        for (const auto &[nom, variable] : {std::pair{"16 MHz", "MIVOR_MICROLOGICIEL_16MHZ"},
                                            std::pair{"11.0592 MHz", "MIVOR_MICROLOGICIEL_11MHZ"}}) {
            const QString image = qEnvironmentVariable(variable);
            for (const auto &[volts, lecture] : {std::pair{0.0, 0}, std::pair{1.0, 51},
                                                 std::pair{2.5, 127}, std::pair{3.0, 153},
                                                 std::pair{4.98, 254}, std::pair{5.0, 255}}) {
                // Two images by six voltages: twelve rows named like "16 MHz, 2.5 V".
                QTest::addRow("%s, %g V", nom, volts) << image << volts << lecture;
            }
        }
    }
    void lecturesDuConvertisseur()
    {
        QFETCH(QString, image);
        QFETCH(double, volts);
        QFETCH(int, lecture);
        Banc banc(image);
        QVERIFY(banc.Erreur().isEmpty());
        // The voltage is set before any cycle runs, so even the first readings must already show
        // it.
        banc.Puce().DefinirTension(volts);
        QVERIFY(banc.AvancerSecondes(0.05));
        // At least 40 readings in 0.05 s, and every one of them equal to the row's value.
        QVERIFY(banc.Emis().size() >= 40);
        for (const auto &[octet, cycle] : banc.Emis())
            QCOMPARE(int(octet), lecture);
    }

    // The line's frame rate as the emulator times a frame, in simulated
    // time, and the readings follow a changed input.
    void lecturesAuDebitDeLaLigne_data() { AjouterImages(); LignesImages(); }
    void lecturesAuDebitDeLaLigne()
    {
        QFETCH(QString, image);
        Banc banc(image);
        QVERIFY(banc.Erreur().isEmpty());
        banc.Puce().DefinirTension(1.0);
        QVERIFY(banc.AvancerSecondes(1.0));
        banc.Puce().DefinirTension(4.0);
        QVERIFY(banc.AvancerSecondes(2.0));
        // Readings expected over the 2 s window; the count may exceed it by one frame and fall
        // short by the tolerance: with 2000 expected, at least 1990 must be counted.
        const double attendues = 2.0 * banc.TramesParSeconde();
        const int lues = banc.Lectures(1.0, 3.0);
        QVERIFY2(lues <= attendues + 1 && lues >= attendues * (1 - ToleranceDebit),
                 qPrintable(QStringLiteral("%1 readings for %2").arg(lues).arg(attendues)));
        // Readings from 1.01 s on: the first 10 ms after the change to 4.0 V are skipped, and
        // every later reading must be 204.
        const auto apres = std::find_if(banc.Emis().cbegin(), banc.Emis().cend(), [&](const auto &e) {
            return e.second >= 1.01 * banc.Puce().Frequence();
        });
        QVERIFY(apres != banc.Emis().cend());
        QVERIFY(std::all_of(apres, banc.Emis().cend(), [](const auto &e) { return e.first == 204; }));
    }

    // Both directions at once: every byte fed at the line's rate reaches
    // the pins in order, repeats included, and the readings keep their pace.
    void pleinDuplex_data() { AjouterImages(); LignesImages(); }
    void pleinDuplex()
    {
        QFETCH(QString, image);
        Banc banc(image);
        QVERIFY(banc.Erreur().isEmpty());
        banc.Puce().DefinirTension(2.0);
        QVERIFY(banc.AvancerSecondes(0.1));
        std::vector<std::uint8_t> envoyes;
        for (int i = 0; i < 1000; ++i)
            envoyes.push_back(i % 10 == 9 ? envoyes.back() : static_cast<std::uint8_t>(i * 37 + i / 256));
        for (const std::uint8_t octet : envoyes)
            banc.Puce().Envoyer(octet);
        // The reading window starts here, with the 1000 bytes already queued and before any cycle
        // runs.
        const double debut = banc.Puce().Secondes();
        // Time for 1000 frames; 10 ms more is run so the last byte is applied and the queue is
        // empty.
        const double duree = 1000 / banc.TramesParSeconde();
        QVERIFY(banc.AvancerSecondes(duree + 0.01));
        QCOMPARE(banc.Puce().OctetsEnAttente(), std::size_t(0));

        std::vector<std::uint8_t> appliques;
        // Starts at 1 to skip the start-up write of 0.
        for (std::size_t i = 1; i < banc.Cna().size(); ++i)
            appliques.push_back(banc.Cna()[i].valeur);
        QCOMPARE(appliques, envoyes);
        const double attendues = duree * banc.TramesParSeconde();
        const int lues = banc.Lectures(debut, debut + duree);
        // The readings, sent while bytes come in, must hold the same pace as on an idle line.
        QVERIFY2(lues <= attendues + 1 && lues >= attendues * (1 - ToleranceDebit),
                 qPrintable(QStringLiteral("%1 readings for %2").arg(lues).arg(attendues)));
    }

    // A byte whose stop bit was wrong never reaches the pins; the next good
    // one does.
    void trameErroneeIgnoree_data() { AjouterImages(); LignesImages(); }
    void trameErroneeIgnoree()
    {
        QFETCH(QString, image);
        Banc banc(image);
        QVERIFY(banc.Erreur().isEmpty());
        QVERIFY(banc.AvancerSecondes(0.01));
        banc.Puce().Envoyer(0x21);
        // The second argument marks the frame with a wrong stop bit; two such frames sit between
        // the good ones.
        banc.Puce().Envoyer(0xE7, true);
        banc.Puce().Envoyer(0x00, true);
        banc.Puce().Envoyer(0x42);
        QVERIFY(banc.AvancerSecondes(0.01));
        // All four frames are seen to end, the bad ones included, yet only the start-up 0, 0x21
        // and 0x42 reach the DAC.
        QCOMPARE(banc.FinsDeTrame().size(), std::size_t(4));
        std::vector<std::uint8_t> appliques;
        for (const EcritureCna &ecriture : banc.Cna())
            appliques.push_back(ecriture.valeur);
        QCOMPARE(appliques, (std::vector<std::uint8_t>{0x00, 0x21, 0x42}));
    }

    // Ten seconds of streaming with bytes coming in: the watchdog is fed
    // all along.
    void chienDeGardeMuetEnMarche_data() { AjouterImages(); LignesImages(); }
    void chienDeGardeMuetEnMarche()
    {
        QFETCH(QString, image);
        Banc banc(image);
        QVERIFY(banc.Erreur().isEmpty());
        banc.Puce().DefinirTension(2.5);
        for (int seconde = 0; seconde < 10; ++seconde) {
            for (int i = 0; i < 100; ++i)
                banc.Puce().Envoyer(static_cast<std::uint8_t>(seconde * 100 + i));
            QVERIFY(banc.AvancerSecondes(1.0));
        }
        QCOMPARE(banc.Puce().Demarrages(), 1);
        QVERIFY(!banc.Puce().RemiseParChienDeGarde());
        // 1000 bytes plus the start-up write, with no reset in between.
        QCOMPARE(banc.Cna().size(), std::size_t(1001));
        QCOMPARE(banc.Cna().front().valeur, 0);
    }

    // A controller stuck in a loop is reset by the watchdog: the DAC goes
    // back to 0 and the box works again.
    void controleurBloqueRemisAZero_data() { AjouterImages(); LignesImages(); }
    void controleurBloqueRemisAZero()
    {
        QFETCH(QString, image);
        Banc banc(image);
        QVERIFY(banc.Erreur().isEmpty());
        QVERIFY(banc.AvancerSecondes(0.01));
        banc.Puce().Envoyer(0xAA);
        QVERIFY(banc.AvancerSecondes(0.01));
        QCOMPARE(banc.Puce().ValeurCna(), 0xAA);

        // After Bloquer the chip no longer runs its loop; the cycle and the reading count are
        // noted to time the reset and to see the readings return.
        QVERIFY(banc.Puce().Bloquer());
        const std::uint64_t blocage = banc.Puce().Cycle();
        const std::size_t lecturesAvant = banc.Emis().size();
        QVERIFY(banc.AvancerSecondes(0.3));
        QCOMPARE(banc.Puce().Demarrages(), 2);
        QVERIFY(banc.Puce().RemiseParChienDeGarde());
        QCOMPARE(banc.Cna().back().valeur, 0);
        // Simulated time from the block to the reset's write of 0, which must fall between 0.1 s
        // and 0.2 s.
        const double attente = double(banc.Cna().back().cycle - blocage) / banc.Puce().Frequence();
        QVERIFY2(attente > 0.1 && attente < 0.2, qPrintable(QString::number(attente)));
        QCOMPARE(banc.Puce().ValeurCna(), 0);
        QCOMPARE(banc.Puce().BrochesCnaEnSortie(), 0xFF);
        // More than 100 new readings since the block: the rebooted firmware streams again.
        QVERIFY(banc.Emis().size() > lecturesAvant + 100);

        banc.Puce().Envoyer(0x42);
        QVERIFY(banc.AvancerSecondes(0.01));
        // A byte sent after the reset is applied as before.
        QCOMPARE(banc.Puce().ValeurCna(), 0x42);
    }
};

// Runs the tests with a console application, without a GUI.
QTEST_GUILESS_MAIN(TestMicrologiciel)
#include "test_micrologiciel.moc"
