// The transfer characteristic: a whole sweep at 8 bits on the emulated box,
// which reads the line at 9600 baud, against what the settling time and the
// line allow at best, the processor time the sweep costs the program, how
// long the figures of a faulty loop take to work out, and what the figures
// say of a loop with a fractional gain under noise.
#include "characteristic/fenetre_caracteristique.h"
#include "core/kestal/kestal.h"
#include "core/mesure/caracteristique.h"
#include "support/banc.h"
#include "support/boucle_pannes.h"
#include "support/mesures.h"
#include "support/processus_boitier.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Each averaging setting is swept this many times, and the sweep duration reported is the median
// of these sweeps.
constexpr int Balayages = 3;
// The emulated box runs at 16 MHz, where 9600 baud is 16 MHz / 16 / 104: a
// reading is a 10-bit frame.
constexpr double LecturesParSeconde = 16e6 / 16 / 104 / 10;
// Mesurer waits up to 60 s for a sweep to end. If it times out, the returned time sits near this
// limit, and the completeness check in MesurerMoyenne marks that sweep as incomplete.
constexpr int DelaiMs = 60000;
// Each code also waits for the line to carry it and for the reading under
// way when the settling time ends.
constexpr double BalayageAuPlus = 1.2;

// The same faulty points are worked out this many times, and the median time is kept.
constexpr int Calculs = 1001;
// Worked out once at the sweep's end, the figures must not hold it.
constexpr double FiguresAuPlusUs = 1000;

// One sweep's cost: wall-clock seconds and processor seconds.
struct Balayage {
    double secondes;
    double processeur;
};

// Reads the processor time before starting the wall clock, clicks the measure button, then spins
// until MesureEnCours() turns false or DelaiMs passes. Both nanosecond counts are returned as
// seconds.
Balayage Mesurer(FenetreCaracteristique &fenetre)
{
    QElapsedTimer chrono;
    const qint64 processeurAvant = TempsProcesseur();
    chrono.start();
    fenetre.BoutonMesure->click();
    AttendreQue([&] { return !fenetre.MesureEnCours(); }, DelaiMs);
    return {static_cast<double>(chrono.nsecsElapsed()) / 1e9,
            static_cast<double>(TempsProcesseur() - processeurAvant) / 1e9};
}

// Singular or plural label, for example 1 gives "1 reading" and 4 gives "4 readings".
QString Lectures(int lectures)
{
    return QStringLiteral("%1 reading%2").arg(lectures).arg(lectures == 1 ? "" : "s");
}

// Triggers the averaging action first, so all three sweeps read that many times per code. A sweep
// counts as complete only if it left CodesBalayes points and the print button became enabled
// afterwards.
void MesurerMoyenne(FenetreCaracteristique &fenetre, QAction *moyenne, int lectures)
{
    moyenne->trigger();
    std::vector<double> durees;
    std::vector<double> processeur;
    int completes = 0;
    for (int i = 0; i < Balayages; ++i) {
        const Balayage b = Mesurer(fenetre);
        completes += static_cast<int>(fenetre.Points().size()) == CodesBalayes && fenetre.BoutonImprimer->isEnabled();
        durees.push_back(b.secondes);
        processeur.push_back(b.processeur);
    }
    // Best possible time: each code waits the settling time, then takes its readings at about
    // 961.5 per second (16e6/16/104/10). For example, 16 readings add 16/961.5 ≈ 16.6 ms per code.
    const double plancher = CodesBalayes * (StabilisationMs / 1000.0 + lectures / LecturesParSeconde);
    const double duree = Mediane(durees);
    // The objective needs the ratio to be at most 1.2 and every sweep complete, so a timed-out
    // sweep fails it even when its time looks short.
    const double rapport = duree / plancher;
    ImprimerLigne({QStringLiteral("Characteristic sweep, 8 bits, %1 averaged, emulated box (s, median of %2)")
                       .arg(Lectures(lectures))
                       .arg(Balayages),
                   QStringLiteral("%1 (%2 of %3 complete; offset %4)")
                       .arg(Chiffres(duree, 3))
                       .arg(completes)
                       .arg(Balayages)
                       .arg(fenetre.TextDecalage->text()),
                   QStringLiteral("floor: %1 × (%2 ms + %3 / %4 per s) = %5 s")
                       .arg(CodesBalayes)
                       .arg(StabilisationMs)
                       .arg(lectures)
                       .arg(Chiffres(LecturesParSeconde, 1), Chiffres(plancher, 3)),
                   rapport,
                   Objectif(QStringLiteral("≤ %1×").arg(Chiffres(BalayageAuPlus, 2)),
                            completes == Balayages && rapport <= BalayageAuPlus)});
    // The processor share is the median CPU time over the median wall time, so the two medians may
    // come from different sweeps.
    const double cpu = Mediane(processeur);
    ImprimerLigne({QStringLiteral("Characteristic sweep, %1: CPU time of the program (s, median)").arg(Lectures(lectures)),
                   QStringLiteral("%1 (%2 % of the sweep)").arg(Chiffres(cpu, 3), Chiffres(100 * cpu / duree, 1)),
                   QStringLiteral("the sweep's duration"), cpu / duree, QString()});
}

// A loop with every fault at once: both ends clipped, 1.03 of gain, which
// skips codes, and one code never read.
std::vector<PointCaracteristique> BalayageFautif()
{
    // Each code gets a single reading through the faulty loop, so its point is the one faulty
    // value.
    PanneBoucle panne;
    panne.decalage = -2;
    panne.gain = 1.03;
    panne.manquant = 128;
    std::vector<PointCaracteristique> points;
    for (int code = 0; code < CodesBalayes; ++code) {
        MoyenneCode moyenne(code, 8);
        moyenne.Ajouter(panne.Lecture(code));
        points.push_back(moyenne.Point());
    }
    return points;
}

// Every pass times Figures on the same points, so the spread comes only from the calculation. The
// objective also requires at least one missing code found, which shows the fault was seen. An
// empty result leaves the count at zero and fails the objective.
void MesurerFigures()
{
    const std::vector<PointCaracteristique> points = BalayageFautif();
    std::vector<double> durees;
    std::size_t manquants = 0;
    for (int i = 0; i < Calculs; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        const std::optional<FiguresCaracteristique> figures = Figures(points, 8);
        durees.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e3);
        // Overwritten each pass; only the last result is reported.
        manquants = figures ? figures->codesManquants.size() : 0;
    }
    const double us = Mediane(durees);
    ImprimerLigne({QStringLiteral("Characteristic figures of a faulty 256-code sweep, 8 bits (µs, median of %1)")
                       .arg(Chiffres(Calculs)),
                   QStringLiteral("%1 (%2 missing codes)").arg(Chiffres(us, 1)).arg(manquants),
                   QStringLiteral("%1 µs").arg(Chiffres(FiguresAuPlusUs)), us / FiguresAuPlusUs,
                   Objectif(QStringLiteral("≤ 1 ms"), manquants > 0 && us <= FiguresAuPlusUs)});
}

// A loop of gain 1.003 under 0.5 LSB rms of Gaussian noise, as the box
// programs' "boucle:gain=1.003,bruit=0.5" reads it, 16 readings a code: a
// converter that misses no code and whose gain error is 0.30 %.
constexpr double GainBruite = 1.003;
constexpr double BruitLsb = 0.5;
constexpr int LecturesBruitees = 16;
// 101 noisy sweeps, each with its own noise, give a median and a worst case for each figure.
constexpr int BalayagesBruites = 101;

// Each code gets 16 readings of 1.003 × code plus Gaussian noise, rounded and clamped to 0..255.
// For example, code 255 alone gives 255.765, which rounds to 256 and is clamped back to 255.
std::vector<PointCaracteristique> BalayageBruite(std::mt19937 &generateur)
{
    std::normal_distribution<double> bruit(0, BruitLsb);
    std::vector<PointCaracteristique> points;
    for (int code = 0; code < CodesBalayes; ++code) {
        MoyenneCode moyenne(code, 8);
        for (int i = 0; i < LecturesBruitees; ++i) {
            const long lue = std::lround(GainBruite * code + bruit(generateur));
            moyenne.Ajouter(static_cast<int>(std::clamp(lue, 0L, 255L)));
        }
        points.push_back(moyenne.Point());
    }
    return points;
}

void MesurerBoucleBruitee()
{
    // A fixed seed makes the noise repeat from run to run. The one generator is passed to every
    // sweep, so each sweep draws different noise.
    std::mt19937 generateur(1241);
    std::vector<double> manquants, nld, gains, decalages, durees;
    for (int i = 0; i < BalayagesBruites; ++i) {
        const std::vector<PointCaracteristique> points = BalayageBruite(generateur);
        QElapsedTimer chrono;
        chrono.start();
        const std::optional<FiguresCaracteristique> figures = Figures(points, 8);
        durees.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e3);
        // If any sweep lacks one of these figures, the function returns without printing either
        // line.
        if (!figures || !figures->nldLsb || !figures->erreurGainPourcent || !figures->decalageLsb)
            return;
        manquants.push_back(static_cast<double>(figures->codesManquants.size()));
        nld.push_back(figures->nldLsb->PlusGrand());
        gains.push_back(*figures->erreurGainPourcent);
        decalages.push_back(*figures->decalageLsb);
    }
    // Worst values over all sweeps. The vectors are never empty here, because reaching this line
    // means every pass pushed a value.
    const double pireManquants = *std::max_element(manquants.begin(), manquants.end());
    const double pireNld = *std::max_element(nld.begin(), nld.end());
    ImprimerLigne({QStringLiteral("Characteristic of a loop of gain %1 under %2 LSB rms of noise, 8 bits, %3 "
                                  "readings (median of %4 sweeps; worst)")
                       .arg(GainBruite)
                       .arg(BruitLsb)
                       .arg(LecturesBruitees)
                       .arg(BalayagesBruites),
                   QStringLiteral("missing codes %1 (%2); DNL max %3 LSB (%4); gain error %5 % (sd %6); offset "
                                  "%7 LSB (sd %8)")
                       .arg(Mediane(manquants))
                       .arg(pireManquants)
                       .arg(Chiffres(Mediane(nld), 2), Chiffres(pireNld, 2), Chiffres(Mediane(gains), 3),
                            Chiffres(EcartType(gains), 3), Chiffres(Mediane(decalages), 2),
                            Chiffres(EcartType(decalages), 2)),
                   QStringLiteral("no missing code, DNL under 1 LSB; gain error %1 %")
                       .arg(Chiffres((GainBruite - 1) * 100, 2)),
                   pireNld,
                   Objectif(QStringLiteral("0 missing codes"), pireManquants == 0)});
    // Timing of the noisy sweeps' figures, measured separately from building the points.
    const double us = Mediane(durees);
    ImprimerLigne({QStringLiteral("Characteristic figures of that sweep, %1 readings a code (µs, median of %2)")
                       .arg(LecturesBruitees)
                       .arg(BalayagesBruites),
                   Chiffres(us, 1), QStringLiteral("%1 µs").arg(Chiffres(FiguresAuPlusUs)), us / FiguresAuPlusUs,
                   Objectif(QStringLiteral("≤ 1 ms"), us <= FiguresAuPlusUs)});
}

} // namespace

// Starts the emulated box reading the loop input and points port 1 at its slave end. It then opens
// the characteristic window and sweeps at 1, 4 and 16 readings a code. The two calculation-only
// benches run last.
int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    ProcessusBoitier boitier(QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), {QStringLiteral("--entree"), QStringLiteral("boucle")});
    // An empty slave path means the box process did not start; nothing is measured and the exit
    // code is 1.
    if (boitier.Esclave().isEmpty())
        return 1;
    // The port must be set before Main() and the window are created.
    DefinirPort(1, boitier.Esclave());
    Main();
    FenetreCaracteristique &fenetre = Caracteristique();
    MesurerMoyenne(fenetre, fenetre.Lecture1, 1);
    MesurerMoyenne(fenetre, fenetre.Lectures4, 4);
    MesurerMoyenne(fenetre, fenetre.Lectures16, 16);
    MesurerFigures();
    MesurerBoucleBruitee();
    return 0;
}
