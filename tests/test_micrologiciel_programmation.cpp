// The firmware put on an emulated blank board (the bootloader alone, reset
// as its port opens) by avrdude, the reference, and by Mivor's own
// programmer: what reaches the flash, the firmware running after it, and
// the failures a classroom meets.

#include "core/programmation/image_hex.h"
#include "core/programmation/programmateur.h"

#include "support/processus_boitier.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// The fixed value the emulated board's input is set to; once the firmware runs, LitSonEntree
// expects twenty readings equal to it.
constexpr quint8 LectureA2V5 = 127;

// Turns the .elf path held in an environment variable into the .hex beside it; QString::replace
// changes every ".elf" in the path, so "/b/fw.elf" gives "/b/fw.hex", and an unset variable gives
// an empty path.
QString Hex(const char *variable)
{
    QString elf = qEnvironmentVariable(variable);
    return elf.replace(QStringLiteral(".elf"), QStringLiteral(".hex"));
}

// Emulator arguments for a blank board with the given clock and its input fixed at LectureA2V5;
// Vierge("16000000") gives --vierge --horloge 16000000 --entree fixe:127, then any extra arguments
// such as --chargeur and its path.
QStringList Vierge(const QString &horloge, const QStringList &autres = {})
{
    return QStringList{QStringLiteral("--vierge"), QStringLiteral("--horloge"), horloge, QStringLiteral("--entree"),
                       QStringLiteral("fixe:%1").arg(LectureA2V5)}
           + autres;
}

// Only the device path changes between tests; the port name stays "Com1".
Programmateur::Reglages ReglagesVers(const QString &peripherique)
{
    Programmateur::Reglages reglages;
    reglages.peripherique = peripherique;
    reglages.nomPort = QStringLiteral("Com1");
    return reglages;
}

// The board's firmware at work: its readings at 9600 baud, once the
// bootloader the opening started has let it go.
bool LitSonEntree(const QString &esclave)
{
    // A port that cannot be opened counts as a board not running the firmware.
    const std::unique_ptr<QSerialPort> port = OuvrirPortBoitier(esclave);
    if (!port)
        return false;
    const QByteArray lectures = LireLectures(*port, 20);
    // Anything other than exactly twenty bytes, all equal to LectureA2V5, fails; the blank board
    // running only its bootloader is expected to fail here.
    return lectures == QByteArray(20, static_cast<char>(LectureA2V5));
}

// Returns -1 if avrdude cannot start or is still running after 60 s, otherwise its exit code;
// stderr is merged into stdout so the text handed back holds avrdude's diagnostics too.
int Avrdude(const QStringList &arguments, QString *sortie = nullptr)
{
    QProcess avrdude;
    avrdude.setProcessChannelMode(QProcess::MergedChannels);
    avrdude.start(QStringLiteral("avrdude"), arguments);
    // The reference keeps the board's timing as a test box does.
    if (!avrdude.waitForStarted())
        return -1;
    HorsDeLaCharge(avrdude);
    if (!avrdude.waitForFinished(60000))
        return -1;
    // The output is read only once the process has finished, so it holds the whole run.
    if (sortie)
        *sortie = QString::fromLocal8Bit(avrdude.readAll());
    return avrdude.exitCode();
}

} // namespace

// Every test needs the emulator and both firmware images checked in initTestCase; avrdude is
// optional, and the tests that use it skip it or skip that part when it is missing.
class TestMicrologicielProgrammation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo(qEnvironmentVariable("MIVOR_BOITIER_AVR")).isExecutable());
        QVERIFY(QFileInfo::exists(Hex("MIVOR_MICROLOGICIEL_16MHZ")));
        QVERIFY(QFileInfo::exists(Hex("MIVOR_MICROLOGICIEL_11MHZ")));
        QVERIFY(QFileInfo::exists(qEnvironmentVariable("MIVOR_CHARGEUR_57600")));
        // Looked up on PATH once; the same name is what Avrdude starts.
        m_avrdude = !QStandardPaths::findExecutable(QStringLiteral("avrdude")).isEmpty();
    }

    // What the programmer is measured against: Debian's avrdude writes the
    // firmware onto the blank board, which then runs it.
    void avrdudeProgrammeLaCarteVierge()
    {
        if (!m_avrdude)
            QSKIP("avrdude is not installed");
        ProcessusBoitier carte(qEnvironmentVariable("MIVOR_BOITIER_AVR"), Vierge(QStringLiteral("16000000")));
        QVERIFY(!carte.Esclave().isEmpty());
        // Checked before programming so that the later success proves the write, not a board
        // already running the firmware.
        QVERIFY(!LitSonEntree(carte.Esclave()));
        QString sortie;
        // -D keeps avrdude from erasing the chip first, and the ":i" suffix reads the file as
        // Intel HEX.
        QCOMPARE(Avrdude({"-p", "atmega328p", "-c", "arduino", "-P", carte.Esclave(), "-b", "115200", "-D", "-U",
                          "flash:w:" + Hex("MIVOR_MICROLOGICIEL_16MHZ") + ":i"},
                         &sortie),
                 0);
        // Exit code 0 alone is not enough: avrdude's output must also report the flash as
        // verified.
        QVERIFY2(sortie.contains(QStringLiteral("bytes of flash verified")), qPrintable(sortie));
        QVERIFY(LitSonEntree(carte.Esclave()));
    }

    void programme_data()
    {
        QTest::addColumn<QString>("horloge");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QStringList>("chargeur");
        QTest::addColumn<QString>("debit");
        // Each row gives the clock, the image built for it, extra emulator arguments and the baud
        // rate avrdude must use to read the flash back; the third row swaps in a bootloader at
        // 57600 baud.
        QTest::newRow("carte Uno, 16 MHz") << "16000000" << Hex("MIVOR_MICROLOGICIEL_16MHZ") << QStringList() << "115200";
        QTest::newRow("microcontrôleur seul, 11,0592 MHz")
            << "11059200" << Hex("MIVOR_MICROLOGICIEL_11MHZ") << QStringList() << "115200";
        QTest::newRow("ancien chargeur à 57600 bauds")
            << "16000000" << Hex("MIVOR_MICROLOGICIEL_16MHZ")
            << QStringList{"--chargeur", qEnvironmentVariable("MIVOR_CHARGEUR_57600")} << "57600";
    }

    // Written and verified by Mivor, read back by avrdude, and running.
    void programme()
    {
        QFETCH(QString, horloge);
        QFETCH(QString, image);
        QFETCH(QStringList, chargeur);
        QFETCH(QString, debit);
        ProcessusBoitier carte(qEnvironmentVariable("MIVOR_BOITIER_AVR"), Vierge(horloge, chargeur));
        QVERIFY(!carte.Esclave().isEmpty());
        const ImageHex lue = LireFichierHex(image);
        // A parse failure stops the test with the parser's own message.
        QVERIFY2(lue.Valide(), qPrintable(lue.erreur));

        Programmateur programmateur(ReglagesVers(carte.Esclave()));
        QList<EtapeProgrammation> etapes;
        // Only the step is recorded; the counts the callback also receives are ignored.
        programmateur.Avancement = [&etapes](EtapeProgrammation etape, int, int) { etapes.append(etape); };
        const ResultatProgrammation resultat = programmateur.Programmer(lue.octets);
        QVERIFY2(resultat.Reussie(), qPrintable(resultat.message));
        QCOMPARE(resultat.message, QStringLiteral("Micrologiciel écrit et vérifié : la carte est prête."));
        // Ceiling division: an image two and a half pages long counts as three pages.
        const int pages = static_cast<int>((lue.octets.size() + TaillePage - 1) / TaillePage);
        // One writing step and one verification step per page, so 3 pages give 6 calls, writing
        // first and verification last.
        QCOMPARE(etapes.size(), 2 * pages);
        QCOMPARE(etapes.front(), EtapeProgrammation::Ecriture);
        QCOMPARE(etapes.back(), EtapeProgrammation::Verification);

        // Without avrdude the read-back is skipped, but the firmware must still run.
        if (m_avrdude) {
            QTemporaryDir dossier;
            const QString relue = dossier.filePath(QStringLiteral("flash.bin"));
            QString sortie;
            // ":r" reads the flash into a raw binary file, at the row's baud rate.
            QVERIFY2(Avrdude({"-p", "atmega328p", "-c", "arduino", "-P", carte.Esclave(), "-b", debit, "-U",
                              "flash:r:" + relue + ":r"},
                             &sortie)
                         == 0,
                     qPrintable(sortie));
            QFile fichier(relue);
            QVERIFY(fichier.open(QIODevice::ReadOnly));
            // Only the first bytes, as many as the image holds, are compared with the image; a
            // file shorter than the image fails the comparison.
            QCOMPARE(fichier.readAll().left(lue.octets.size()), lue.octets);
        }
        QVERIFY(LitSonEntree(carte.Esclave()));
    }

    // No bootloader listens on a board that already runs the firmware: the
    // programmer gives up after its few tries (about 5 s on a quiet machine;
    // the limit only tells giving up from trying without end), having sent
    // it nothing, and the board reads as before.
    void carteDejaProgrammee()
    {
        // Without --vierge the board starts already running the firmware.
        ProcessusBoitier carte(qEnvironmentVariable("MIVOR_BOITIER_AVR"),
                               {"--redemarrage", "--entree", QStringLiteral("fixe:%1").arg(LectureA2V5)});
        QVERIFY(!carte.Esclave().isEmpty());
        QVERIFY(LitSonEntree(carte.Esclave()));
        Programmateur programmateur(ReglagesVers(carte.Esclave()));
        QElapsedTimer duree;
        duree.start();
        const ResultatProgrammation resultat = programmateur.Programmer(LireFichierHex(Hex("MIVOR_MICROLOGICIEL_16MHZ")).octets);
        QCOMPARE(resultat.issue, ResultatProgrammation::Issue::PasDeReponse);
        QVERIFY2(resultat.message.startsWith(QStringLiteral("La carte ne répond pas.")), qPrintable(resultat.message));
        // Failing this bound means the programmer kept trying; the expected few seconds are well
        // below it.
        QVERIFY2(duree.elapsed() < 30000, qPrintable(QString::number(duree.elapsed())));
        QVERIFY(LitSonEntree(carte.Esclave()));
    }

    // The board vanishes with its line half-way through the writing.
    void carteDebrancheePendantLEcriture()
    {
        ProcessusBoitier carte(qEnvironmentVariable("MIVOR_BOITIER_AVR"), Vierge(QStringLiteral("16000000")));
        QVERIFY(!carte.Esclave().isEmpty());
        Programmateur programmateur(ReglagesVers(carte.Esclave()));
        // The emulator is killed from inside the first progress report whose done count is 1, so
        // the programmer is in the middle of its pages when the line dies.
        programmateur.Avancement = [&carte](EtapeProgrammation, int fait, int) {
            if (fait == 1)
                carte.Arreter(SIGKILL);
        };
        // Eight pages of filler bytes, so pages remain to be written after the kill.
        const ResultatProgrammation resultat = programmateur.Programmer(QByteArray(8 * TaillePage, '\x5A'));
        QCOMPARE(resultat.issue, ResultatProgrammation::Issue::Interrompue);
        QVERIFY2(resultat.message.startsWith(QStringLiteral("La carte a été débranchée pendant l'écriture : elle est "
                                                            "restée sans micrologiciel complet.")),
                 qPrintable(resultat.message));
    }

    // The command a terminal offers does the same.
    void flasherProgrammeLaCarte()
    {
        ProcessusBoitier carte(qEnvironmentVariable("MIVOR_BOITIER_AVR"), Vierge(QStringLiteral("16000000")));
        QVERIFY(!carte.Esclave().isEmpty());
        QProcess flasher;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        // The flasher takes the image path from the environment and the device as its only
        // argument.
        environnement.insert(QStringLiteral("MIVOR_MICROLOGICIEL_HEX"), Hex("MIVOR_MICROLOGICIEL_16MHZ"));
        flasher.setProcessEnvironment(environnement);
        flasher.start(qEnvironmentVariable("MIVOR_FLASHER"), {carte.Esclave()});
        QVERIFY(flasher.waitForFinished(30000));
        // Nothing may go to stderr, and stdout must be exactly the two lines, with the image path
        // and the device filled in.
        QCOMPARE(QString::fromUtf8(flasher.readAllStandardError()), QString());
        QCOMPARE(flasher.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(flasher.readAllStandardOutput()),
                 QStringLiteral("Écriture de %1 sur la carte de %2…\nMicrologiciel écrit et vérifié : la carte est "
                                "prête.\n")
                     .arg(Hex("MIVOR_MICROLOGICIEL_16MHZ"), carte.Esclave()));
        QVERIFY(LitSonEntree(carte.Esclave()));
    }

    // A damaged copy of the real image is refused, naming the line.
    void imageEndommagee()
    {
        QFile original(Hex("MIVOR_MICROLOGICIEL_16MHZ"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Splitting on '\n' alone keeps any '\r' at each line's end, and join restores the file
        // byte for byte.
        QList<QByteArray> lignes = original.readAll().split('\n');
        QVERIFY(lignes.size() > 4);
        // In an Intel HEX record, index 9 is the first data digit after the colon, byte count,
        // address and type; flipping it between '0' and '1' changes the data but not the record's
        // checksum.
        lignes[2][9] = lignes[2][9] == '0' ? '1' : '0';
        const ImageHex image = LireImageHex(lignes.join('\n'));
        QCOMPARE(image.refus, ImageHex::Refus::Endommage);
        // Lines are counted from 1, so the third record, index 2, is reported as "ligne 3".
        QVERIFY2(image.erreur.startsWith(QStringLiteral("ligne 3 : sa somme de contrôle est fausse")),
                 qPrintable(image.erreur));
    }

private:
    bool m_avrdude = false;
};

// The programming tests open no windows, so no GUI application is created.
QTEST_GUILESS_MAIN(TestMicrologicielProgrammation)
#include "test_micrologiciel_programmation.moc"
