// A minute of maximum-speed playback with 30000 repetitions against the
// simulated box: the program's peak memory, and how much its resident
// memory grows over that minute (it should stay flat).
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/mesure/signaux.h"
#include "generator/fenetre_cna.h"
#include "support/banc.h"
#include "support/boitier_simule.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

// One resident-memory reading a second, and the 60th reading clicks "Arrêter": the run lasts about
// this many seconds.
constexpr int DureeS = 60;
constexpr double Mio = 1024.0 * 1024.0;

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    BoitierSimule boitier({});
    if (!boitier.EstPret()) {
        ImprimerLigne({QStringLiteral("Soak"), QStringLiteral("simulator did not start"), CheminBoitier(),
                       std::nullopt, Objectif(QStringLiteral("runs"), false)});
        return 1;
    }
    DefinirPort(1, boitier.Lien());
    Main();
    Cna().Sinus_Click();
    Cna().Performance_Click();
    // The 60th reading below is what stops playback. If the repetitions ran out first, fewer than
    // 60 readings are taken and complet ends up false.
    EtatCommun.RepetitionsCna = 30000;

    // Taken once the window is set up but before playback starts. The peak is divided by this
    // value below.
    const qint64 avantLecture = MemoireResidente();
    std::vector<qint64> releves;
    QTimer releve;
    releve.setTimerType(Qt::PreciseTimer);
    // The timer starts just before BoutonSortir_Click and stops right after it. So this lambda
    // fires only while that call keeps the event loop turning during playback.
    QObject::connect(&releve, &QTimer::timeout, [&] {
        releves.push_back(MemoireResidente());
        if (releves.size() == DureeS)
            Cna().BoutonArreter_Click();
    });
    releve.start(1000);
    QElapsedTimer chrono;
    chrono.start();
    // Returns only when playback ends, here normally at the 60th reading, so chrono measures the
    // whole run.
    Cna().BoutonSortir_Click();
    const double secondes = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
    releve.stop();

    // Passes counted as RepetitionsCna + 1 − RepetitionsRestantes, e.g. 30001 − 29990 = 11. The
    // samples add those of the current pass up to and including PositionX: PositionX equal to
    // PremierEchantillon adds 1.
    const double passes = EtatCommun.RepetitionsCna + 1 - EtatCommun.RepetitionsRestantes;
    const double echantillons = passes * NombreEchantillons + EtatCommun.PositionX - PremierEchantillon + 1;
    const qint64 pic = MemoireResidenteMax();
    // Growth runs from the first reading, one second in, to the last. It is zero when no reading
    // was taken.
    const qint64 croissance = releves.empty() ? 0 : releves.back() - releves.front();
    const bool complet = releves.size() == DureeS;

    ImprimerLigne({QStringLiteral("Soak, 1 min max speed, 30000 repetitions: peak memory (MiB)"),
                   Chiffres(static_cast<double>(pic) / Mio, 1)
                       + QStringLiteral(" (%1 samples/s)").arg(Chiffres(echantillons / secondes)),
                   QStringLiteral("resident before playback: %1 MiB").arg(Chiffres(static_cast<double>(avantLecture) / Mio, 1)),
                   static_cast<double>(pic) / static_cast<double>(avantLecture), QString()});
    // Met only when all 60 readings were taken and the growth stays within 1 MiB (1048576 bytes).
    ImprimerLigne({QStringLiteral("Soak: resident memory growth, 1 s → 60 s (KiB)"),
                   Chiffres(static_cast<double>(croissance) / 1024.0),
                   QStringLiteral("1 MiB"), static_cast<double>(croissance) / Mio,
                   Objectif(QStringLiteral("flat within 1 MiB"), complet && croissance <= Mio)});
    return 0;
}
