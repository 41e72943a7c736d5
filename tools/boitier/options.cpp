/*
 * Turns the command line into an Options value for either the simulator or the emulator, exiting
 * with status 2 and a usage hint on any bad value. Decrire registers only the options the chosen
 * program accepts. LireOptions then parses, handles help and version, and reads each value,
 * checking ranges as it goes. Three options (entree, journal, sortie) exist twice under one name,
 * with help text suited to each program. Since the parser looks values up by name, LireOptions
 * reads each of them through one variable, whichever of the pair was registered.
 */
#include "options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// A bridge's latency timer is set in milliseconds, up to a few hundred.
constexpr int LatenceMaxMs = 1000;
// The seed used when --graine is left out. It also fills the help text, so the text and the
// default stay the same.
constexpr std::uint32_t GraineParDefaut = 1;

// Registered for both programs, like --latence and --graine.
const QCommandLineOption OptionLien(
    QStringLiteral("lien"),
    QStringLiteral("Also make a symbolic link <path> to the slave (an existing link is "
                   "replaced; the link is removed at exit)."),
    QStringLiteral("path"));
// The simulator's --entree. The emulator registers OptionEntreeEmulee under the same name instead,
// with the same default boucle, so reading through this variable works for either program.
const QCommandLineOption OptionEntree(
    QStringLiteral("entree"),
    QStringLiteral("Analog input: boucle (DAC looped back, reading = DAC value), fixe:N "
                   "(N in 0..255), sinus:F, carre:F or triangle:F (F in Hz, full 0..255 "
                   "swing). sinus:F,amplitude=A,centre=C: a sine of A volts either side of C "
                   "volts of the 0..5 V input (A and C in 0..5, each 2.5 when left out), "
                   "clipped to 0..5 V. Default: boucle. Faults of the loop, combinable with commas: "
                   "boucle:decalage=D (D LSB added), boucle:gain=G (reading = round(G x "
                   "value)), boucle:manquant=C (C never read, C-1 instead), boucle:bruit=S "
                   "(Gaussian noise of S LSB rms added before rounding); readings clipped to "
                   "0..255."),
    QStringLiteral("source"), QStringLiteral("boucle"));
// At 9600 baud each 8N1 byte takes ten bits (start, eight data, stop), so 9600 / 10 = 960 readings
// a second.
const QCommandLineOption OptionSansRythme(
    QStringLiteral("sans-rythme"),
    QStringLiteral("Send readings as fast as the pseudo-terminal takes them instead of "
                   "at the 9600 baud 8N1 pace (960 a second)."));
const QCommandLineOption OptionJournal(
    QStringLiteral("journal"),
    QStringLiteral("Log every byte received to <file>, one line each: CLOCK_MONOTONIC "
                   "seconds with microseconds, then the decimal value."),
    QStringLiteral("file"));
const QCommandLineOption OptionSilence(
    QStringLiteral("silence"), QStringLiteral("Send no readings at all."));
const QCommandLineOption OptionEntreeEmulee(
    QStringLiteral("entree"),
    QStringLiteral("Voltage on ADC0: boucle (the 0..10 V DAC output through a divide-by-two), "
                   "fixe:N (N x 5/255 V, which reads N, N in 0..255), sinus:F, carre:F or "
                   "triangle:F (F in Hz, 0..5 V). sinus:F,amplitude=A,centre=C: a sine of A "
                   "volts either side of C volts (A and C in 0..5, each 2.5 when left out), "
                   "clipped to 0..5 V. Default: boucle. Faults of the loop, "
                   "combinable with commas: boucle:decalage=D, boucle:gain=G, "
                   "boucle:manquant=C, boucle:bruit=S: the voltage that reads as the simulator "
                   "reads, drawn afresh for each conversion when noisy."),
    QStringLiteral("source"), QStringLiteral("boucle"));
// Has the same name as OptionJournal. Which of the two is registered depends on the program, and
// LireOptions reads the value through OptionJournal in both cases.
const QCommandLineOption OptionJournalEmule(
    QStringLiteral("journal"),
    QStringLiteral("Log every value the firmware writes to the DAC, repeats included, to "
                   "<file>, one line each: simulated seconds with microseconds, then the "
                   "decimal value."),
    QStringLiteral("file"));
// The options from here to OptionChargeur are read only in the emulator branch of LireOptions.
const QCommandLineOption OptionMicrologiciel(
    QStringLiteral("micrologiciel"),
    QStringLiteral("Firmware image (.elf) to run. Default: the 16 MHz image installed with "
                   "this program, else the one built beside it."),
    QStringLiteral("file"));
const QCommandLineOption OptionRedemarrage(
    QStringLiteral("redemarrage"),
    QStringLiteral("Restart the chip each time a program opens the line, as an auto-reset "
                   "board does; what arrives in the following 0.5 s is lost, as with a "
                   "bootloader."));
const QCommandLineOption OptionVierge(
    QStringLiteral("vierge"),
    QStringLiteral("A blank board: the flash holds only the bootloader, which every reset starts; "
                   "each opening of the line resets the chip as an Uno's auto-reset does, and the "
                   "bootloader takes what arrives, so that a programmer can write the firmware."));
// Only its two listed clocks are accepted, and LireOptions compares the text exactly.
const QCommandLineOption OptionHorloge(
    QStringLiteral("horloge"),
    QStringLiteral("With --vierge, the chip's clock in Hz: 16000000 (Uno-class board) or 11059200 "
                   "(bare chip). Default: 16000000."),
    QStringLiteral("hz"), QStringLiteral("16000000"));
const QCommandLineOption OptionChargeur(
    QStringLiteral("chargeur"),
    QStringLiteral("With --vierge, the bootloader (Intel HEX) to run. Default: the one for the clock "
                   "installed with this program, else the one built beside it."),
    QStringLiteral("file"));

// The help text takes LatenceMaxMs at start-up, the same bound LireEntier enforces, so the text
// and the check cannot disagree.
const QCommandLineOption OptionLatence(
    QStringLiteral("latence"),
    QStringLiteral("Hold every reading <ms> milliseconds before it reaches the pseudo-terminal, "
                   "as a USB serial bridge's latency timer does, the pace kept (0 to %1). "
                   "Default: 0.")
        .arg(LatenceMaxMs),
    QStringLiteral("ms"), QStringLiteral("0"));
const QCommandLineOption OptionGraine(
    QStringLiteral("graine"),
    QStringLiteral("Seed of the loop's noise (boucle:bruit=S), 0 to 4294967295: the same seed "
                   "gives the same readings. Default: %1.")
        .arg(GraineParDefaut),
    QStringLiteral("n"), QString::number(GraineParDefaut));
// Has no default value. LireOptions uses isSet to tell an absent --sortie, which leaves
// Options::sortie empty, from a given one.
const QCommandLineOption OptionSortie(
    QStringLiteral("sortie"),
    QStringLiteral("The DAC's value when the program starts (0 to 255), as a box that kept its "
                   "output while its cable was out. Default: 0."),
    QStringLiteral("value"));
// The emulator's --sortie, registered under the same name as OptionSortie, which LireOptions reads
// in both programs.
const QCommandLineOption OptionSortieEmulee(
    QStringLiteral("sortie"),
    QStringLiteral("Start with <value> (0 to 255) on the DAC pins, as a board that kept its "
                   "output while its cable was out: after its power-on 0 the firmware is sent "
                   "the value down its line and writes it before the slave path is printed. "
                   "With --redemarrage the first opening restarts the chip, which sets 0."),
    QStringLiteral("value"));

// Never returns, since std::exit ends the process. Callers such as LireEntier rely on this to
// return only checked values.
void QuitterSurErreur(const QString &message)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(message),
                 qPrintable(QCoreApplication::applicationName()));
    std::exit(2);
}

// Registers only the chosen program's options, so parse rejects the other program's options as
// unknown.
void Decrire(QCommandLineParser &analyseur, Programme programme)
{
    if (programme == Programme::Emulateur) {
        analyseur.setApplicationDescription(QStringLiteral(
            "Runs the interface box's firmware on an emulated ATmega328P, paced to real\n"
            "time, with its serial line on a pseudo-terminal. Prints the slave path on\n"
            "stdout. Ends cleanly on SIGTERM or SIGINT."));
        analyseur.addOptions({OptionLien, OptionEntreeEmulee, OptionJournalEmule,
                              OptionMicrologiciel, OptionRedemarrage, OptionVierge, OptionHorloge,
                              OptionChargeur, OptionLatence,
                              OptionGraine, OptionSortieEmulee});
        return;
    }
    analyseur.setApplicationDescription(QStringLiteral(
        "Simulates the interface box (8-bit ADC in, 8-bit DAC out) on a pseudo-terminal.\n"
        "Prints the slave path on stdout. Each byte received sets the DAC; ADC readings\n"
        "are streamed back. Ends cleanly on SIGTERM or SIGINT."));
    analyseur.addOptions({OptionLien, OptionEntree, OptionSansRythme, OptionJournal,
                          OptionSilence, OptionLatence, OptionGraine, OptionSortie});
}

// What --entree takes, told for the kind of input the text names.
QString EntreeAttendue(const QString &texte)
{
    // A sinus: text gets the detailed sine syntax; anything else gets the full list of inputs.
    if (texte.startsWith(u"sinus:"))
        return QStringLiteral("sinus:F, then optionally ,amplitude=A and ,centre=C (F > 0 Hz; A and C in "
                              "volts from 0 to 5, with a decimal point, each at most once; the sine is "
                              "clipped to 0..5 V)");
    return QStringLiteral("boucle, boucle:decalage=D,gain=G,manquant=C,bruit=S (-255..255, > 0, 1..255, "
                          ">= 0), fixe:N (0..255), sinus:F[,amplitude=A][,centre=C] (A and C in 0..5 V), "
                          "carre:F or triangle:F (F > 0 Hz)");
}

// Rejects text that is not a whole number or lies outside minimum..maximum, naming the option. For
// example, --latence 1500 exits with: invalid --latence '1500': expected 0 to 1000.
int LireEntier(const QCommandLineParser &analyseur, const QCommandLineOption &option,
               int minimum, int maximum)
{
    const QString texte = analyseur.value(option);
    bool ok = false;
    const int valeur = texte.toInt(&ok);
    if (!ok || valeur < minimum || valeur > maximum)
        QuitterSurErreur(QStringLiteral("invalid --%1 '%2': expected %3 to %4.")
                             .arg(option.names().constFirst(), texte)
                             .arg(minimum)
                             .arg(maximum));
    return valeur;
}

// toUInt fails on negative or too-large text such as 4294967296, so no separate range check is
// needed.
std::uint32_t LireGraine(const QCommandLineParser &analyseur)
{
    const QString texte = analyseur.value(OptionGraine);
    bool ok = false;
    const std::uint32_t graine = texte.toUInt(&ok);
    if (!ok)
        QuitterSurErreur(QStringLiteral("invalid --graine '%1': expected 0 to 4294967295.").arg(texte));
    return graine;
}

} // namespace

Options LireOptions(const QStringList &arguments, Programme programme)
{
    QCommandLineParser analyseur;
    Decrire(analyseur, programme);
    // Set before the version option is added, so that showVersion prints it.
    QCoreApplication::setApplicationVersion(QStringLiteral(MIVOR_VERSION));
    const QCommandLineOption aide = analyseur.addHelpOption();
    const QCommandLineOption version = analyseur.addVersionOption();
    // parse, unlike process, returns false instead of exiting. Unknown options and missing values
    // therefore also end through QuitterSurErreur with status 2.
    if (!analyseur.parse(arguments))
        QuitterSurErreur(analyseur.errorText());
    // showHelp and showVersion end the process, so nothing below runs after them.
    if (analyseur.isSet(aide))
        analyseur.showHelp();
    if (analyseur.isSet(version))
        analyseur.showVersion();
    // Any bare argument is refused; only the first one is named in the message.
    if (!analyseur.positionalArguments().isEmpty())
        QuitterSurErreur(QStringLiteral("unexpected argument '%1'.")
                             .arg(analyseur.positionalArguments().constFirst()));

    Options options;
    const QString texteEntree = analyseur.value(OptionEntree);
    // An empty result means LireEntree rejected the text. The message then shows the syntax chosen
    // by EntreeAttendue.
    const auto entree = LireEntree(texteEntree);
    if (!entree)
        QuitterSurErreur(
            QStringLiteral("invalid --entree '%1': expected %2.").arg(texteEntree, EntreeAttendue(texteEntree)));
    options.entree = *entree;
    // The default text 0 passes the range check, so latence is zero when --latence is absent.
    options.latence = std::chrono::milliseconds(LireEntier(analyseur, OptionLatence, 0, LatenceMaxMs));
    // Always overwrites the struct's zero, with 1 when --graine is absent.
    options.graine = LireGraine(analyseur);
    // Without this test, sortie stays empty, which is how a freshly powered box is told apart from
    // a box that kept its output.
    if (analyseur.isSet(OptionSortie))
        options.sortie = static_cast<std::uint8_t>(LireEntier(analyseur, OptionSortie, 0, 255));
    options.lien = analyseur.value(OptionLien);
    options.journal = analyseur.value(OptionJournal);
    // isSet is true for an option given with an empty value, as in --lien=. Such a value would
    // otherwise pass silently as no link at all.
    if (analyseur.isSet(OptionLien) && options.lien.isEmpty())
        QuitterSurErreur(QStringLiteral("--lien needs a path."));
    if (analyseur.isSet(OptionJournal) && options.journal.isEmpty())
        QuitterSurErreur(QStringLiteral("--journal needs a file name."));
    // The emulator returns from this branch, so rythme and silence keep their struct defaults.
    if (programme == Programme::Emulateur) {
        options.micrologiciel = analyseur.value(OptionMicrologiciel);
        if (analyseur.isSet(OptionMicrologiciel) && options.micrologiciel.isEmpty())
            QuitterSurErreur(QStringLiteral("--micrologiciel needs a file name."));
        options.redemarrage = analyseur.isSet(OptionRedemarrage);
        options.vierge = analyseur.isSet(OptionVierge);
        const QString horloge = analyseur.value(OptionHorloge);
        // The text must match exactly, so 16e6 or 016000000 are refused. This also means the
        // toUInt below cannot fail.
        if (horloge != QStringLiteral("16000000") && horloge != QStringLiteral("11059200"))
            QuitterSurErreur(QStringLiteral("invalid --horloge '%1': expected 16000000 or 11059200.").arg(horloge));
        options.horloge = horloge.toUInt();
        options.chargeur = analyseur.value(OptionChargeur);
        if (analyseur.isSet(OptionChargeur) && options.chargeur.isEmpty())
            QuitterSurErreur(QStringLiteral("--chargeur needs a file name."));
        // sortie is tested for presence, not value, so even --sortie 0 conflicts with --vierge.
        if (options.vierge && (options.redemarrage || options.sortie || analyseur.isSet(OptionMicrologiciel)))
            QuitterSurErreur(QStringLiteral("--vierge runs the bootloader alone: it takes neither --micrologiciel, "
                                            "--redemarrage nor --sortie."));
        return options;
    }
    // Pacing is on unless --sans-rythme is given.
    options.rythme = !analyseur.isSet(OptionSansRythme);
    options.silence = analyseur.isSet(OptionSilence);
    return options;
}
