// The recorder's timers against the platform: how fast points come at "1 s",
// where the sampling timer asks for 1 ms, how regular they are, and where the
// marks land at "10 s" against the ideal x = 151, 251, 351, 451. The simulated
// box streams a sine meanwhile, so the receive handler runs as it would.
#include "acquisition/fenetre_acquis.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "support/banc.h"
#include "support/boitier_simule.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int Points = 500;

bool MesureTerminee()
{
    return Acquis().BoutonImprimer->isEnabled();
}

// The gaps between consecutive t of the record, which files and the
// clipboard write to the tenth of a millisecond.
void MesurerEcartsDuReleve()
{
    const std::vector<Echantillon> &points = Acquis().Mesures().Echantillons();
    std::vector<double> ecartsMs;
    for (std::size_t i = 1; i < points.size(); ++i)
        ecartsMs.push_back((points[i].t - points[i - 1].t) * 1000);
    const double plusPetit = *std::min_element(ecartsMs.begin(), ecartsMs.end());
    ImprimerLigne({QStringLiteral("\"1 s\" base: gap between consecutive t, min / median / max (ms)"),
                   Chiffres(plusPetit, 3) + QStringLiteral(" / ") + Chiffres(Mediane(ecartsMs), 3)
                       + QStringLiteral(" / ") + Chiffres(*std::max_element(ecartsMs.begin(), ecartsMs.end()), 3),
                   QStringLiteral("0.1 ms, the precision written"), plusPetit / 0.1,
                   Objectif(QStringLiteral("min > 0.1 ms"), plusPetit > 0.1)});
}

void MesurerCadenceUneSeconde()
{
    Acquis().s1->trigger();
    std::vector<double> instantsMs;
    QElapsedTimer chrono;
    const auto connexion = QObject::connect(Acquis().Timer, &QTimer::timeout, [&] {
        instantsMs.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e6);
    });
    chrono.start();
    Acquis().BoutonMesure_Click();
    AttendreQue(MesureTerminee, 10000);
    QObject::disconnect(connexion);

    std::vector<double> intervalles;
    for (std::size_t i = 1; i < instantsMs.size(); ++i)
        intervalles.push_back(instantsMs[i] - instantsMs[i - 1]);
    const double dureeS = instantsMs.back() / 1000.0;
    const double parSeconde = static_cast<double>(instantsMs.size()) / dureeS;
    ImprimerLigne({QStringLiteral("\"1 s\" base, 1 ms timer: points per second"), Chiffres(parSeconde),
                   QStringLiteral("1000 asked"), parSeconde / 1000.0, QString()});
    ImprimerLigne({QStringLiteral("\"1 s\" base: a whole run of 500 points (s)"), Chiffres(dureeS, 3),
                   QStringLiteral("1 s, the first mark"), dureeS, QString()});
    ImprimerLigne({QStringLiteral("\"1 s\" base: interval median / p99 / max (ms)"),
                   Chiffres(Mediane(intervalles), 3) + QStringLiteral(" / ") + Chiffres(Centile(intervalles, 99), 3)
                       + QStringLiteral(" / ") + Chiffres(*std::max_element(intervalles.begin(), intervalles.end()), 3),
                   QStringLiteral("1 ms"), Mediane(intervalles), QString()});
    ImprimerLigne({QStringLiteral("\"1 s\" base: interval standard deviation (ms)"), Chiffres(EcartType(intervalles), 3),
                   QStringLiteral("1 ms"), EcartType(intervalles), QString()});
    MesurerEcartsDuReleve();
}

void MesurerMarquesDixSecondes()
{
    Acquis().s10->trigger();
    std::vector<double> abscisses;
    const auto connexion = QObject::connect(Acquis().TimerEchelle, &QTimer::timeout,
                                            [&] { abscisses.push_back(EtatCommun.PositionX); });
    Acquis().BoutonMesure_Click();
    AttendreQue(MesureTerminee, 60000);
    QObject::disconnect(connexion);

    double ecartMax = 0;
    QString liste;
    for (std::size_t i = 0; i < abscisses.size(); ++i) {
        const double ideal = 151 + 100.0 * static_cast<double>(i);
        if (ideal <= 550)
            ecartMax = qMax(ecartMax, qAbs(abscisses[i] - ideal));
        liste += (liste.isEmpty() ? QString() : QStringLiteral(", ")) + Chiffres(abscisses[i]);
    }
    ImprimerLigne({QStringLiteral("\"10 s\" base: x of the marks"), liste, QStringLiteral("151, 251, 351, 451"),
                   std::nullopt, QString()});
    ImprimerLigne({QStringLiteral("\"10 s\" base: worst mark offset (points)"), Chiffres(ecartMax),
                   QStringLiteral("0: both timers started together"), std::nullopt, QString()});
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    BoitierSimule boitier({QStringLiteral("--entree"), QStringLiteral("sinus:1")});
    if (!boitier.EstPret()) {
        ImprimerLigne({QStringLiteral("Recorder against the simulator"), QStringLiteral("simulator did not start"),
                       CheminBoitier(), std::nullopt, Objectif(QStringLiteral("runs"), false)});
        return 1;
    }
    DefinirPort(1, boitier.Lien());
    Main();
    MesurerCadenceUneSeconde();
    MesurerMarquesDixSecondes();
    return 0;
}
