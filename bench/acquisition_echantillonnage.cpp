// The recorder's timers against the platform: how fast points come at "1 s",
// where the sampling timer asks for 1 ms, on a quiet machine and beside two
// busy loops, and how regular they are; at "10 s" beside two busy loops,
// where the marks stand against the ideal x = 151, 251, 351, 451 and how far
// each point's t strays from its due time. The simulated box streams a sine
// meanwhile, so the receive handler runs as it would.
#include "acquisition/fenetre_acquis.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "support/banc.h"
#include "support/boitier_simule.h"
#include "support/boucles_occupees.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

const QString DeuxBoucles = QStringLiteral(", two busy loops");

bool MesureTerminee()
{
    // The print button turning enabled is taken as the end of a run.
    return Acquis().BoutonImprimer->isEnabled();
}

// The marks as drawn: black across the time axis, above it.
std::vector<double> AbscissesDesMarques()
{
    std::vector<double> abscisses;
    // Scans columns 51 to 550 on row 385 of the graph image; a column counts as a mark when its
    // colour, masked with RGB_MASK, is zero, that is black.
    for (int x = 51; x <= 550; ++x) {
        if ((Acquis().ImageGraphe->Couleur(x, 385) & RGB_MASK) == 0)
            abscisses.push_back(x);
    }
    return abscisses;
}

// The gaps between consecutive t of the record, in ms.
std::vector<double> EcartsDuReleveMs()
{
    const std::vector<Echantillon> &points = Acquis().Mesures().Echantillons();
    std::vector<double> ecartsMs;
    for (std::size_t i = 1; i < points.size(); ++i)
        ecartsMs.push_back((points[i].t - points[i - 1].t) * 1000);
    return ecartsMs;
}

QString MinMedianeMax(const std::vector<double> &valeurs)
{
    // The list must not be empty, since both of its ends are dereferenced.
    return Chiffres(*std::min_element(valeurs.begin(), valeurs.end()), 3) + QStringLiteral(" / ")
           + Chiffres(Mediane(valeurs), 3) + QStringLiteral(" / ")
           + Chiffres(*std::max_element(valeurs.begin(), valeurs.end()), 3);
}

void MesurerCadenceUneSeconde(const QString &condition)
{
    Acquis().s1->trigger();
    std::vector<double> instantsMs;
    QElapsedTimer chrono;
    // Each timeout of the recorder's timer is timed from just before the run starts, so instantsMs
    // holds when every tick fired, in ms.
    const auto connexion = QObject::connect(Acquis().Timer, &QTimer::timeout, [&] {
        instantsMs.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e6);
    });
    chrono.start();
    Acquis().BoutonMesure_Click();
    AttendreQue(MesureTerminee, 10000);
    // Disconnected after the run, so the next measurement's ticks do not land in this list.
    QObject::disconnect(connexion);

    std::vector<double> intervalles;
    for (std::size_t i = 1; i < instantsMs.size(); ++i)
        intervalles.push_back(instantsMs[i] - instantsMs[i - 1]);
    // The last tick's time is taken as the run's length: 500 ticks over 0.5 s give 1000 per second
    // and a ratio of 1.
    const double dureeS = instantsMs.back() / 1000.0;
    const double parSeconde = static_cast<double>(instantsMs.size()) / dureeS;
    ImprimerLigne({QStringLiteral("\"1 s\" base, 1 ms timer: points per second") + condition, Chiffres(parSeconde),
                   QStringLiteral("1000 asked"), parSeconde / 1000.0, QString()});
    const std::vector<double> ecartsMs = EcartsDuReleveMs();
    const double plusPetit = *std::min_element(ecartsMs.begin(), ecartsMs.end());
    ImprimerLigne({QStringLiteral("\"1 s\" base: gap between consecutive t, min / median / max (ms)") + condition,
                   MinMedianeMax(ecartsMs), QStringLiteral("0.1 ms, the precision written"), plusPetit / 0.1,
                   Objectif(QStringLiteral("min > 0.1 ms"), plusPetit > 0.1)});
    // Under load only the two rows above are printed; the run's length and the interval spread
    // come from the quiet run alone.
    if (!condition.isEmpty())
        return;
    ImprimerLigne({QStringLiteral("\"1 s\" base: a whole run of 500 points (s)"), Chiffres(dureeS, 3),
                   QStringLiteral("1 s, the first mark"), dureeS, QString()});
    ImprimerLigne({QStringLiteral("\"1 s\" base: interval median / p99 / max (ms)"),
                   Chiffres(Mediane(intervalles), 3) + QStringLiteral(" / ") + Chiffres(Centile(intervalles, 99), 3)
                       + QStringLiteral(" / ") + Chiffres(*std::max_element(intervalles.begin(), intervalles.end()), 3),
                   QStringLiteral("1 ms"), Mediane(intervalles), QString()});
    ImprimerLigne({QStringLiteral("\"1 s\" base: interval standard deviation (ms)"), Chiffres(EcartType(intervalles), 3),
                   QStringLiteral("1 ms"), EcartType(intervalles), QString()});
}

void MesurerDixSecondes()
{
    // The "10 s" base spaces points 100 ms apart, the figure every check below is set against.
    constexpr double IntervalleMs = 100;
    Acquis().s10->trigger();
    Acquis().BoutonMesure_Click();
    // Allows 70 s for a run at this base.
    AttendreQue(MesureTerminee, 70000);

    const std::vector<double> abscisses = AbscissesDesMarques();
    const std::vector<double> ideales{151, 251, 351, 451};
    // A count of marks other than four starts the worst offset at 1000, so the ±2 goal fails
    // whatever the positions.
    double pireMarque = abscisses.size() == ideales.size() ? 0 : 1000;
    QString liste;
    for (std::size_t i = 0; i < abscisses.size(); ++i) {
        // Marks after the fourth are listed but not measured.
        if (i < ideales.size())
            pireMarque = qMax(pireMarque, qAbs(abscisses[i] - ideales[i]));
        liste += (liste.isEmpty() ? QString() : QStringLiteral(", ")) + Chiffres(abscisses[i]);
    }
    ImprimerLigne({QStringLiteral("\"10 s\" base: x of the marks") + DeuxBoucles, liste,
                   QStringLiteral("151, 251, 351, 451"), std::nullopt,
                   Objectif(QStringLiteral("each within ±2"), pireMarque <= 2)});

    // How far each point's t stands from its due time; a machine that holds
    // the program off for longer than an interval puts points beyond it.
    const std::vector<Echantillon> &points = Acquis().Mesures().Echantillons();
    std::vector<double> ecartsT;
    for (std::size_t n = 1; n <= points.size(); ++n)
        ecartsT.push_back(qAbs(points[n - 1].t * 1000 - static_cast<double>(n) * IntervalleMs));
    // The 100th centile is the largest offset.
    const double pireT = Centile(ecartsT, 100);
    // Points further off than one whole interval are counted apart.
    const auto auDela = std::count_if(ecartsT.begin(), ecartsT.end(), [](double e) { return e > IntervalleMs; });
    ImprimerLigne({QStringLiteral("\"10 s\" base: |t(n) - n x 100 ms| over a run, worst / median (ms)") + DeuxBoucles,
                   Chiffres(pireT, 1) + QStringLiteral(" / ") + Chiffres(Mediane(ecartsT), 1)
                       + QStringLiteral(", %1 of %2 points beyond 100 ms").arg(auDela).arg(ecartsT.size()),
                   QStringLiteral("100 ms, one interval"), pireT / IntervalleMs,
                   Objectif(QStringLiteral("≤ 100 ms"), pireT <= IntervalleMs)});
    const std::vector<double> ecartsMs = EcartsDuReleveMs();
    const double plusPetit = *std::min_element(ecartsMs.begin(), ecartsMs.end());
    ImprimerLigne({QStringLiteral("\"10 s\" base: gap between consecutive t, min / median / max (ms)") + DeuxBoucles,
                   MinMedianeMax(ecartsMs), QStringLiteral("50 ms, half an interval"), plusPetit / (IntervalleMs / 2),
                   Objectif(QStringLiteral("min ≥ 50 ms"), plusPetit >= IntervalleMs / 2)});
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    // The simulated box streams a 1 Hz sine, and Com1 is pointed at its link before Main runs.
    BoitierSimule boitier({QStringLiteral("--entree"), QStringLiteral("sinus:1")});
    if (!boitier.EstPret()) {
        ImprimerLigne({QStringLiteral("Recorder against the simulator"), QStringLiteral("simulator did not start"),
                       CheminBoitier(), std::nullopt, Objectif(QStringLiteral("runs"), false)});
        return 1;
    }
    DefinirPort(1, boitier.Lien());
    Main();
    // The quiet run comes first, with an empty condition, so it also prints the run-length and
    // interval rows.
    MesurerCadenceUneSeconde(QString());
    // The two busy loops live until main returns, so both the loaded rate and the "10 s" run share
    // the processor with them.
    const BouclesOccupees charge(2);
    if (!charge.EnMarche()) {
        ImprimerLigne({QStringLiteral("Recorder beside two busy loops"), QStringLiteral("busy loops did not start"),
                       QString(), std::nullopt, Objectif(QStringLiteral("runs"), false)});
        return 1;
    }
    MesurerCadenceUneSeconde(DeuxBoucles);
    MesurerDixSecondes();
    return 0;
}
