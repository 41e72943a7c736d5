#include "generator/fenetre_cna.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "core/ligne/port_serie.h"
#include "core/mesure/nombres.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int FinDePasse = DernierEchantillon + 1;
constexpr int NiveauZero = 280;

// The byte a table entry sends: its height above the time axis, masked. The
// subtraction wraps as a 16-bit integer would.
int ValeurEchantillon(int index)
{
    const auto hauteur = static_cast<std::int16_t>(NiveauZero - EtatCommun.Echantillons[index]);
    return hauteur & EtatCommun.MasqueCna;
}

} // namespace

void FenetreCna::BoutonSortir_Click()
{
    Init();
    EtatCommun.Arret = false;
    EtatCommun.RepetitionsRestantes = EtatCommun.RepetitionsCna;
    ImageGraphe->DefinirCourantX(PremierEchantillon);
    ImageGraphe->DefinirCourantY(EtatCommun.Echantillons[PremierEchantillon]);
    EtatCommun.IndexSortie = PremierEchantillon;
    EtatCommun.DecompteCna = EtatCommun.DiviseurCna;
    EtatCommun.GraduationSortie = EtatCommun.Graduation;
    Timer->start();
    TimerEchelle->start();
    if (Performance->isChecked())
        JouerVitesseMaximale();
}

void FenetreCna::JouerVitesseMaximale()
{
    BoutonSortir->setEnabled(false);
    m_vitesseMaximaleEnCours = true;
    BoutonArreter->show();
    Timer->stop();
    TimerEchelle->stop();
    EtatCommun.RepetitionsRestantes = EtatCommun.RepetitionsCna + 1;
    while (EtatCommun.RepetitionsRestantes != 0) {
        const FinPasse fin = EnvoyerPasseVitesseMaximale();
        if (fin == FinPasse::FenetreFermee)
            return;
        if (fin == FinPasse::Arret)
            break;
        EtatCommun.RepetitionsRestantes -= 1;
    }
    m_vitesseMaximaleEnCours = false;
    BoutonSortir->setEnabled(true);
    BoutonArreter->hide();
}

FenetreCna::FinPasse FenetreCna::EnvoyerPasseVitesseMaximale()
{
    // Any handler may run during the yield, the unload of this window
    // included: once it is gone, nothing of it may be touched.
    const QPointer<FenetreCna> fenetre(this);
    for (int index = PremierEchantillon; index <= DernierEchantillon; ++index) {
        EtatCommun.PositionX = index;
        if (const FinPasse fin = AttendrePlace(fenetre); fin != FinPasse::Complete)
            return fin;
        EtatCommun.ValeurSortie = ValeurEchantillon(index);
        EnvoyerSortie();
        QCoreApplication::processEvents();
        if (!fenetre || m_dechargee)
            return FinPasse::FenetreFermee;
        if (EtatCommun.Arret)
            return FinPasse::Arret;
    }
    return FinPasse::Complete;
}

// The line sets the pace: the loop waits for room answering events, so the
// window stays live and a stop, or the window's unload, ends the wait.
FenetreCna::FinPasse FenetreCna::AttendrePlace(const QPointer<FenetreCna> &fenetre)
{
    while (!Liaison().PlaceLibre()) {
        QTimer::singleShot(Liaison().AttentePlaceMs(), Qt::PreciseTimer, [] {});
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!fenetre || m_dechargee)
            return FinPasse::FenetreFermee;
        if (EtatCommun.Arret)
            return FinPasse::Arret;
    }
    return FinPasse::Complete;
}

void FenetreCna::BoutonArreter_Click()
{
    Timer->stop();
    TimerEchelle->stop();
    BoutonArreter->hide();
    EtatCommun.Arret = true;
    // What is still queued for the line would keep the box moving after the
    // stop.
    Liaison().ViderSortie();
}

void FenetreCna::Timer_Timer()
{
    BoutonArreter->show();
    // A sample is never dropped: with no room on the line it waits for the
    // next tick.
    if (EtatCommun.DecompteCna == 1 && !Liaison().PlaceLibre())
        return;
    if (--EtatCommun.DecompteCna != 0)
        return;
    EtatCommun.DecompteCna = EtatCommun.DiviseurCna;
    if (EtatCommun.IndexSortie == FinDePasse) {
        if (EtatCommun.RepetitionsRestantes == 0) {
            Timer->stop();
            TimerEchelle->stop();
            BoutonArreter->hide();
            return;
        }
        CommencerPasseSuivante();
    }
    EnvoyerEchantillonSuivant();
}

void FenetreCna::CommencerPasseSuivante()
{
    Init();
    ImageGraphe->DefinirCourantX(PremierEchantillon);
    ImageGraphe->DefinirCourantY(EtatCommun.Echantillons[PremierEchantillon]);
    EtatCommun.IndexSortie = PremierEchantillon;
    EtatCommun.RepetitionsRestantes -= 1;
    Timer->start();
}

void FenetreCna::EnvoyerEchantillonSuivant()
{
    const int index = EtatCommun.IndexSortie;
    EtatCommun.ValeurSortie = ValeurEchantillon(index);
    // At a lower resolution the table keeps the steps that were played.
    EtatCommun.Echantillons[index] =
        static_cast<std::int16_t>(NiveauZero - (EtatCommun.ValeurSortie & EtatCommun.MasqueCna));
    ImageGraphe->Point(index, EtatCommun.Echantillons[index], Rouge);
    TextSimul->setText(FormeNombre(EtatCommun.ValeurSortie));
    ConversionTension();
    ConversionBinaire();
    EtatCommun.IndexSortie = index + 1;
    EnvoyerSortie();
}

void FenetreCna::TimerEchelle_Timer()
{
    const int x = EtatCommun.IndexSortie;
    ImageGraphe->Ligne(x, 275, x, 285, Noir);
    ImageGraphe->DefinirCourantX(x);
    ImageGraphe->DefinirCourantY(290);
    ImageGraphe->DefinirCouleurAvantPlan(Noir);
    ImageGraphe->Ecrire(FormeNombre(EtatCommun.GraduationSortie));
    EtatCommun.GraduationSortie += EtatCommun.PasGraduation;
}
