// The command line: what it asks for, and the programs as a user starts
// them. MIVOR_PROGRAMME, MIVOR_BOITIER and MIVOR_BOITIER_AVR name the
// programs under test, the built ones or the installed ones; the emulated box
// is left out when it is not built.

#include "app/ligne_de_commande.h"
#include "support/pseudo_terminal.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Lets QTest::addColumn and QFETCH carry DemandeLigne values in the data rows.
Q_DECLARE_METATYPE(DemandeLigne)

namespace {

// A single bound for every wait on a started program and on the pseudo-terminal, so a program that
// hangs fails the test instead of stalling the run.
constexpr int DelaiMs = 20000;

// What Executer collects from a run: exit code, exit status, and both output streams decoded as
// UTF-8.
struct Sortie {
    int code = -1;
    QProcess::ExitStatus etat = QProcess::CrashExit;
    QString standard;
    QString erreur;
};

// No display at all unless a test gives one: what works here works in a
// terminal with none.
QProcessEnvironment EnvironnementSansEcran()
{
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // With all three removed, the program neither sees a display nor has a platform chosen for it.
    // Tests that want a platform put QT_QPA_PLATFORM back.
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environnement.remove(QString::fromLatin1(variable));
    return environnement;
}

// variableProgramme is the name of an environment variable holding the program's path, not the
// path itself.
void Demarrer(QProcess &processus, const QString &variableProgramme, const QStringList &arguments,
              const QProcessEnvironment &environnement)
{
    processus.setProcessEnvironment(environnement);
    processus.start(qEnvironmentVariable(qPrintable(variableProgramme)), arguments);
}

// The emulated box is tested only when the variable naming it is set and not empty.
bool AvecBoitierAvr()
{
    return !qEnvironmentVariableIsEmpty("MIVOR_BOITIER_AVR");
}

// The default environment has no display. The process is read after waiting at most DelaiMs, and
// callers check etat and code to judge how the run ended.
Sortie Executer(const QString &variableProgramme, const QStringList &arguments,
                const QProcessEnvironment &environnement = EnvironnementSansEcran())
{
    QProcess processus;
    Demarrer(processus, variableProgramme, arguments, environnement);
    processus.waitForFinished(DelaiMs);
    return {processus.exitCode(), processus.exitStatus(), QString::fromUtf8(processus.readAllStandardOutput()),
            QString::fromUtf8(processus.readAllStandardError())};
}

} // namespace

// Rows that call LireLigneDeCommande or PlateformeDesignee test in-process parsing. The others
// start the real programs and check their output and exit codes.
class TestLigneDeCommande : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
    void echelle_data();
    void echelle();
    void plateformeDesignee_data();
    void plateformeDesignee();
    void version_data();
    void version();
    void aide();
    void erreurs_data();
    void erreurs();
    void demarrage_data();
    void demarrage();
    void optionDeQtLueParQt();
    void echelleRetenue();
};

void TestLigneDeCommande::lecture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<DemandeLigne>("demande");
    QTest::addColumn<QString>("erreur");

    // With no arguments the program simply starts, and the error text stays empty.
    QTest::newRow("rien") << QStringList{} << DemandeLigne::Demarrer << QString();
    QTest::newRow("--version") << QStringList{"--version"} << DemandeLigne::Version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << DemandeLigne::Version << QString();
    QTest::newRow("--help") << QStringList{"--help"} << DemandeLigne::Aide << QString();
    QTest::newRow("-h") << QStringList{"-h"} << DemandeLigne::Aide << QString();
    // Help wins over version whatever their order: "--version" comes first here and Aide is still
    // the result.
    QTest::newRow("l'aide avant la version") << QStringList{"--version", "--help"} << DemandeLigne::Aide
                                             << QString();
    // A Qt option and its value are passed over, so "--version" after them is still read.
    QTest::newRow("la version malgré une option de Qt")
        << QStringList{"-platform", "offscreen", "--version"} << DemandeLigne::Version << QString();
    // Read as compacted letters, these options of Qt would hold -v and -h.
    QTest::newRow("-reverse n'est pas -v") << QStringList{"-reverse"} << DemandeLigne::Erreur
                                           << QStringLiteral("option inconnue « --reverse »");
    // A single-dash word is read as a long option and reported with two dashes, "--stylesheet",
    // not split into letters.
    QTest::newRow("-stylesheet n'est pas -h") << QStringList{"-stylesheet"} << DemandeLigne::Erreur
                                              << QStringLiteral("option inconnue « --stylesheet »");
    QTest::newRow("option inconnue") << QStringList{"--couleur"} << DemandeLigne::Erreur
                                     << QStringLiteral("option inconnue « --couleur »");
    QTest::newRow("lettre inconnue") << QStringList{"-x"} << DemandeLigne::Erreur
                                     << QStringLiteral("option inconnue « -x »");
    QTest::newRow("argument") << QStringList{"mesure.txt"} << DemandeLigne::Erreur
                              << QStringLiteral("argument inattendu « mesure.txt »");
    // The scale takes a comma or a dot as the decimal mark, and its value either as the next
    // argument or after "=".
    QTest::newRow("--echelle 1,5") << QStringList{"--echelle", "1,5"} << DemandeLigne::Demarrer << QString();
    QTest::newRow("--echelle=1.5") << QStringList{"--echelle=1.5"} << DemandeLigne::Demarrer << QString();
    // 0 is outside 1 to 3, and the message quotes the refused text as given.
    QTest::newRow("--echelle 0") << QStringList{"--echelle", "0"} << DemandeLigne::Erreur
                                 << QStringLiteral("échelle « 0 » refusée : un nombre de 1 à 3 est attendu, "
                                                   "par exemple 1,5");
    QTest::newRow("--echelle abc") << QStringList{"--echelle", "abc"} << DemandeLigne::Erreur
                                   << QStringLiteral("échelle « abc » refusée : un nombre de 1 à 3 est attendu, "
                                                     "par exemple 1,5");
    // When --echelle ends the line, the error differs from a refused value.
    QTest::newRow("--echelle sans nombre")
        << QStringList{"--echelle"} << DemandeLigne::Erreur
        << QStringLiteral("l'option « --echelle » attend un nombre de 1 à 3, par exemple 1,5");
    // Help still wins when a scale before it is refused.
    QTest::newRow("l'aide malgré une échelle refusée")
        << QStringList{"--echelle", "9", "--help"} << DemandeLigne::Aide << QString();
}

// The expected scale is 0.0 whenever none is kept: no option, out of range, or unreadable.
void TestLigneDeCommande::echelle_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("echelle");

    // 0: none read.
    QTest::newRow("sans option") << QStringList{} << 0.0;
    QTest::newRow("1") << QStringList{"--echelle", "1"} << 1.0;
    QTest::newRow("1,5") << QStringList{"--echelle", "1,5"} << 1.5;
    QTest::newRow("1.5") << QStringList{"--echelle", "1.5"} << 1.5;
    QTest::newRow("=1,25") << QStringList{"--echelle=1,25"} << 1.25;
    QTest::newRow("3") << QStringList{"--echelle", "3"} << 3.0;
    // Blanks around the number are ignored: " 2 " reads as 2.
    QTest::newRow("blancs") << QStringList{"--echelle", " 2 "} << 2.0;
    // When the option comes twice, the last one counts: 2 and then 1,5 gives 1.5.
    QTest::newRow("la dernière") << QStringList{"--echelle", "2", "--echelle", "1,5"} << 1.5;
    // Before Qt takes its options out, the scale is read all the same.
    QTest::newRow("après une option de Qt") << QStringList{"-platform", "offscreen", "--echelle", "2"} << 2.0;
    QTest::newRow("0") << QStringList{"--echelle", "0"} << 0.0;
    // 0,99 and 3,01 fall just outside, while the rows for 1 and 3 pass, so both bounds are
    // included.
    QTest::newRow("0,99") << QStringList{"--echelle", "0,99"} << 0.0;
    QTest::newRow("3,01") << QStringList{"--echelle", "3,01"} << 0.0;
    QTest::newRow("4") << QStringList{"--echelle", "4"} << 0.0;
    QTest::newRow("-2") << QStringList{"--echelle", "-2"} << 0.0;
    QTest::newRow("abc") << QStringList{"--echelle", "abc"} << 0.0;
    // A second decimal mark or a trailing letter refuses the whole value, not just its tail.
    QTest::newRow("1,5,2") << QStringList{"--echelle", "1,5,2"} << 0.0;
    QTest::newRow("1,5x") << QStringList{"--echelle", "1,5x"} << 0.0;
    QTest::newRow("vide") << QStringList{"--echelle", ""} << 0.0;
    // Values such as nan and inf, which some number parsers accept, are refused.
    QTest::newRow("nan") << QStringList{"--echelle", "nan"} << 0.0;
    QTest::newRow("inf") << QStringList{"--echelle", "inf"} << 0.0;
}

void TestLigneDeCommande::echelle()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, echelle);

    // Argument 0 is the program's name, as in argv, so the options start at index 1.
    arguments.prepend(QStringLiteral("mivor"));
    const std::optional<double> lue = LireLigneDeCommande(arguments).echelle;
    // value_or(0.0) makes a missing scale compare equal to the 0.0 rows.
    QCOMPARE(lue.value_or(0.0), echelle);
}

void TestLigneDeCommande::lecture()
{
    QFETCH(QStringList, arguments);
    QFETCH(DemandeLigne, demande);
    QFETCH(QString, erreur);

    arguments.prepend(QStringLiteral("mivor"));
    const LigneDeCommande ligne = LireLigneDeCommande(arguments);
    QCOMPARE(ligne.demande, demande);
    QCOMPARE(ligne.erreur, erreur);
}

void TestLigneDeCommande::plateformeDesignee_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("designee");

    // An unknown option names no platform.
    QTest::newRow("rien") << QStringList{"--couleur"} << QStringList{} << false;
    // DISPLAY set but empty does not count as a display.
    QTest::newRow("variable vide") << QStringList{} << QStringList{"DISPLAY="} << false;
    QTest::newRow("X11") << QStringList{} << QStringList{"DISPLAY=:0"} << true;
    QTest::newRow("Wayland") << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
    QTest::newRow("plateforme par variable") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    QTest::newRow("-platform") << QStringList{"--couleur", "-platform", "offscreen"} << QStringList{} << true;
    QTest::newRow("--platform") << QStringList{"--platform", "offscreen"} << QStringList{} << true;
    QTest::newRow("-display") << QStringList{"-display", ":1"} << QStringList{} << true;
    // "-platform" seen only as the value of another option does not count.
    QTest::newRow("un nom pareil en valeur") << QStringList{"--couleur=-platform"} << QStringList{} << false;
}

void TestLigneDeCommande::plateformeDesignee()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(bool, designee);

    // The environment starts empty, not from the system's, so only the row's variables are
    // present.
    QProcessEnvironment environnement;
    for (const QString &variable : variables)
        environnement.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    arguments.prepend(QStringLiteral("mivor"));
    QCOMPARE(PlateformeDesignee(arguments, environnement), designee);
}

// One row per program and option. MIVOR_VERSION is pasted into the expected line when this file is
// compiled.
void TestLigneDeCommande::version_data()
{
    QTest::addColumn<QString>("programme");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("attendu");

    for (const QString option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        QTest::addRow("mivor %s", qPrintable(option))
            << QStringLiteral("MIVOR_PROGRAMME") << option << QStringLiteral("mivor " MIVOR_VERSION "\n");
        QTest::addRow("mivor-boitier %s", qPrintable(option))
            << QStringLiteral("MIVOR_BOITIER") << option << QStringLiteral("mivor-boitier " MIVOR_VERSION "\n");
        // Rows for the emulated box exist only when it is built.
        if (AvecBoitierAvr())
            QTest::addRow("mivor-boitier-avr %s", qPrintable(option))
                << QStringLiteral("MIVOR_BOITIER_AVR") << option
                << QStringLiteral("mivor-boitier-avr " MIVOR_VERSION "\n");
    }
}

void TestLigneDeCommande::version()
{
    QFETCH(QString, programme);
    QFETCH(QString, option);
    QFETCH(QString, attendu);

    const Sortie sortie = Executer(programme, {option});
    QCOMPARE(sortie.etat, QProcess::NormalExit);
    QCOMPARE(sortie.code, 0);
    // Standard output must be exactly the name, a space, the version and a newline.
    QCOMPARE(sortie.standard, attendu);
    QCOMPARE(sortie.erreur, QString());
}

void TestLigneDeCommande::aide()
{
    const Sortie sortie = Executer(QStringLiteral("MIVOR_PROGRAMME"), {QStringLiteral("--help")});
    QCOMPARE(sortie.etat, QProcess::NormalExit);
    QCOMPARE(sortie.code, 0);
    QCOMPARE(sortie.erreur, QString());
    // Only these fragments are required, so the rest of the help text can change without breaking
    // the test.
    for (const QString &attendu : {QStringLiteral("Usage : mivor"), QStringLiteral("--version"),
                                   QStringLiteral("MIVOR_COM1 à MIVOR_COM4"), QStringLiteral("menu « Aide »"),
                                   QStringLiteral("/share/doc/mivor/guide.pdf\n")})
        QVERIFY2(sortie.standard.contains(attendu), qPrintable(attendu + QStringLiteral(" in:\n") + sortie.standard));

    const Sortie boitier = Executer(QStringLiteral("MIVOR_BOITIER"), {QStringLiteral("--help")});
    QCOMPARE(boitier.code, 0);
    QVERIFY2(boitier.standard.contains(QStringLiteral("--entree")), qPrintable(boitier.standard));

    // Without the emulated box, its help is not checked.
    if (!AvecBoitierAvr())
        return;
    const Sortie avr = Executer(QStringLiteral("MIVOR_BOITIER_AVR"), {QStringLiteral("--help")});
    QCOMPARE(avr.code, 0);
    QCOMPARE(avr.erreur, QString());
    for (const QString &attendu : {QStringLiteral("Usage: "), QStringLiteral("--entree"), QStringLiteral("--micrologiciel"),
                                   QStringLiteral("--redemarrage")})
        QVERIFY2(avr.standard.contains(attendu), qPrintable(attendu + QStringLiteral(" in:\n") + avr.standard));
}

// An empty plateforme means no QT_QPA_PLATFORM at all, so the program runs with no display.
void TestLigneDeCommande::erreurs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("plateforme");
    QTest::addColumn<QString>("message");

    QTest::newRow("option inconnue") << QStringList{"--couleur"} << QStringLiteral("offscreen")
                                     << QStringLiteral("option inconnue « --couleur »");
    QTest::newRow("argument") << QStringList{"mesure.txt"} << QStringLiteral("offscreen")
                              << QStringLiteral("argument inattendu « mesure.txt »");
    // A terminal with no display: answered before Qt, which would abort.
    QTest::newRow("option inconnue sans écran") << QStringList{"--bogus"} << QString()
                                                << QStringLiteral("option inconnue « --bogus »");
    QTest::newRow("argument sans écran") << QStringList{"mesure.txt"} << QString()
                                         << QStringLiteral("argument inattendu « mesure.txt »");
    QTest::newRow("erreur après une option de Qt") << QStringList{"-platform", "offscreen", "--bogus"} << QString()
                                                   << QStringLiteral("option inconnue « --bogus »");
    // Each refused scale is tried both with and without a platform, and the message is the same
    // either way.
    for (const char *echelle : {"0", "4", "abc"}) {
        const QString message =
            QStringLiteral("échelle « %1 » refusée : un nombre de 1 à 3 est attendu, par exemple 1,5").arg(echelle);
        QTest::addRow("--echelle %s", echelle)
            << QStringList{"--echelle", echelle} << QStringLiteral("offscreen") << message;
        QTest::addRow("--echelle %s sans écran", echelle) << QStringList{"--echelle", echelle} << QString() << message;
    }
    QTest::newRow("--echelle sans nombre")
        << QStringList{"--echelle"} << QString()
        << QStringLiteral("l'option « --echelle » attend un nombre de 1 à 3, par exemple 1,5");
}

void TestLigneDeCommande::erreurs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, plateforme);
    QFETCH(QString, message);

    QProcessEnvironment environnement = EnvironnementSansEcran();
    // The platform goes into the environment only when the row names one.
    if (!plateforme.isEmpty())
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), plateforme);
    const Sortie sortie = Executer(QStringLiteral("MIVOR_PROGRAMME"), arguments, environnement);
    QCOMPARE(sortie.etat, QProcess::NormalExit);
    // A refused command line exits normally with code 2, and standard output stays empty.
    QCOMPARE(sortie.code, 2);
    QCOMPARE(sortie.standard, QString());
    // After what Qt may say about its own setting up.
    const QString attendu = QStringLiteral("mivor : %1\nEssayez « mivor --help ».\n").arg(message);
    // endsWith, not equality: the two-line message has to come last.
    QVERIFY2(sortie.erreur.endsWith(attendu), qPrintable(sortie.erreur));
}

void TestLigneDeCommande::demarrage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("plateforme");

    // Without a Qt option, the platform comes from the environment.
    QTest::newRow("sans argument") << QStringList{} << QStringLiteral("offscreen");
    // Nothing but the option chooses a platform that needs no display.
    QTest::newRow("option de Qt") << QStringList{"-platform", "offscreen"} << QString();
}

// The program starts as always: the box receives two bytes 0 and the
// program keeps running.
void TestLigneDeCommande::demarrage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, plateforme);

    // The pseudo-terminal plays the box, and its slave path is given to the program as MIVOR_COM1.
    PseudoTerminal ligne;
    QVERIFY(ligne.EstPret());
    QTemporaryDir reglages;
    QVERIFY(reglages.isValid());
    QProcessEnvironment environnement = EnvironnementSansEcran();
    if (!plateforme.isEmpty())
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), plateforme);
    environnement.insert(QStringLiteral("MIVOR_COM1"), ligne.CheminEsclave());
    // Qt's settings follow XDG_CONFIG_HOME on Linux, so this run writes its settings into the
    // temporary folder.
    environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), reglages.path());

    QProcess processus;
    // The program's output goes straight to the test's own output and is not checked here.
    processus.setProcessChannelMode(QProcess::ForwardedChannels);
    Demarrer(processus, QStringLiteral("MIVOR_PROGRAMME"), arguments, environnement);
    QVERIFY(processus.waitForStarted(DelaiMs));
    // The two zero bytes show that the program got past its startup and opened the line.
    QCOMPARE(ligne.Lire(2, DelaiMs), QByteArray(2, '\0'));
    QCOMPARE(processus.state(), QProcess::Running);
    // The program does not stop by itself, so the test ends it.
    processus.kill();
    processus.waitForFinished(DelaiMs);
}

// A platform that does not exist stops Qt itself: the option reaches Qt.
void TestLigneDeCommande::optionDeQtLueParQt()
{
    const Sortie sortie = Executer(QStringLiteral("MIVOR_PROGRAMME"),
                                   {QStringLiteral("-platform"), QStringLiteral("plateforme-inexistante")});
    // Either a crash or a non-zero exit code shows that Qt refused the platform.
    QVERIFY(sortie.etat == QProcess::CrashExit || sortie.code != 0);
    // The platform's name in the error output shows that Qt read the option, not this program's
    // parser.
    QVERIFY2(sortie.erreur.contains(QStringLiteral("plateforme-inexistante")), qPrintable(sortie.erreur));
}

// The scale asked is kept for the next starts until another is asked, a
// line refused keeps none, and on a screen too small for it the scale in
// effect is capped and the user told. Each step starts the program on a
// 1024 × 768 screen, whose taskbar leaves 720 px, in one settings folder.
void TestLigneDeCommande::echelleRetenue()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QFile ecran(dossier.filePath(QStringLiteral("ecran.json")));
    QVERIFY(ecran.open(QIODevice::WriteOnly));
    // Describes one screen 1024 × 720 at 96 dpi with a device pixel ratio of 1, for Qt's offscreen
    // platform to read through configfile.
    ecran.write(R"({"screens": [{"name": "Projecteur", "x": 0, "y": 0, "width": 1024, "height": 720,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    ecran.close();
    // XDG_CONFIG_HOME is set to the same folder below, so this is the file the program writes.
    const QString fichierReglages = dossier.filePath(QStringLiteral("mivor/mivor.conf"));
    // The notice quotes the scale the way it was asked ("1,5"), while the settings file stores it
    // with a dot.
    const auto avis = [](const char *demandee) {
        return QStringLiteral("mivor : l'échelle %1 ne tient pas sur cet écran (1024 × 720 pixels disponibles) : "
                              "échelle 1,4 appliquée\n")
            .arg(QString::fromUtf8(demandee));
    };

    struct Etape {
        QStringList arguments;
        // Steps with a code of 0 or more are expected to end by themselves with that code.
        int code; // -1: started and left running
        QString avis;
        QString retenue;
    };
    // The steps share the settings file and run in order. A start with no arguments after "2"
    // still gives the notice for 2. "0" exits with 2 and keeps 1.5. "1.2 --bogus" has a valid
    // scale but an unknown option, so the whole line is refused and 1.5 stays. "1" fits and
    // replaces it.
    const Etape etapes[] = {
        {{}, -1, {}, {}},
        {{"--echelle", "2"}, -1, avis("2"), "2"},
        {{}, -1, avis("2"), "2"},
        {{"--echelle", "1,5"}, -1, avis("1,5"), "1.5"},
        {{"--echelle", "0"}, 2, {}, "1.5"},
        {{"--echelle", "1.2", "--bogus"}, 2, {}, "1.5"},
        {{}, -1, avis("1,5"), "1.5"},
        {{"--echelle", "1"}, -1, {}, "1"},
        {{}, -1, {}, "1"},
    };
    for (const Etape &etape : etapes) {
        const QString nom = etape.arguments.isEmpty() ? QStringLiteral("(rien)") : etape.arguments.join(u' ');
        // A new pseudo-terminal for each step, so no byte from an earlier step is read.
        PseudoTerminal ligne;
        QVERIFY(ligne.EstPret());
        QProcessEnvironment environnement = EnvironnementSansEcran();
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"),
                             QStringLiteral("offscreen:configfile=") + ecran.fileName());
        environnement.insert(QStringLiteral("MIVOR_COM1"), ligne.CheminEsclave());
        environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), dossier.path());
        QProcess processus;
        Demarrer(processus, QStringLiteral("MIVOR_PROGRAMME"), etape.arguments, environnement);
        QVERIFY2(processus.waitForStarted(DelaiMs), qPrintable(nom));
        if (etape.code < 0) {
            // Started as always: the box receives its two bytes 0.
            QCOMPARE(ligne.Lire(2, DelaiMs), QByteArray(2, '\0'));
            QVERIFY2(processus.state() == QProcess::Running, qPrintable(nom));
            processus.kill();
        }
        // Waits for a killed program as well as for one exiting by itself, so the settings are
        // read only after the program is gone.
        QVERIFY2(processus.waitForFinished(DelaiMs), qPrintable(nom));
        const QString erreur = QString::fromUtf8(processus.readAllStandardError());
        if (etape.code >= 0)
            QCOMPARE(processus.exitCode(), etape.code);
        // A refused step's own message may contain "échelle " (for "0", "échelle « 0 » refusée"),
        // so the absence of a notice is checked only for steps left running.
        if (etape.avis.isEmpty())
            QVERIFY2(!erreur.contains(QStringLiteral("échelle ")) || etape.code >= 0,
                     qPrintable(nom + QStringLiteral(": ") + erreur));
        else
            QVERIFY2(erreur.endsWith(etape.avis), qPrintable(nom + QStringLiteral(": ") + erreur));
        const QSettings reglages(fichierReglages, QSettings::IniFormat);
        // A key that is absent reads as an empty string, which the first step expects.
        QCOMPARE(reglages.value(QStringLiteral("affichage/echelle")).toString(), etape.retenue);
    }
}

// Creates the application object that the in-process tests need, then runs the slots in
// declaration order.
QTEST_MAIN(TestLigneDeCommande)
#include "test_ligne_de_commande.moc"
