// Playback of the generator's table: samples per second at maximum speed on
// an unpaced pseudo-terminal, bytes reaching the simulated box after
// "Arrêter", and the pace and regularity of timer mode at "1 seconde".
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/mesure/signaux.h"
#include "generator/fenetre_cna.h"
#include "main_window/fenetre_menu.h"
#include "support/banc.h"
#include "support/boitier_simule.h"
#include "support/ligne_boitier.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

// 960 bytes per second is 9600 baud at ten bits a byte, the pace the measured rate is compared
// with.
constexpr double DebitLigne = 960;

// One byte per sample from PremierEchantillon to DernierEchantillon inclusive: 280 minus the
// stored value, masked with MasqueCna. A value of 152 gives 128 before the mask.
QByteArray PasseAttendue()
{
    QByteArray passe;
    for (int x = PremierEchantillon; x <= DernierEchantillon; ++x)
        passe.append(static_cast<char>((280 - EtatCommun.Echantillons[x]) & EtatCommun.MasqueCna));
    return passe;
}

// The box reads every byte as it comes and sends nothing back, so the
// figure is the program's own pace.
void MesurerVitesseMaximale()
{
    BoitierSimule boitier({QStringLiteral("--silence")}, true);
    if (!boitier.EstPret())
        return;
    DefinirPort(1, boitier.Lien());
    // Clicked after DefinirPort so that the menu opens the path just set.
    Menu().COM1_Click();
    constexpr int Passes = 100;
    // Repetitions count the passes after the first, so Passes − 1 = 99 plays 100 passes, matching
    // repeated(Passes) below.
    EtatCommun.RepetitionsCna = Passes - 1;
    const QByteArray attendu = PasseAttendue().repeated(Passes);

    QElapsedTimer chrono;
    chrono.start();
    // CPU time is read around the same blocking call, to give samples per CPU second beside the
    // wall-clock rate.
    const qint64 processeurAvant = TempsProcesseur();
    Cna().BoutonSortir_Click();
    const double secondes = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
    const double secondesProcesseur = static_cast<double>(TempsProcesseur() - processeurAvant) / 1e9;
    // Bytes handed to the port may still be on their way when the call returns. The wait lasts up
    // to 10 s for the log to reach the expected count.
    AttendreQue([&] { return boitier.Journal().size() >= static_cast<std::size_t>(attendu.size()); }, 10000);

    QByteArray recus;
    for (const BoitierSimule::Octet &octet : boitier.Journal())
        recus.append(static_cast<char>(octet.valeur));
    // Intact means the log ends with every expected byte in order, with at most two more bytes
    // ahead of them.
    const bool intact = recus.endsWith(attendu) && recus.size() <= attendu.size() + 2;
    const double debit = static_cast<double>(attendu.size()) / secondes;
    ImprimerLigne({QStringLiteral("Maximum-speed playback, unpaced pty (samples/s)"),
                   Chiffres(debit) + QStringLiteral(" (%1 per CPU second)").arg(Chiffres(attendu.size() / secondesProcesseur))
                       + (intact ? QString() : QStringLiteral(", bytes lost or wrong")),
                   QStringLiteral("960 bytes/s line rate"), debit / DebitLigne,
                   Objectif(QStringLiteral("at the line's pace, ≤ 1.01×"), intact && debit <= 1.01 * DebitLigne)});
}

// Samples the maximum-speed loop has handed to the port so far, the one at
// PositionX included.
qint64 EchantillonsEnvoyes()
{
    // Worked through: RepetitionsCna 30000 and RepetitionsRestantes 29998 give 3 passes of
    // NombreEchantillons each. The current pass then adds PositionX − PremierEchantillon + 1 more.
    const double passesFinies = EtatCommun.RepetitionsCna + 1 - EtatCommun.RepetitionsRestantes;
    return static_cast<qint64>(passesFinies) * NombreEchantillons
           + static_cast<qint64>(EtatCommun.PositionX) - PremierEchantillon + 1;
}

void MesurerArret(BoitierSimule &boitier)
{
    // Enough repetitions for the run to still be going when the click comes 1 s in.
    EtatCommun.RepetitionsCna = 30000;
    // The log keeps what earlier runs sent, so every count here is taken relative to this size.
    const std::size_t avant = boitier.Journal().size();
    qint64 envoyesAuClic = -1;
    QElapsedTimer chrono;
    double clicS = 0;
    // Queued before BoutonSortir_Click blocks. It fires inside that call, reads the sent count and
    // only then clicks "Arrêter".
    QTimer::singleShot(1000, [&] {
        envoyesAuClic = EchantillonsEnvoyes();
        clicS = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
        Cna().BoutonArreter_Click();
    });
    chrono.start();
    Cna().BoutonSortir_Click();
    // The box has everything once its log stops growing.
    std::size_t recus = 0;
    // Done once two evaluations in a row see the same nonzero count of bytes from this run.
    AttendreQue(
        [&] {
            const std::size_t maintenant = boitier.Journal().size() - avant;
            const bool stable = maintenant == recus;
            recus = maintenant;
            return stable && recus > 0;
        },
        10000);
    // A last 500 ms for a late byte. If none comes the wait simply times out, and the count is
    // read again either way.
    AttendreQue([&] { return boitier.Journal().size() - avant > recus; }, 500);
    recus = boitier.Journal().size() - avant;
    // Bytes received beyond those sent at the click. A negative result is shown as 0, and the
    // objective also needs a count taken at the click.
    const qint64 apres = static_cast<qint64>(recus) - envoyesAuClic;
    ImprimerLigne({QStringLiteral("Bytes reaching the box after \"Arrêter\" (max speed, 1 s in)"),
                   Chiffres(static_cast<double>(std::max<qint64>(apres, 0)))
                       + QStringLiteral(" (%1 sent before the click at %2 s)")
                             .arg(Chiffres(static_cast<double>(envoyesAuClic)), Chiffres(clicS, 2)),
                   QStringLiteral("the one being sent: 1"), std::nullopt,
                   Objectif(QStringLiteral("≤ 1"), envoyesAuClic > 0 && apres <= 1)});
}

void MesurerMinuterie(BoitierSimule &boitier)
{
    // Clicking Performance again, after the click in main, puts the generator into timer mode for
    // this run.
    Cna().Performance_Click();
    constexpr int Passes = 10;
    EtatCommun.RepetitionsCna = Passes - 1;
    const std::size_t avant = boitier.Journal().size();
    Cna().BoutonSortir_Click();
    // Waits up to 60 s for the run's timer to stop, then up to 2 s for its last bytes to reach the
    // log.
    AttendreQue([] { return !Cna().Timer->isActive(); }, 60000);
    AttendreQue([&] { return boitier.Journal().size() - avant >= Passes * NombreEchantillons; }, 2000);

    const std::vector<BoitierSimule::Octet> journal = boitier.Journal();
    std::vector<double> intervalles;
    // Gaps between consecutive bytes of this run only, starting after avant, in ms.
    for (std::size_t i = avant + 1; i < journal.size(); ++i)
        intervalles.push_back(static_cast<double>(journal[i].instantNs - journal[i - 1].instantNs) / 1e6);
    const std::size_t recus = journal.size() - avant;
    const double duree = static_cast<double>(journal.back().instantNs - journal[avant].instantNs) / 1e9;
    // n bytes span n − 1 gaps: 3001 bytes over 3 s give 1000 samples/s.
    const double debit = static_cast<double>(recus - 1) / duree;
    ImprimerLigne({QStringLiteral("Timer-mode playback, \"1 seconde\" (samples/s)"),
                   Chiffres(debit) + QStringLiteral(" (%1 samples)").arg(recus),
                   QStringLiteral("1 ms timer: 1 000/s"), debit / 1000, QString()});
    ImprimerLigne({QStringLiteral("Timer-mode interval spread (ms)"),
                   QStringLiteral("median %1, p99 %2, max %3, σ %4")
                       .arg(Chiffres(Mediane(intervalles), 2), Chiffres(Centile(intervalles, 99), 2),
                            Chiffres(Centile(intervalles, 100), 2), Chiffres(EcartType(intervalles), 2)),
                   QStringLiteral("1 ms nominal"), Mediane(intervalles) / 1, QString()});
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    // Start-up sends its two bytes to a line of its own, so that the port
    // opens and no error message waits for an answer.
    LigneBoitier ligneDeDemarrage;
    // Start-up sends its two bytes to a line of its own, so that the port opens and no error
    // message waits for an answer.
    DefinirPort(1, ligneDeDemarrage.CheminEsclave());
    Main();
    Cna().Sinus_Click();
    Cna().Performance_Click();
    // Uses its own silent box and returns without a line if that box did not start.
    MesurerVitesseMaximale();

    // One box serves both later measurements. Each one counts from the log size it sees at its
    // start.
    BoitierSimule boitier({}, true);
    if (!boitier.EstPret()) {
        ImprimerLigne({QStringLiteral("Playback against the simulator"), QStringLiteral("simulator did not start"),
                       CheminBoitier(), std::nullopt, Objectif(QStringLiteral("runs"), false)});
        return 1;
    }
    DefinirPort(1, boitier.Lien());
    // Reopens COM1 on the new box's link after DefinirPort changed the path.
    Menu().COM1_Click();
    MesurerArret(boitier);
    MesurerMinuterie(boitier);
    return 0;
}
