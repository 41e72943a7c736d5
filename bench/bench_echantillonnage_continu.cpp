// The sampling window's "En continu" at 1024 samples against the simulated
// box streaming a sine: how many times a second it draws the latest record
// again, against the five its timer asks for, what one refresh takes, and
// what it costs the processor beside the same window open and idle, where
// the main window's handling of 960 readings a second is already paid.
#include "core/kestal/kestal.h"
#include "sampling/fenetre_echantillonnage.h"
#include "support/banc.h"
#include "support/boitier_simule.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int DureeMs = 10000;
constexpr int ReposMs = 5000;
constexpr double RafraichissementsDemandes = 5;
constexpr double RafraichissementsMin = 4;
constexpr double PeriodeMs = 1000 / RafraichissementsDemandes;

struct Tranche {
    double secondes;
    double processeur;
    int rafraichissements;
};

// The window left as it is for a while: what it drew and what it cost.
Tranche Observer(const FenetreEchantillonnage &fenetre, int dureeMs)
{
    const int avant = fenetre.Rafraichissements();
    const qint64 processeurAvant = TempsProcesseur();
    QElapsedTimer chrono;
    chrono.start();
    AttendreQue([] { return false; }, dureeMs);
    return {static_cast<double>(chrono.nsecsElapsed()) / 1e9,
            static_cast<double>(TempsProcesseur() - processeurAvant) / 1e9, fenetre.Rafraichissements() - avant};
}

// Each refresh, from the refresh timer's event to the end of the window's
// handler, which was connected to the timer before this: the analysis, the
// drawing and the figures.
class ChronoRafraichissement : public QObject {
public:
    explicit ChronoRafraichissement(FenetreEchantillonnage &fenetre) : m_fenetre(fenetre)
    {
        fenetre.TimerRafraichissement->installEventFilter(this);
        connect(fenetre.TimerRafraichissement, &QTimer::timeout, this, [this] {
            if (m_fenetre.Rafraichissements() > m_avant)
                m_dureesMs.push_back(static_cast<double>(m_chrono.nsecsElapsed()) / 1e6);
        });
    }

    const std::vector<double> &DureesMs() const { return m_dureesMs; }

protected:
    bool eventFilter(QObject *, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Timer) {
            m_avant = m_fenetre.Rafraichissements();
            m_chrono.start();
        }
        return false;
    }

private:
    FenetreEchantillonnage &m_fenetre;
    QElapsedTimer m_chrono;
    int m_avant = 0;
    std::vector<double> m_dureesMs;
};

void Imprimer(const Tranche &continu, const Tranche &repos, const std::vector<double> &dureesMs)
{
    const double parSeconde = continu.rafraichissements / continu.secondes;
    ImprimerLigne({QStringLiteral("Sampling \"En continu\", 1024 samples: refreshes per second (over %1 s)")
                       .arg(Chiffres(continu.secondes, 1)),
                   QStringLiteral("%1 (%2 refreshes)").arg(Chiffres(parSeconde, 2)).arg(continu.rafraichissements),
                   QStringLiteral("%1 asked (%2 ms timer)")
                       .arg(Chiffres(RafraichissementsDemandes), Chiffres(PeriodeMs)),
                   parSeconde / RafraichissementsDemandes,
                   Objectif(QStringLiteral("≥ %1 a second").arg(Chiffres(RafraichissementsMin)),
                            parSeconde >= RafraichissementsMin)});
    const double part = continu.processeur / continu.secondes;
    ImprimerLigne({QStringLiteral("Sampling \"En continu\", 1024 samples: CPU time / wall time"),
                   QStringLiteral("%1 % (window open, idle: %2 %)")
                       .arg(Chiffres(100 * part, 1), Chiffres(100 * repos.processeur / repos.secondes, 1)),
                   QStringLiteral("one core: 100 %"), part, QString()});
    if (dureesMs.empty())
        return;
    const double mediane = Mediane(dureesMs);
    ImprimerLigne({QStringLiteral("Sampling \"En continu\", 1024 samples: one refresh, analysis to figures (ms, "
                                  "median / max of %1)")
                       .arg(dureesMs.size()),
                   Chiffres(mediane, 2) + QStringLiteral(" / ")
                       + Chiffres(*std::max_element(dureesMs.begin(), dureesMs.end()), 2),
                   QStringLiteral("%1 ms, the refresh period").arg(Chiffres(PeriodeMs)), mediane / PeriodeMs,
                   QString()});
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    BoitierSimule boitier({QStringLiteral("--entree"), QStringLiteral("sinus:47.3")});
    if (!boitier.EstPret()) {
        ImprimerLigne({QStringLiteral("Sampling window against the simulator"),
                       QStringLiteral("simulator did not start"), CheminBoitier(), std::nullopt,
                       Objectif(QStringLiteral("runs"), false)});
        return 1;
    }
    DefinirPort(1, boitier.Lien());
    Main();
    FenetreEchantillonnage &fenetre = Echantillonnage();
    fenetre.show();
    fenetre.Echantillons1024->trigger();
    const Tranche repos = Observer(fenetre, ReposMs);

    ChronoRafraichissement chrono(fenetre);
    fenetre.EnContinu->trigger();
    fenetre.BoutonMesure->click();
    // From the first refresh on: the record is full.
    if (!AttendreQue([&] { return fenetre.Rafraichissements() > 0; }, ReposMs)) {
        ImprimerLigne({QStringLiteral("Sampling \"En continu\", 1024 samples"), QStringLiteral("no refresh"),
                       QStringLiteral("a full record in about 1.1 s"), std::nullopt,
                       Objectif(QStringLiteral("runs"), false)});
        return 1;
    }
    const Tranche continu = Observer(fenetre, DureeMs);
    fenetre.BoutonAnnulStop->click();
    Imprimer(continu, repos, chrono.DureesMs());
    DechargerEchantillonnage();
    return 0;
}
