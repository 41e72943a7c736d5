// The box simulator as the program and the tests see it: a process that
// prints a pseudo-terminal path, opened here as a serial port.

#include "support/processus_boitier.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>

namespace {

// Timeout in milliseconds for waiting on a log to fill or on a process to finish.
constexpr int DelaiMs = 10000;

// The simulator, as the program and the tests run it.
class Simulateur : public ProcessusBoitier {
public:
    // Runs the executable named by MIVOR_BOITIER with the given arguments, so every test drives
    // the same binary that initTestCase checked.
    explicit Simulateur(const QStringList &arguments)
        : ProcessusBoitier(qEnvironmentVariable("MIVOR_BOITIER"), arguments)
    {
    }
};

// Monotonic time in seconds as a double. The log test takes one reading before the box starts and
// one after the last line appears, and every logged instant must fall between them.
double SecondesMonotones()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Largest absolute difference between neighbouring readings. Each byte is cast to quint8 first, so
// 0xFF next to 0x00 counts as 255 rather than as a step of 1 between -1 and 0. Fewer than two
// readings give 0.
int PasMax(const QByteArray &lectures)
{
    int pas = 0;
    // Starts at 1 because each reading is compared with the one before it.
    for (qsizetype i = 1; i < lectures.size(); ++i)
        pas = std::max(pas, std::abs(static_cast<quint8>(lectures[i])
                                     - static_cast<quint8>(lectures[i - 1])));
    return pas;
}

// Largest gap between a reading and the one a period later.
int EcartPeriodique(const QByteArray &lectures, qsizetype periode)
{
    // Stays 0 when there are no more than periode readings, since the loop then never runs.
    int ecart = 0;
    for (qsizetype i = periode; i < lectures.size(); ++i)
        ecart = std::max(ecart, std::abs(static_cast<quint8>(lectures[i])
                                         - static_cast<quint8>(lectures[i - periode])));
    return ecart;
}

} // namespace

class TestBoitier : public QObject {
    Q_OBJECT

private slots:
    // Fails the whole run at once if MIVOR_BOITIER does not name an executable, instead of failing
    // every test on a process that never starts.
    void initTestCase() { QVERIFY(QFileInfo(qEnvironmentVariable("MIVOR_BOITIER")).isExecutable()); }

    // Each row gives the options and the single byte every reading must equal. The last two rows
    // put --sans-rythme before and after --entree, so option order must not matter.
    void lecturesDeLEntreeChoisie_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("attendue");
        QTest::newRow("boucle par defaut, CNA a 0") << QStringList{} << 0;
        QTest::newRow("fixe:77") << QStringList{"--entree", "fixe:77"} << 77;
        QTest::newRow("fixe:0") << QStringList{"--entree", "fixe:0"} << 0;
        QTest::newRow("fixe:255") << QStringList{"--entree", "fixe:255"} << 255;
        QTest::newRow("fixe:77 sans rythme")
            << QStringList{"--entree", "fixe:77", "--sans-rythme"} << 77;
        QTest::newRow("fixe:200 sans rythme")
            << QStringList{"--sans-rythme", "--entree", "fixe:200"} << 200;
    }

    // All 300 readings must be the expected byte, with no leading value left over from start-up.
    void lecturesDeLEntreeChoisie()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, attendue);
        Simulateur simulateur(arguments);
        auto port = OuvrirPortBoitier(simulateur.Esclave());
        QVERIFY(port);
        // Three hundred copies of the expected value as a char. For example, attendue 255 gives
        // 300 bytes of 0xFF.
        QCOMPARE(LireLectures(*port, 300), QByteArray(300, static_cast<char>(attendue)));
    }

    // Crosses the two timing modes with eleven values, giving 22 rows. The row name is the joined
    // arguments, a space and the value: with no arguments that is " 13", and with --sans-rythme it
    // is "--sans-rythme 13".
    void boucleRenvoieLaValeurDuCna_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("valeur");
        for (const QStringList &arguments : {QStringList{}, QStringList{"--sans-rythme"}}) {
            // 3, 10, 13, 17 and 19 are control characters on a cooked line.
            for (const int valeur : {0, 1, 3, 10, 13, 17, 19, 127, 128, 200, 255}) {
                const QString nom = QStringLiteral("%1 %2").arg(arguments.join(u' ')).arg(valeur);
                QTest::newRow(qPrintable(nom)) << arguments << valeur;
            }
        }
    }

    void boucleRenvoieLaValeurDuCna()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, valeur);
        Simulateur simulateur(arguments);
        auto port = OuvrirPortBoitier(simulateur.Esclave());
        QVERIFY(port);
        // The bitwise complement cut to 8 bits always differs from valeur: 0 gives 255, and 200
        // gives 55. Reading valeur later therefore proves that the second write took effect, and
        // not the state from before it.
        const auto avant = static_cast<quint8>(~valeur);
        QVERIFY(EcrireOctets(*port, QByteArray(1, static_cast<char>(avant))));
        // Waits for the first value to come back before sending the second, so the two writes are
        // seen as two separate changes.
        QVERIFY(AttendreLecture(*port, avant));
        QVERIFY(EcrireOctets(*port, QByteArray(1, static_cast<char>(valeur))));
        QVERIFY(AttendreLecture(*port, static_cast<quint8>(valeur)));
        // Once the value has switched, the next 100 readings must all hold it.
        QCOMPARE(LireLectures(*port, 100), QByteArray(100, static_cast<char>(valeur)));
    }

    // Readings are taken at their due instants on the 960-a-second grid, so
    // a signal of F Hz repeats every 960 / F readings whatever the timing.
    void signauxIntegres_data()
    {
        // The extremes must match exactly. The largest step between neighbours must lie within the
        // pasMaxMin to pasMaxMax range, and the count of distinct bytes must not exceed the cap.
        QTest::addColumn<QString>("entree");
        QTest::addColumn<int>("periode");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("pasMaxMin");
        QTest::addColumn<int>("pasMaxMax");
        QTest::addColumn<int>("valeursDistinctesMax");
        // Steepest step: sine 2π·127.5·F/960, triangle 2·255·F/960.
        QTest::newRow("sinus:10") << "sinus:10" << 96 << 0 << 255 << 8 << 9 << 256;
        QTest::newRow("triangle:10") << "triangle:10" << 96 << 0 << 255 << 5 << 6 << 256;
        QTest::newRow("carre:10") << "carre:10" << 96 << 0 << 255 << 255 << 255 << 2;
        QTest::newRow("sinus:40") << "sinus:40" << 24 << 0 << 255 << 33 << 34 << 256;
    }

    void signauxIntegres()
    {
        QFETCH(QString, entree);
        QFETCH(int, periode);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, pasMaxMin);
        QFETCH(int, pasMaxMax);
        QFETCH(int, valeursDistinctesMax);
        Simulateur simulateur({"--entree", entree});
        auto port = OuvrirPortBoitier(simulateur.Esclave());
        QVERIFY(port);
        // Three periods give enough readings to compare each one with its counterpart one period
        // later.
        const QByteArray lectures = LireLectures(*port, 3 * periode);
        // Checks the length first, so a short read fails here and not in the statistics below.
        QCOMPARE(lectures.size(), 3 * periode);

        // The comparator ranks bytes as unsigned, so 0x80 to 0xFF sort above 0x7F rather than as
        // negative chars.
        const auto [plusPetite, plusGrande] = std::minmax_element(
            lectures.cbegin(), lectures.cend(),
            [](char a, char b) { return static_cast<quint8>(a) < static_cast<quint8>(b); });
        QCOMPARE(static_cast<quint8>(*plusPetite), minimum);
        QCOMPARE(static_cast<quint8>(*plusGrande), maximum);
        // A reading and the one a period later may differ by at most 1 to allow for rounding. On
        // failure the readings are printed in hex.
        QVERIFY2(EcartPeriodique(lectures, periode) <= 1, lectures.toHex(' '));
        const int pas = PasMax(lectures);
        QVERIFY2(pas >= pasMaxMin && pas <= pasMaxMax, qPrintable(QString::number(pas)));
        // A set of the raw bytes, whose size is the number of distinct values. The cap of 256 only
        // restricts the square wave.
        QSet<char> distinctes(lectures.cbegin(), lectures.cend());
        QVERIFY(distinctes.size() <= valeursDistinctesMax);
    }

    // Sends every byte from 0 to 255, then 0, 255, 0, which is 259 bytes in all. The first 100 go
    // in a single write and the rest one byte per write. Each byte must get its own log line, in
    // order, even when it repeats an earlier value.
    void journalNoteChaqueOctetRecu()
    {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString journal = dossier.filePath(QStringLiteral("octets.log"));
        QByteArray envoyes;
        for (int valeur = 0; valeur < 256; ++valeur)
            envoyes.append(static_cast<char>(valeur));
        envoyes.append("\x00\xff\x00", 3);

        // Taken before the simulator starts, so it is a lower bound for every logged instant.
        const double debut = SecondesMonotones();
        Simulateur simulateur({"--journal", journal});
        auto port = OuvrirPortBoitier(simulateur.Esclave());
        QVERIFY(port);
        QVERIFY(EcrireOctets(*port, envoyes.left(100)));
        for (const char octet : envoyes.mid(100))
            QVERIFY(EcrireOctets(*port, QByteArray(1, octet)));
        // The log must reach one line per byte sent before it is parsed.
        QTRY_COMPARE_WITH_TIMEOUT(LignesJournal(journal).size(), envoyes.size(), DelaiMs);
        const double fin = SecondesMonotones();

        // A line is seconds with exactly six decimals, a space, then 1 to 3 digits, for example
        // "12.345678 200".
        const QRegularExpression forme(QStringLiteral("^(\\d+\\.\\d{6}) (\\d{1,3})$"));
        double precedent = debut;
        const QStringList lignes = LignesJournal(journal);
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            const QRegularExpressionMatch ligne = forme.match(lignes[i]);
            QVERIFY2(ligne.hasMatch(), qPrintable(lignes[i]));
            QCOMPARE(ligne.captured(2).toInt(), static_cast<quint8>(envoyes[i]));
            const double instant = ligne.captured(1).toDouble();
            // Instants must not go backwards by more than 1 µs, the resolution of six decimals,
            // and must not come after fin.
            QVERIFY2(instant >= precedent - 1e-6 && instant <= fin + 1e-6, qPrintable(lignes[i]));
            precedent = instant;
        }
    }

    // A kept output is no byte received: the log starts with the first one.
    void sortieGardeeHorsDuJournal()
    {
        // With --sortie 77 the box answers 0x4d, which is 77, from the first reading, yet the log
        // stays empty until a byte actually arrives.
        QTemporaryDir dossier;
        const QString journal = dossier.filePath(QStringLiteral("octets.log"));
        Simulateur simulateur({"--sortie", "77", "--journal", journal});
        auto port = OuvrirPortBoitier(simulateur.Esclave());
        QVERIFY(port);
        QCOMPARE(LireLectures(*port, 20), QByteArray(20, '\x4d'));
        QCOMPARE(LignesJournal(journal), QStringList());
        QVERIFY(EcrireOctets(*port, QByteArray(1, '\x05')));
        QTRY_COMPARE_WITH_TIMEOUT(LignesJournal(journal).size(), 1, DelaiMs);
        // Checks the value field of the one line logged for the byte 5.
        QVERIFY(LignesJournal(journal).constFirst().endsWith(QStringLiteral(" 5")));
    }

    // The box in --silence mode logs the bytes it receives but must send nothing back.
    void silenceNEnvoieRien()
    {
        QTemporaryDir dossier;
        const QString journal = dossier.filePath(QStringLiteral("octets.log"));
        Simulateur simulateur({"--silence", "--journal", journal});
        auto port = OuvrirPortBoitier(simulateur.Esclave());
        QVERIFY(port);
        QVERIFY(EcrireOctets(*port, QByteArray("\x05\x06\x07", 3)));
        // By the time the box has logged these, a streaming box would have
        // answered with readings long ago.
        QTRY_COMPARE_WITH_TIMEOUT(LignesJournal(journal).size(), 3, DelaiMs);
        // Gives any reading up to 100 ms to arrive before checking that nothing came.
        port->waitForReadyRead(100);
        QCOMPARE(port->readAll(), QByteArray());
    }

    // The same reopening check runs in both timing modes.
    void lePortSeRouvreSurLeMemeChemin_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("au rythme") << QStringList{};
        QTest::newRow("sans rythme") << QStringList{"--sans-rythme"};
    }

    // Opens the same path three times. Going back to 42 after 99 shows that each opening's write
    // was applied, and not a value left from an earlier opening.
    void lePortSeRouvreSurLeMemeChemin()
    {
        QFETCH(QStringList, arguments);
        Simulateur simulateur(arguments);
        for (const quint8 valeur : {quint8(42), quint8(99), quint8(42)}) {
            auto port = OuvrirPortBoitier(simulateur.Esclave());
            QVERIFY(port);
            QVERIFY(EcrireOctets(*port, QByteArray(1, static_cast<char>(valeur))));
            QVERIFY(AttendreLecture(*port, valeur));
            // Closed before the next iteration opens the same path again.
            port->close();
        }
    }

    // A dangling symlink already sits at the path. The box must point it at its pseudo-terminal
    // while it runs and remove it once the box is gone. 0x21 is 33.
    void lienVersLEsclave()
    {
        QTemporaryDir dossier;
        const QString lien = dossier.filePath(QStringLiteral("com1"));
        // Planting a link first makes the box replace an existing symlink rather than create a new
        // one.
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/ancien-boitier"), lien));
        {
            Simulateur simulateur({"--lien", lien, "--entree", "fixe:33"});
            QCOMPARE(QFileInfo(lien).symLinkTarget(), simulateur.Esclave());
            auto port = OuvrirPortBoitier(lien);
            QVERIFY(port);
            QCOMPARE(LireLectures(*port, 50), QByteArray(50, '\x21'));
        }
        // The simulator was destroyed at the closing brace above, so the link must already be gone
        // here.
        QVERIFY(!QFileInfo(lien).isSymLink());
    }

    // A regular file at the link path must make the box exit non-zero, say "not a symbolic link"
    // on stderr, and leave the file's contents untouched.
    void refuseDeRemplacerUnFichier()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("com1"));
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write("garder");
        fichier.close();

        QProcess processus;
        processus.start(qEnvironmentVariable("MIVOR_BOITIER"), {"--lien", chemin});
        QVERIFY(processus.waitForFinished(DelaiMs));
        QVERIFY(processus.exitCode() != 0);
        QVERIFY(processus.readAllStandardError().contains("not a symbolic link"));
        QVERIFY(!QFileInfo(chemin).isSymLink());
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), QByteArray("garder"));
    }

    void signalDArretFinProprement_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    // Both SIGTERM and SIGINT must end the box with a normal exit, code 0, and with its link
    // removed.
    void signalDArretFinProprement()
    {
        QFETCH(int, signal);
        QTemporaryDir dossier;
        const QString lien = dossier.filePath(QStringLiteral("com1"));
        Simulateur simulateur({"--lien", lien});
        // The link is opened only once a pseudo-terminal path has been read from the box.
        QVERIFY(!simulateur.Esclave().isEmpty());
        auto port = OuvrirPortBoitier(lien);
        QVERIFY(port);
        // The box must have stopped by the time Arreter returns, since the process state is
        // checked right after.
        simulateur.Arreter(signal);
        QCOMPARE(simulateur.Processus().state(), QProcess::NotRunning);
        QCOMPARE(simulateur.Processus().exitStatus(), QProcess::NormalExit);
        QCOMPARE(simulateur.Processus().exitCode(), 0);
        QVERIFY(!QFileInfo(lien).isSymLink());
    }

    // Each row gives a word that stderr must contain. For an unknown option or a stray argument,
    // that word is the offending text itself.
    void argumentsInvalides_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("fixe hors plage") << QStringList{"--entree", "fixe:256"} << "--entree";
        QTest::newRow("fixe negatif") << QStringList{"--entree", "fixe:-1"} << "--entree";
        QTest::newRow("fixe sans valeur") << QStringList{"--entree", "fixe:"} << "--entree";
        QTest::newRow("frequence nulle") << QStringList{"--entree", "sinus:0"} << "--entree";
        QTest::newRow("frequence illisible") << QStringList{"--entree", "carre:vite"} << "--entree";
        QTest::newRow("forme inconnue") << QStringList{"--entree", "bruit:5"} << "--entree";
        QTest::newRow("panne inconnue") << QStringList{"--entree", "boucle:souffle=5"} << "--entree";
        QTest::newRow("panne sans valeur") << QStringList{"--entree", "boucle:gain="} << "--entree";
        QTest::newRow("gain nul") << QStringList{"--entree", "boucle:gain=0"} << "--entree";
        QTest::newRow("manquant 0") << QStringList{"--entree", "boucle:manquant=0"} << "--entree";
        QTest::newRow("manquant 256") << QStringList{"--entree", "boucle:manquant=256"} << "--entree";
        QTest::newRow("decalage hors plage") << QStringList{"--entree", "boucle:decalage=256"} << "--entree";
        QTest::newRow("pannes vides") << QStringList{"--entree", "boucle:"} << "--entree";
        QTest::newRow("option inconnue") << QStringList{"--vitesse"} << "vitesse";
        QTest::newRow("argument en trop") << QStringList{"com1"} << "com1";
        QTest::newRow("lien sans chemin") << QStringList{"--lien"} << "lien";
    }

    // Every bad command line must end normally with code 2, print nothing on stdout, and mention
    // both the fault and --help on stderr.
    void argumentsInvalides()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess processus;
        processus.start(qEnvironmentVariable("MIVOR_BOITIER"), arguments);
        QVERIFY(processus.waitForFinished(DelaiMs));
        QCOMPARE(processus.exitStatus(), QProcess::NormalExit);
        QCOMPARE(processus.exitCode(), 2);
        QCOMPARE(processus.readAllStandardOutput(), QByteArray());
        const QString erreur = QString::fromLocal8Bit(processus.readAllStandardError());
        QVERIFY2(erreur.contains(message) && erreur.contains(u"--help"), qPrintable(erreur));
    }
};

// Runs the tests with no GUI application, since only processes and serial ports are involved.
QTEST_GUILESS_MAIN(TestBoitier)
#include "test_boitier.moc"
