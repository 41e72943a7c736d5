// The box's firmware: its size, its timing in the AVR emulator (simulated
// time), the emulator's speed, and what the paced emulated box costs.
#include "puce_avr.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSerialPort>

#include <algorithm>
#include <csignal>
#include <unistd.h>
#include <vector>

namespace {

// One firmware build: the name shown in the table rows, the path to its .elf, and its clock in Hz.
// The clock turns cycle counts into seconds and sets the length of each simulated run.
struct Image {
    QString nom;
    QString elf;
    double frequence;
};

const std::vector<Image> Images{
    {QStringLiteral("16 MHz"), QStringLiteral(MIVOR_MICROLOGICIEL_16MHZ), 16e6},
    {QStringLiteral("11.0592 MHz"), QStringLiteral(MIVOR_MICROLOGICIEL_11MHZ), 11.0592e6},
};

// The ATmega328P's flash less the Uno's 512-byte bootloader, and its SRAM.
constexpr double FlashDisponible = 32768 - 512;
// The flash and RAM totals are divided by these figures, so the fourth column is the share used.
constexpr double RamDisponible = 2048;
// What the firmware sets for 9600 baud at each clock: UBRR 103 and 71.
constexpr double BitsParTrameReels = 10;

// Sizes of an .elf's sections, as avr-size reads them.
QMap<QString, double> Sections(const QString &elf)
{
    QProcess taille;
    taille.start(QStringLiteral(MIVOR_AVR_SIZE), {QStringLiteral("-A"), elf});
    // If avr-size can't start, nothing is read below and the map comes back empty.
    taille.waitForFinished(10000);
    QMap<QString, double> sections;
    // Each row of avr-size -A is name, size and address. simplified() collapses the column padding
    // so a section row splits into exactly three fields. Requiring a leading dot drops the header
    // and the Total row.
    for (const QString &ligne : QString::fromLatin1(taille.readAllStandardOutput()).split(u'\n')) {
        const QStringList champs = ligne.simplified().split(u' ');
        if (champs.size() == 3 && champs[0].startsWith(u'.'))
            sections.insert(champs[0], champs[1].toDouble());
    }
    return sections;
}

void Tailles(const Image &image)
{
    const QMap<QString, double> s = Sections(image.elf);
    // An empty map has no .text, so a build avr-size couldn't read prints no rows.
    if (!s.contains(QStringLiteral(".text")))
        return;
    // .data counts in both totals: its initial values are stored in flash and copied into RAM at
    // start-up.
    const double flash = s.value(QStringLiteral(".text")) + s.value(QStringLiteral(".data"));
    const double ram = s.value(QStringLiteral(".data")) + s.value(QStringLiteral(".bss"));
    // The ratio is the share of the free flash: for example, 3 000 bytes over 32 256 is about
    // 0.093.
    ImprimerLigne({QStringLiteral("Firmware %1, flash (bytes)").arg(image.nom), Chiffres(flash),
                   QStringLiteral("32 256 bytes beside the bootloader"), flash / FlashDisponible,
                   QString()});
    ImprimerLigne({QStringLiteral("Firmware %1, static RAM (bytes; the stack holds one return address)")
                       .arg(image.nom),
                   Chiffres(ram), QStringLiteral("2 048 bytes"), ram / RamDisponible, QString()});
}

// Ten simulated seconds of streaming with a byte every frame: the DAC's
// delay after each frame, the port-B-to-port-D window, the readings, and
// how fast the emulator ran it.
void Temps(const Image &image)
{
    PuceAvr puce;
    // A non-empty result from Charger means the image didn't load, and this build's timing rows
    // are skipped.
    if (!puce.Charger(image.elf).isEmpty())
        return;
    std::vector<std::uint64_t> fins;
    std::vector<std::uint64_t> delais;
    std::uint64_t fenetreMax = 0;
    std::uint64_t lectures = 0;
    // Frame ends are stored in order. The DAC callback pairs the n-th delay with the n-th frame
    // end, so delais[n] is the cycle of that DAC write minus the end of frame n.
    puce.TrameRecue = [&](std::uint64_t cycle) { fins.push_back(cycle); };
    puce.CnaEcrit = [&](std::uint8_t, std::uint64_t cycle) {
        // The cycles since the last port-B write are the span in which the pins hold some new bits
        // and some old.
        fenetreMax = std::max(fenetreMax, cycle - puce.CycleDernierPortB());
        // A DAC write with no unmatched frame end before it adds no delay.
        if (fins.size() > delais.size())
            delais.push_back(cycle - fins[delais.size()]);
    };
    puce.OctetEmis = [&](std::uint8_t, std::uint64_t) { ++lectures; };
    puce.DefinirTension(2.5);
    // A fixed 2.5 V input, then one hundredth of a second (160 000 cycles at 16 MHz) so the
    // firmware starts up before timing. Readings from this warm-up are left out through
    // lecturesAvant.
    puce.Avancer(static_cast<std::uint64_t>(image.frequence / 100));

    constexpr double Secondes = 10;
    QElapsedTimer chrono;
    chrono.start();
    const std::uint64_t debut = puce.Cycle();
    const std::uint64_t lecturesAvant = lectures;
    // Ten thousand bytes are queued at once. i*37 truncated to a byte varies them: 0, 37, 74, …
    for (int i = 0; i < 10000; ++i)
        puce.Envoyer(static_cast<std::uint8_t>(i * 37));
    // The wall clock covers only this run of Secondes × frequency cycles, 160 million at 16 MHz.
    // simulees then measures the span from the chip's own cycle counter.
    puce.Avancer(static_cast<std::uint64_t>(Secondes * image.frequence));
    const double mur = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
    const double simulees = static_cast<double>(puce.Cycle() - debut) / image.frequence;

    // One cycle is 0.0625 µs at 16 MHz. The worst and mean delays in cycles are scaled by this to
    // give µs.
    const double usParCycle = 1e6 / image.frequence;
    const double pire = static_cast<double>(*std::max_element(delais.cbegin(), delais.cend()));
    double somme = 0;
    for (const std::uint64_t d : delais)
        somme += static_cast<double>(d);
    const double moyen = somme / static_cast<double>(delais.size());
    ImprimerLigne({QStringLiteral("Firmware %1, DAC set after a frame's end (µs, simulated)").arg(image.nom),
                   QStringLiteral("%1 mean, %2 worst (%3 cycles) over %4 bytes")
                       .arg(Chiffres(moyen * usParCycle, 2), Chiffres(pire * usParCycle, 2),
                            Chiffres(pire), Chiffres(static_cast<double>(delais.size()))),
                   QStringLiteral("1 040 µs, one frame"), pire * usParCycle / 1040, QString()});
    // fenetreMax is shown in cycles and in ns (62.5 ns a cycle at 16 MHz). Its ratio column is the
    // cycle count itself, set against one cycle.
    ImprimerLigne({QStringLiteral("Firmware %1, pins showing old and new bits (cycles)").arg(image.nom),
                   QStringLiteral("%1 (%2 ns)").arg(Chiffres(static_cast<double>(fenetreMax)),
                                                    Chiffres(fenetreMax * usParCycle * 1000)),
                   QStringLiteral("1 cycle, two consecutive writes"),
                   static_cast<double>(fenetreMax), QString()});

    // These are readings per simulated second, counting only bytes emitted after the warm-up.
    const double simule = static_cast<double>(lectures - lecturesAvant) / simulees;
    // This is the emulator's own frame rate, from the cycles it spends on one frame.
    const double ligneSimulee = image.frequence / static_cast<double>(puce.CyclesParTrame());
    // The chip's rate: the nearest divisor for 9600 baud at 16× oversampling, the baud that
    // divisor gives, then 10 bits a frame. At 16 MHz, 104.17 rounds to 104, giving 9 615 baud and
    // 961.5 readings/s. At 11.0592 MHz the divisor is exactly 72, giving 960.
    const double reel = std::round(image.frequence / 16 / std::round(image.frequence / 16 / 9600))
                        / BitsParTrameReels;
    ImprimerLigne({QStringLiteral("Firmware %1, readings per second (simulated, 11-bit frames)").arg(image.nom),
                   Chiffres(simule, 1),
                   QStringLiteral("%1 frames/s as simulated").arg(Chiffres(ligneSimulee, 1)),
                   simule / ligneSimulee, QString()});
    ImprimerLigne({QStringLiteral("Firmware %1, readings per second on the chip (computed, 10-bit frames)")
                       .arg(image.nom),
                   Chiffres(reel, 1), QStringLiteral("960 at 9 600 baud"), reel / 960, QString()});
    // Above 1 the emulator runs ahead of real time.
    ImprimerLigne({QStringLiteral("Emulator speed, %1 (simulated s per wall s)").arg(image.nom),
                   Chiffres(simulees / mur, 2), QStringLiteral("1, real time"), simulees / mur,
                   Objectif(QStringLiteral("≥ 1"), simulees / mur >= 1)});
}

// Returns another process's user plus system CPU time in ns, read from /proc/<pid>/stat. Returns 0
// when the file can't be opened.
qint64 TempsProcesseurDe(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray texte = stat.readAll();
    // The command name in parentheses may hold spaces, so parsing starts two characters past the
    // last ')', at the state field. From there, fields 11 and 12 are utime and stime, in clock
    // ticks.
    const QList<QByteArray> champs = texte.mid(texte.lastIndexOf(')') + 2).split(' ');
    const double tics = static_cast<double>(sysconf(_SC_CLK_TCK));
    // Ticks over sysconf(_SC_CLK_TCK) give seconds: 250 ticks at 100 per second is 2.5 s, returned
    // as 2.5e9 ns.
    return static_cast<qint64>((champs.value(11).toDouble() + champs.value(12).toDouble()) / tics * 1e9);
}

// The emulated box as a program runs it: paced, streaming, a byte now and
// then from the program.
void BoitierRythme()
{
    QProcess boitier;
    boitier.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    boitier.start(QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), {QStringLiteral("--entree"), QStringLiteral("sinus:5")});
    // The box's first output line is the path of its serial device. With no output within 10 s, no
    // row is printed.
    if (!boitier.waitForReadyRead(10000))
        return;
    QSerialPort port(QString::fromLocal8Bit(boitier.readLine()).trimmed());
    if (!port.open(QIODevice::ReadWrite))
        return;
    constexpr int DureeMs = 10000;
    QElapsedTimer chrono;
    chrono.start();
    // CPU time is sampled around the loop only, so the box's start-up isn't counted.
    const qint64 processeurAvant = TempsProcesseurDe(boitier.processId());
    qint64 lues = 0;
    int envoyes = 0;
    // For 10 s the loop drains readings, waiting at most 10 ms each turn. It sends one byte per
    // 100 ms elapsed: at 100 ms, 1 > 0 sends byte 0, at 200 ms byte 1, and so on, about a hundred
    // in all.
    while (chrono.elapsed() < DureeMs) {
        port.waitForReadyRead(10);
        lues += port.readAll().size();
        if (chrono.elapsed() / 100 > envoyes) {
            port.write(QByteArray(1, static_cast<char>(envoyes++)));
            port.waitForBytesWritten(100);
        }
    }
    const double mur = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
    const double processeur = static_cast<double>(TempsProcesseurDe(boitier.processId()) - processeurAvant) / 1e9;
    ::kill(static_cast<pid_t>(boitier.processId()), SIGTERM);
    boitier.waitForFinished(10000);
    // The share of one core: for example, 1.5 CPU seconds over 10 wall seconds is 0.15, within the
    // 0.5 goal.
    const double part = processeur / mur;
    ImprimerLigne({QStringLiteral("Emulated box, paced, 16 MHz: CPU used (share of one core)"),
                   QStringLiteral("%1 % (%2 readings per wall s)")
                       .arg(Chiffres(part * 100, 1), Chiffres(static_cast<double>(lues) / mur, 1)),
                   QStringLiteral("one core"), part, Objectif(QStringLiteral("≤ 50 %"), part <= 0.5)});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    for (const Image &image : Images)
        Tailles(image);
    for (const Image &image : Images)
        Temps(image);
    BoitierRythme();
    return 0;
}
