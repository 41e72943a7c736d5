// What both box programs do alike, one table run over each: the simulator,
// and the emulated box when the firmware is built.

#include "support/processus_boitier.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// DAC values and the readings they give.
using Lectures = QList<QPair<int, int>>;

// A box program as run by each table: nom labels the rows and chemin is the executable started.
struct Programme {
    QString nom;
    QString chemin;
};

// The emulated box is left out when the firmware is not built.
QList<Programme> Programmes()
{
    // The simulator is always listed, with its path from MIVOR_BOITIER; initTestCase fails if that
    // path is not executable.
    QList<Programme> programmes{{QStringLiteral("mivor-boitier"), qEnvironmentVariable("MIVOR_BOITIER")}};
    if (qEnvironmentVariableIsSet("MIVOR_BOITIER_AVR"))
        programmes.append({QStringLiteral("mivor-boitier-avr"), qEnvironmentVariable("MIVOR_BOITIER_AVR")});
    return programmes;
}

// Milliseconds granted to a program to finish, and to a sent byte to show up in the latency test.
constexpr int Delai = 10000;

// Moments of round(X) for X Gaussian of that rms: the probability of each
// integer k is the mass of the normal law between k - 1/2 and k + 1/2.
double MomentArrondi(double ecartType, int ordre)
{
    double moment = 0.0;
    // Sums k from -40 to 40; at the largest rms tested, 2, that reaches 20 standard deviations, so
    // the mass left out is negligible. For rms 0.3, each of ±1 takes the mass beyond 0.5 / 0.3 ≈
    // 1.67 standard deviations, about 0.048, so the second moment is about 0.096 and the rounded
    // rms about 0.31 rather than 0.3.
    for (int k = -40; k <= 40; ++k) {
        const double p = 0.5 * (std::erf((k + 0.5) / (ecartType * M_SQRT2))
                                - std::erf((k - 0.5) / (ecartType * M_SQRT2)));
        moment += std::pow(k, ordre) * p;
    }
    return moment;
}

// Two runs from the same seed: the one opened later sees the same readings
// from a little further on.
bool MemeSuite(const QByteArray &a, const QByteArray &b)
{
    // The 200-reading pattern is looked for in both directions, since either run may be the later
    // one; with 400 readings per run a shift of up to 200 still matches, and the other-seed rows
    // require that two seeds do not share such a stretch.
    constexpr qsizetype Motif = 200;
    return b.contains(a.left(Motif)) || a.contains(b.left(Motif));
}

QByteArray LireBruit(const QString &programme, const QStringList &graine)
{
    // The seed options come first; the output is held at 128 with loop noise of rms 2, so the
    // readings follow the noise drawn from the seed. An empty array comes back when the port does
    // not open, which the size checks in graine then reject.
    ProcessusBoitier boitier(programme, graine + QStringList{"--sortie", "128", "--entree", "boucle:bruit=2"});
    auto port = OuvrirPortBoitier(boitier.Esclave());
    return port ? LireLectures(*port, 400) : QByteArray();
}

} // namespace

class TestBoitiers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every listed program is checked before any row runs, and the message names the one that
        // fails.
        for (const Programme &programme : Programmes())
            QVERIFY2(QFileInfo(programme.chemin).isExecutable(), qPrintable(programme.nom));
    }

    // Each row: the readings before anything is sent, then each DAC value
    // sent and the reading it gives from then on.
    void boucle_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("initiale");
        QTest::addColumn<Lectures>("lectures");
        using L = Lectures;
        struct Cas {
            const char *nom;
            QStringList arguments;
            int initiale;
            Lectures lectures;
        };
        // Each case runs on every program. The initial reading is the --sortie value, 0 when
        // absent, passed through the same input law: 200 with decalage=-3 reads 197, and gain 0.5
        // with decalage 10 starts at 10. With decalage=-3, 2 gives -1, clipped to 0; with
        // gain=1.1, 231 gives 254.1 and 232 gives 255.2, reading 254 and 255; with gain 0.5,
        // decalage 10 and manquant=60, 100 gives 60, which reads 59, while 255 gives 137.5, read
        // as 138.
        const QList<Cas> cas{
            {"boucle", {}, 0, L{{200, 200}, {3, 3}, {255, 255}, {0, 0}, {128, 128}}},
            {"decalage=2", {"--entree", "boucle:decalage=2"}, 2, L{{0, 2}, {100, 102}, {253, 255}, {255, 255}}},
            {"decalage=-3", {"--entree", "boucle:decalage=-3"}, 0, L{{0, 0}, {2, 0}, {3, 0}, {100, 97}, {255, 252}}},
            // round(0.97 x 255) = round(247.35).
            {"gain=0.97", {"--entree", "boucle:gain=0.97"}, 0, L{{0, 0}, {100, 97}, {255, 247}}},
            {"gain=1.1", {"--entree", "boucle:gain=1.1"}, 0, L{{100, 110}, {231, 254}, {232, 255}, {255, 255}}},
            {"manquant=100", {"--entree", "boucle:manquant=100"}, 0, L{{99, 99}, {100, 99}, {101, 101}}},
            {"gain=0.5,decalage=10,manquant=60", {"--entree", "boucle:gain=0.5,decalage=10,manquant=60"}, 10,
             L{{0, 10}, {100, 59}, {101, 61}, {255, 138}}},
            // round(0.97 v) + 2, clipped; 99 reads 98.
            {"decalage=2,gain=0.97,manquant=99", {"--entree", "boucle:decalage=2,gain=0.97,manquant=99"}, 2,
             L{{0, 2}, {100, 98}, {99, 98}, {255, 249}}},
            {"bruit=0", {"--entree", "boucle:bruit=0"}, 0, L{{1, 1}, {100, 100}, {255, 255}}},
            {"bruit=0,gain=1.1", {"--entree", "boucle:bruit=0,gain=1.1", "--graine", "9"}, 0, L{{231, 254}, {232, 255}}},
            {"sortie 77", {"--sortie", "77"}, 77, L{{0, 0}, {77, 77}}},
            {"sortie 0", {"--sortie", "0"}, 0, L{{5, 5}}},
            {"sortie 200, decalage=-3", {"--sortie", "200", "--entree", "boucle:decalage=-3"}, 197, L{{0, 0}}},
            {"latence 16", {"--latence", "16"}, 0, L{{100, 100}, {0, 0}, {255, 255}}},
            {"sortie 77, latence 16", {"--sortie", "77", "--latence", "16"}, 77, L{{3, 3}}},
        };
        // Rows are named after the program, then the case, so a failure on one program shows apart
        // from the other.
        for (const Programme &programme : Programmes()) {
            for (const Cas &c : cas)
                QTest::addRow("%s %s", qPrintable(programme.nom), c.nom)
                    << programme.chemin << c.arguments << c.initiale << c.lectures;
        }
    }

    void boucle()
    {
        QFETCH(QString, programme);
        QFETCH(QStringList, arguments);
        QFETCH(int, initiale);
        QFETCH(Lectures, lectures);
        ProcessusBoitier boitier(programme, arguments);
        auto port = OuvrirPortBoitier(boitier.Esclave());
        QVERIFY(port);
        // Before anything is sent, 30 readings in a row must all equal the initial value, so the
        // rows with no bruit key expect no noise at all.
        QCOMPARE(LireLectures(*port, 30), QByteArray(30, static_cast<char>(initiale)));
        for (const auto &[valeur, lecture] : lectures) {
            QVERIFY(EcrireOctets(*port, QByteArray(1, static_cast<char>(valeur))));
            // Readings just after the write may still show the old value, above all with
            // --latence, so AttendreLecture must first report the expected one; the failure
            // message names the value sent.
            QVERIFY2(AttendreLecture(*port, static_cast<quint8>(lecture)), qPrintable(QString::number(valeur)));
            // From then on the reading must hold: 30 more, all equal.
            QCOMPARE(LireLectures(*port, 30), QByteArray(30, static_cast<char>(lecture)));
        }
    }

    // A bridge's latency seen from the program's end: the first reading that
    // shows a byte sent to the DAC comes no sooner than the latency after it.
    void latence_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<int>("latenceMs");
        for (const Programme &programme : Programmes()) {
            for (const int latence : {16, 50})
                QTest::addRow("%s %d ms", qPrintable(programme.nom), latence) << programme.chemin << latence;
        }
    }

    void latence()
    {
        QFETCH(QString, programme);
        QFETCH(int, latenceMs);
        ProcessusBoitier boitier(programme, {"--latence", QString::number(latenceMs)});
        auto port = OuvrirPortBoitier(boitier.Esclave());
        QVERIFY(port);
        // Without --sortie the output starts at 0, so the byte 100 sent next stands out in the
        // readings.
        QCOMPARE(LireLectures(*port, 30), QByteArray(30, '\0'));

        QElapsedTimer montre;
        montre.start();
        // The timer starts before the write, so the write's own time is counted too; 0x64 is 100,
        // which the plain loop reads back unchanged.
        QVERIFY(EcrireOctets(*port, QByteArray(1, '\x64')));
        QByteArray lues;
        // Polls in 1 ms waits, gathering everything read, until a 100 appears or Delai ms have
        // passed.
        while (!lues.contains('\x64') && !montre.hasExpired(Delai)) {
            port->waitForReadyRead(1);
            lues += port->readAll();
        }
        const qint64 ecoule = montre.nsecsElapsed();
        QVERIFY(lues.contains('\x64'));
        // Compared in nanoseconds: 16 ms is 16,000,000 ns.
        QVERIFY2(ecoule >= latenceMs * qint64(1'000'000), qPrintable(QStringLiteral("%1 ns").arg(ecoule)));
        // Held, not lost: every reading before it still shows 0.
        QCOMPARE(lues.left(lues.indexOf('\x64')), QByteArray(lues.indexOf('\x64'), '\0'));
    }

    // Gaussian noise added before rounding: the readings around 128 have
    // the mean and rms of a rounded normal law, within five standard errors.
    void bruit_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<double>("ecartType");
        for (const Programme &programme : Programmes()) {
            for (const double ecartType : {0.3, 2.0})
                QTest::addRow("%s bruit=%g", qPrintable(programme.nom), ecartType) << programme.chemin << ecartType;
        }
    }

    void bruit()
    {
        QFETCH(QString, programme);
        QFETCH(double, ecartType);
        // The output is held at 128, mid-range, so noise of rms 2 stays far from the clipping at 0
        // and 255, which would bias both moments.
        ProcessusBoitier boitier(programme, {"--sortie", "128", "--entree", QStringLiteral("boucle:bruit=%1").arg(ecartType)});
        auto port = OuvrirPortBoitier(boitier.Esclave());
        QVERIFY(port);
        // The tolerances below shrink as the square root of this count.
        constexpr int N = 1920;
        const QByteArray lectures = LireLectures(*port, N);
        QCOMPARE(lectures.size(), N);
        double somme = 0.0;
        double sommeCarres = 0.0;
        for (const char lecture : lectures) {
            const double ecart = static_cast<quint8>(lecture) - 128.0;
            somme += ecart;
            sommeCarres += ecart * ecart;
        }
        const double moyenne = somme / N;
        const double carreMoyen = sommeCarres / N;

        const double m2 = MomentArrondi(ecartType, 2);
        const double m4 = MomentArrondi(ecartType, 4);
        const QString detail = QStringLiteral("mean %1, rms %2, expected rms %3")
                                   .arg(moyenne)
                                   .arg(std::sqrt(carreMoyen))
                                   .arg(std::sqrt(m2));
        // The mean deviation from 128 must lie within five standard errors of 0; for rms 2, m2 is
        // about 4.08, roughly 2 squared plus a twelfth for rounding, giving a bound of 5 × √(4.08
        // / 1920) ≈ 0.23.
        QVERIFY2(std::abs(moyenne) <= 5 * std::sqrt(m2 / N), qPrintable(detail));
        // The mean square has variance (m4 − m2²) / N; for rms 0.3, where nearly all readings are
        // 127, 128 or 129, m4 ≈ m2 ≈ 0.096, so the bound is 5 × √(0.087 / 1920) ≈ 0.034.
        QVERIFY2(std::abs(carreMoyen - m2) <= 5 * std::sqrt((m4 - m2 * m2) / N), qPrintable(detail));
    }

    void graine_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QStringList>("premiere");
        QTest::addColumn<QStringList>("seconde");
        QTest::addColumn<bool>("memes");
        for (const Programme &programme : Programmes()) {
            // The bytes are kept in a local so that the pointer nom stays valid for the four rows
            // of this program.
            const QByteArray octetsNom = programme.nom.toLocal8Bit();
            const char *nom = octetsNom.constData();
            QTest::addRow("%s meme graine", nom) << programme.chemin << QStringList{"--graine", "7"}
                                                 << QStringList{"--graine", "7"} << true;
            QTest::addRow("%s autre graine", nom) << programme.chemin << QStringList{"--graine", "7"}
                                                  << QStringList{"--graine", "8"} << false;
            // Two runs without --graine must match, and the next row asserts that they also match
            // a run with seed 1.
            QTest::addRow("%s graine par defaut", nom) << programme.chemin << QStringList{} << QStringList{} << true;
            QTest::addRow("%s par defaut, 1", nom) << programme.chemin << QStringList{} << QStringList{"--graine", "1"}
                                                   << true;
        }
    }

    void graine()
    {
        QFETCH(QString, programme);
        QFETCH(QStringList, premiere);
        QFETCH(QStringList, seconde);
        QFETCH(bool, memes);
        const QByteArray a = LireBruit(programme, premiere);
        const QByteArray b = LireBruit(programme, seconde);
        // Each run must yield all 400 readings; an empty one means its port did not open.
        QCOMPARE(a.size(), 400);
        QCOMPARE(b.size(), 400);
        QCOMPARE(MemeSuite(a, b), memes);
    }

    // A sine of 1 V around 2.5 V, 960 readings, some 47 periods at
    // phases spread over the whole period: the readings reach its peak and
    // its trough to a step or two, and their mean is its centre.
    void sinusAmplitudeCentre_data()
    {
        QTest::addColumn<QString>("programme");
        for (const Programme &programme : Programmes())
            QTest::newRow(qPrintable(programme.nom)) << programme.chemin;
    }

    void sinusAmplitudeCentre()
    {
        QFETCH(QString, programme);
        // Amplitude 1 V about 2.5 V: the readings should run from 1.5 V to 3.5 V.
        ProcessusBoitier boitier(programme, {"--entree", "sinus:47.3,amplitude=1,centre=2.5"});
        auto port = OuvrirPortBoitier(boitier.Esclave());
        QVERIFY(port);
        constexpr int N = 960;
        const QByteArray lectures = LireLectures(*port, N);
        QCOMPARE(lectures.size(), N);
        // A reading of 255 is 5 V.
        const auto volts = [](char lecture) { return static_cast<quint8>(lecture) * 5.0 / 255.0; };
        double somme = 0.0;
        // The extremes start at the opposite ends of the range, so the first reading replaces
        // both.
        double plusPetite = 5.0;
        double plusGrande = 0.0;
        for (const char lecture : lectures) {
            somme += volts(lecture);
            plusPetite = std::min(plusPetite, volts(lecture));
            plusGrande = std::max(plusGrande, volts(lecture));
        }
        const QString detail =
            QStringLiteral("%1 V to %2 V, mean %3 V").arg(plusPetite).arg(plusGrande).arg(somme / N);
        // Two steps of 5/255 V, about 0.039 V.
        constexpr double DeuxPas = 2 * 5.0 / 255.0;
        QVERIFY2(std::abs(plusPetite - 1.5) <= DeuxPas, qPrintable(detail));
        QVERIFY2(std::abs(plusGrande - 3.5) <= DeuxPas, qPrintable(detail));
        QVERIFY2(std::abs(somme / N - 2.5) <= DeuxPas, qPrintable(detail));
    }

    void optionsRefusees_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        struct Cas {
            const char *nom;
            QStringList arguments;
            const char *message;
        };
        // Each case names the text the error output must contain; 4294967296 is 2 to the 32, one
        // past the largest 32-bit unsigned value, and a latency of 1001 ms is refused.
        const QList<Cas> cas{
            {"bruit negatif", {"--entree", "boucle:bruit=-0.5"}, "--entree"},
            {"bruit illisible", {"--entree", "boucle:bruit=fort"}, "--entree"},
            {"bruit sans valeur", {"--entree", "boucle:bruit="}, "--entree"},
            {"latence negative", {"--latence", "-1"}, "--latence"},
            {"latence trop longue", {"--latence", "1001"}, "--latence"},
            {"latence illisible", {"--latence", "16ms"}, "--latence"},
            {"sortie 256", {"--sortie", "256"}, "--sortie"},
            {"sortie negative", {"--sortie", "-1"}, "--sortie"},
            {"sortie illisible", {"--sortie", "x"}, "--sortie"},
            {"graine negative", {"--graine", "-1"}, "--graine"},
            {"graine trop grande", {"--graine", "4294967296"}, "--graine"},
            // The sine's levels: what was wrong is told, with the decimal point.
            {"amplitude au-dela de 5 V", {"--entree", "sinus:47.3,amplitude=6"}, "A and C in volts from 0 to 5"},
            {"centre negatif", {"--entree", "sinus:47.3,centre=-1"}, "A and C in volts from 0 to 5"},
            {"virgule decimale", {"--entree", "sinus:47.3,amplitude=1,5"}, "with a decimal point"},
            {"amplitude deux fois", {"--entree", "sinus:47.3,amplitude=1,amplitude=2"}, "each at most once"},
            {"amplitude d'un carre", {"--entree", "carre:5,amplitude=1"}, "sinus:F[,amplitude=A][,centre=C]"},
        };
        for (const Programme &programme : Programmes()) {
            for (const Cas &c : cas)
                QTest::addRow("%s %s", qPrintable(programme.nom), c.nom)
                    << programme.chemin << c.arguments << QString::fromLatin1(c.message);
        }
    }

    void optionsRefusees()
    {
        QFETCH(QString, programme);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess processus;
        processus.start(programme, arguments);
        // A program that does not exit within Delai ms fails the row instead of hanging the run.
        QVERIFY(processus.waitForFinished(Delai));
        QCOMPARE(processus.exitStatus(), QProcess::NormalExit);
        // A refused option must end normally with code 2, print nothing on standard output, and on
        // standard error name what was wrong and point to --help.
        QCOMPARE(processus.exitCode(), 2);
        QCOMPARE(processus.readAllStandardOutput(), QByteArray());
        const QString erreur = QString::fromLocal8Bit(processus.readAllStandardError());
        QVERIFY2(erreur.contains(message) && erreur.contains(u"--help"), qPrintable(erreur));
    }

    void aideNommeLesOptions_data()
    {
        QTest::addColumn<QString>("programme");
        for (const Programme &programme : Programmes())
            QTest::newRow(qPrintable(programme.nom)) << programme.chemin;
    }

    void aideNommeLesOptions()
    {
        QFETCH(QString, programme);
        QProcess processus;
        processus.start(programme, {"--help"});
        QVERIFY(processus.waitForFinished(Delai));
        // Help goes to standard output and exits with 0, unlike a refused option.
        QCOMPARE(processus.exitCode(), 0);
        const QString aide = QString::fromLocal8Bit(processus.readAllStandardOutput());
        // Each option's syntax must appear verbatim, the sine's two keys included.
        for (const QString &attendu : {QStringLiteral("--latence <ms>"), QStringLiteral("--graine <n>"),
                                       QStringLiteral("--sortie <value>"), QStringLiteral("boucle:bruit=S"),
                                       QStringLiteral("sinus:F,amplitude=A,centre=C")})
            QVERIFY2(aide.contains(attendu), qPrintable(attendu + QStringLiteral(" in:\n") + aide));
    }
};

// A QCoreApplication is made without widgets; the programs under test are run as separate
// processes.
QTEST_GUILESS_MAIN(TestBoitiers)
#include "test_boitiers.moc"
