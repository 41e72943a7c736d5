// Which device each port opens, and the choices kept between sessions.
#include "core/ligne/choix_enregistres.h"
#include "core/ligne/choix_peripherique.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Registering OriginePeripherique as a metatype is what lets preseance_data use it as a QTest
// column type and lets QFETCH read it back.
Q_DECLARE_METATYPE(OriginePeripherique)

namespace {

// Only the path and the USB flag are set; description, maker and USB identifiers keep their
// defaults, and libelle fills them itself where a row needs them.
PortPresent Port(const QString &chemin, bool usb)
{
    PortPresent port;
    port.chemin = chemin;
    port.adaptateurUsb = usb;
    return port;
}

// These three port lists drive detection in preseance. With no adapter, nothing is detected. With
// one adapter next to ttyS0, Com1 takes ttyACM0. With two adapters, the rows expect the platform
// default, so no adapter is picked when more than one is present.
const QList<PortPresent> AucunAdaptateur = {Port(QStringLiteral("/dev/ttyS0"), false)};
const QList<PortPresent> UnAdaptateur = {Port(QStringLiteral("/dev/ttyS0"), false),
                                         Port(QStringLiteral("/dev/ttyACM0"), true)};
const QList<PortPresent> DeuxAdaptateurs = {Port(QStringLiteral("/dev/ttyACM0"), true),
                                            Port(QStringLiteral("/dev/ttyUSB0"), true)};

} // namespace

// Checks which device a port number opens, how present ports are labelled (including ports
// described by Windows), and how choices are saved to and read back from the settings file.
class TestChoixPeripherique : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void preseance_data();
    void preseance();
    void libelle_data();
    void libelle();
    void portWindows_data();
    void portWindows();
    void choixEnregistre_allerRetour();
    void cheminPeripherique_data();
    void cheminPeripherique();
    void reglagesAbsurdes_data();
    void reglagesAbsurdes();
    void fichierIllisible_aucunChoix();

private:
    void EcrireReglages(const QByteArray &contenu);

    // This folder becomes XDG_CONFIG_HOME, so every settings file the tests write lands inside it
    // and goes away with it.
    QTemporaryDir m_config;
};

// The variable must be set before FichierReglages is first used. The comparison proves the
// settings path resolves under the temporary folder before any test writes a file.
void TestChoixPeripherique::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QCOMPARE(FichierReglages(), m_config.filePath(QStringLiteral("mivor/mivor.conf")));
}

// Removing the mivor folder before each test means no test starts with choices saved by another.
void TestChoixPeripherique::init()
{
    QDir(m_config.filePath(QStringLiteral("mivor"))).removeRecursively();
}

// A failing QVERIFY here returns only from this helper: the failure is recorded, but the calling
// test goes on to its own checks.
void TestChoixPeripherique::EcrireReglages(const QByteArray &contenu)
{
    QVERIFY(QDir(m_config.path()).mkpath(QStringLiteral("mivor")));
    QFile fichier(FichierReglages());
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(contenu);
}

// The rows show the precedence. The variable comes first, then the saved choice, then a lone
// adapter (Com1 only), then the platform default /dev/ttyS(n-1). For example, Com2 falls back to
// /dev/ttyS1 and Com4 to /dev/ttyS3.
void TestChoixPeripherique::preseance_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("choix");
    QTest::addColumn<QList<PortPresent>>("presents");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<OriginePeripherique>("origine");

    const QString pty = QStringLiteral("/dev/pts/7");
    const QString choisi = QStringLiteral("/dev/ttyUSB3");
    const auto Variable = OriginePeripherique::Variable;
    const auto Choisi = OriginePeripherique::Choisi;
    const auto Detecte = OriginePeripherique::Detecte;
    const auto ParDefaut = OriginePeripherique::ParDefaut;
    // Each shared row is built once for Com1 and once for Com2, with its name prefixed "Com1: " or
    // "Com2: ", so the two ports follow the same rules.
    for (int numero : {1, 2}) {
        const QString defaut = QStringLiteral("/dev/ttyS%1").arg(numero - 1);
        const QByteArray com = "Com" + QByteArray::number(numero);
        QTest::newRow(com + ": variable over all") << numero << pty << choisi << UnAdaptateur << pty << Variable;
        QTest::newRow(com + ": choice over an adapter") << numero << "" << choisi << UnAdaptateur << choisi << Choisi;
        QTest::newRow(com + ": two adapters, choice") << numero << "" << choisi << DeuxAdaptateurs << choisi << Choisi;
        QTest::newRow(com + ": two adapters") << numero << "" << "" << DeuxAdaptateurs << defaut << ParDefaut;
        QTest::newRow(com + ": no adapter") << numero << "" << "" << AucunAdaptateur << defaut << ParDefaut;
        QTest::newRow(com + ": no port at all") << numero << "" << "" << QList<PortPresent>{} << defaut << ParDefaut;
    }
    // Only Com1 takes a detected adapter; with the same single adapter present, Com2 still opens
    // its default.
    QTest::newRow("Com1: the only adapter") << 1 << "" << "" << UnAdaptateur << "/dev/ttyACM0" << Detecte;
    QTest::newRow("Com2: never an adapter") << 2 << "" << "" << UnAdaptateur << "/dev/ttyS1" << ParDefaut;
    QTest::newRow("Com4: the platform's fourth") << 4 << "" << "" << AucunAdaptateur << "/dev/ttyS3" << ParDefaut;
}

void TestChoixPeripherique::preseance()
{
    QFETCH(int, numero);
    QFETCH(QString, variable);
    QFETCH(QString, choix);
    QFETCH(QList<PortPresent>, presents);
    QFETCH(QString, chemin);
    QFETCH(OriginePeripherique, origine);
    const PeripheriqueChoisi choisi = ChoisirPeripherique(numero, variable, choix, presents);
    QCOMPARE(choisi.chemin, chemin);
    QCOMPARE(choisi.origine, origine);
}

void TestChoixPeripherique::libelle_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("fabricant");
    QTest::addColumn<int>("fournisseur");
    QTest::addColumn<int>("produit");
    QTest::addColumn<QString>("libelle");

    // The label is the path, a dash, the description, the maker and then the USB identifiers as
    // four lower-case hex digits each; 0x43 prints as 0043. The maker is left out where the
    // description already names it, as "Arduino Uno" does for the Arduino maker.
    QTest::newRow("maker named by the description")
        << "Arduino Uno" << "Arduino (www.arduino.cc)" << 0x2341 << 0x43 << "/dev/ttyACM0 — Arduino Uno (2341:0043)";
    QTest::newRow("maker not named") << "FT232R USB UART" << "FTDI" << 0x0403 << 0x6001
                                     << "/dev/ttyACM0 — FT232R USB UART FTDI (0403:6001)";
    QTest::newRow("nothing known") << "" << "" << -1 << -1 << "/dev/ttyACM0";
    QTest::newRow("identifiers only") << "" << "" << 0x1a86 << 0x7523 << "/dev/ttyACM0 — (1a86:7523)";
}

void TestChoixPeripherique::libelle()
{
    QFETCH(QString, description);
    QFETCH(QString, fabricant);
    QFETCH(int, fournisseur);
    QFETCH(int, produit);
    QFETCH(QString, libelle);
    PortPresent port = Port(QStringLiteral("/dev/ttyACM0"), true);
    port.description = description;
    port.fabricant = fabricant;
    // A value of -1 leaves the identifier unset. In the "nothing known" row that drops the whole
    // identifier part, so the label is the bare path.
    if (fournisseur >= 0)
        port.fournisseurUsb = static_cast<quint16>(fournisseur);
    if (produit >= 0)
        port.produitUsb = static_cast<quint16>(produit);
    QCOMPARE(LibellePort(port), libelle);
}

void TestChoixPeripherique::portWindows_data()
{
    QTest::addColumn<QString>("nomAffiche");
    QTest::addColumn<QString>("descriptionAppareil");
    QTest::addColumn<QString>("fabricant");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<bool>("adaptateur");

    // The rows show the rules for a Windows port. A friendly name ending in this port's own
    // "(COM3)" loses that suffix, while one naming another port is kept whole. The device
    // description is used when there is no friendly name. Vendor and product are read from the
    // instance id, whether it is in either case and joined by & or +, and an ACPI instance is not
    // an adapter.
    QTest::newRow("USB CDC board") << "Arduino Uno (COM3)" << "" << "Arduino LLC (www.arduino.cc)"
                                   << "USB\\VID_2341&PID_0043\\85734323430351F0E1A1"
                                   << "COM3 — Arduino Uno (2341:0043)" << true;
    QTest::newRow("adapter on a bus of its own")
        << "USB Serial Port (COM3)" << "" << "FTDI" << "FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000"
        << "COM3 — USB Serial Port FTDI (0403:6001)" << true;
    QTest::newRow("no friendly name, lower-case id")
        << "" << "Périphérique série USB" << "Microsoft" << "usb\\vid_1a86&pid_7523\\5&2a6b8e5&0&2"
        << "COM3 — Périphérique série USB Microsoft (1a86:7523)" << true;
    QTest::newRow("motherboard port") << "Port de communication (COM3)" << "" << "(Types de ports standard)"
                                      << "ACPI\\PNP0501\\1"
                                      << "COM3 — Port de communication (Types de ports standard)" << false;
    QTest::newRow("friendly name of another port kept whole")
        << "Port de communication (COM1)" << "" << "" << "ACPI\\PNP0501\\1"
        << "COM3 — Port de communication (COM1)" << false;
}

void TestChoixPeripherique::portWindows()
{
    QFETCH(QString, nomAffiche);
    QFETCH(QString, descriptionAppareil);
    QFETCH(QString, fabricant);
    QFETCH(QString, instance);
    QFETCH(QString, libelle);
    QFETCH(bool, adaptateur);
    const PortPresent port =
        PortDecritParWindows(QStringLiteral("COM3"), nomAffiche, descriptionAppareil, fabricant, instance);
    QCOMPARE(LibellePort(port), libelle);
    QCOMPARE(port.adaptateurUsb, adaptateur);
    // A lone adapter is what Com1 opens.
    const PeripheriqueChoisi choisi = ChoisirPeripherique(1, {}, {}, {port});
    QCOMPARE(choisi.origine, adaptateur ? OriginePeripherique::Detecte : OriginePeripherique::ParDefaut);
}

void TestChoixPeripherique::choixEnregistre_allerRetour()
{
    // Nothing is saved yet, so the first read gives an empty string rather than failing.
    QCOMPARE(ChoixEnregistre(2), QString());
    QVERIFY(EnregistrerChoix(2, QStringLiteral("/dev/ttyUSB0")));
    QVERIFY(EnregistrerChoix(4, QStringLiteral("/dev/pts/9")));
    QCOMPARE(ChoixEnregistre(2), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(ChoixEnregistre(4), QStringLiteral("/dev/pts/9"));
    QCOMPARE(ChoixEnregistre(1), QString());

    QFile fichier(FichierReglages());
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    const QByteArray contenu = fichier.readAll();
    // The file is expected to keep the choices in a [ports] group as com2 and com4 keys, in that
    // order.
    QVERIFY2(contenu.contains("[ports]\ncom2=/dev/ttyUSB0\ncom4=/dev/pts/9\n"), contenu.constData());
    fichier.close();

    // An empty path takes the choice back.
    QVERIFY(EnregistrerChoix(2, QString()));
    QCOMPARE(ChoixEnregistre(2), QString());
    QCOMPARE(ChoixEnregistre(4), QStringLiteral("/dev/pts/9"));
}

void TestChoixPeripherique::cheminPeripherique_data()
{
    QTest::addColumn<QString>("saisi");
    QTest::addColumn<QString>("chemin");
    // Entries are trimmed. A name with no slash gets /dev/ in front, while one holding a slash is
    // kept as given, even a relative one like pts/3. Empty or blank entries give an empty path.
    QTest::newRow("bare name") << "ttyUSB0" << "/dev/ttyUSB0";
    QTest::newRow("bare name in blanks") << "  ttyACM1 " << "/dev/ttyACM1";
    QTest::newRow("absolute path") << "/dev/ttyS1" << "/dev/ttyS1";
    QTest::newRow("path under /dev") << "pts/3" << "pts/3";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks") << "   " << "";
}

// A bare name is checked and saved as the device of /dev it names, even
// where the current folder holds a file of that name.
void TestChoixPeripherique::cheminPeripherique()
{
    QFETCH(QString, saisi);
    QFETCH(QString, chemin);
    QCOMPARE(CheminPeripherique(saisi), chemin);
    const QString ici = QDir::currentPath();
    // The current folder is moved into the test folder so that a namesake file of a bare name sits
    // where a relative lookup would find it. It is restored before the final comparison so that a
    // mismatch does not leave it moved.
    QVERIFY(QDir::setCurrent(m_config.path()));
    // Only a bare name gets a namesake here: nothing outside this folder is
    // ever opened.
    const bool nu = !saisi.trimmed().isEmpty() && !saisi.contains(u'/');
    // For entries that are not bare, this file is never opened or removed.
    QFile homonyme(m_config.filePath(saisi.trimmed()));
    if (nu)
        QVERIFY(homonyme.open(QIODevice::WriteOnly));
    QVERIFY(EnregistrerChoix(3, saisi));
    const QString enregistre = ChoixEnregistre(3);
    if (nu)
        homonyme.remove();
    QVERIFY(QDir::setCurrent(ici));
    QCOMPARE(enregistre, chemin);
}

void TestChoixPeripherique::reglagesAbsurdes_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("com2");

    // A real regular file is created so that the "regular file" row can check that only device
    // paths are accepted, not just any existing path.
    const QString ordinaire = m_config.filePath(QStringLiteral("ordinaire.txt"));
    QFile fichier(ordinaire);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    const QByteArray fichierOrdinaire = QFile::encodeName(ordinaire);
    QTest::newRow("empty path") << QByteArray("[ports]\ncom2=\n") << QString();
    QTest::newRow("blanks") << QByteArray("[ports]\ncom2=\"   \"\n") << QString();
    // A path to an ordinary file, the folder /tmp, a comma-separated list and a key outside
    // [ports] all read as no choice.
    QTest::newRow("regular file") << "[ports]\ncom2=" + fichierOrdinaire + "\n" << QString();
    QTest::newRow("folder") << QByteArray("[ports]\ncom2=/tmp\n") << QString();
    QTest::newRow("list") << QByteArray("[ports]\ncom2=/dev/ttyUSB0, /dev/ttyUSB1\n") << QString();
    QTest::newRow("other group") << QByteArray("[General]\ncom2=/dev/ttyUSB0\n") << QString();
    // The explicit length of 10 keeps the leading NUL byte and the rest in the array instead of
    // stopping at the first byte.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe[ports\n=\n\x01\x02", 10) << QString();
    QTest::newRow("junk around a good key")
        << QByteArray("garbage\n[[[\n[ports]\n=x\ncom2=/dev/ttyUSB0\ncom9=/dev/ttyUSB1\n") << "/dev/ttyUSB0";
    // A device that does not exist is still returned, so a saved choice survives while its adapter
    // is unplugged.
    QTest::newRow("a missing device is a choice") << QByteArray("[ports]\ncom2=/dev/ttyUSB7\n") << "/dev/ttyUSB7";
    QTest::newRow("a bare name is a device of /dev") << QByteArray("[ports]\ncom2=ttyACM3\n") << "/dev/ttyACM3";
}

void TestChoixPeripherique::reglagesAbsurdes()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, com2);
    EcrireReglages(contenu);
    QCOMPARE(ChoixEnregistre(2), com2);
    // Checking Com1 too shows that junk lines and stray keys such as com9 never turn into another
    // port's choice.
    QCOMPARE(ChoixEnregistre(1), QString());
}

void TestChoixPeripherique::fichierIllisible_aucunChoix()
{
    // A folder where the file should be can be neither read nor written.
    QVERIFY(QDir(m_config.path()).mkpath(QStringLiteral("mivor/mivor.conf")));
    QCOMPARE(ChoixEnregistre(1), QString());
    // With a folder in the file's place, reading gives no choice and saving reports failure, and
    // the folder is left as it was.
    QVERIFY(!EnregistrerChoix(1, QStringLiteral("/dev/ttyUSB0")));
    QVERIFY(QFileInfo(FichierReglages()).isDir());
}

// The GUI-less main runs these tests without a GUI application, since nothing here needs a window.
QTEST_GUILESS_MAIN(TestChoixPeripherique)
#include "test_choix_peripherique.moc"
