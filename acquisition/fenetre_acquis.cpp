#include "acquisition/fenetre_acquis.h"

#include "acquisition/geometrie_acquis.h"
#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/fenetre_unique.h"
#include "core/dialogues/menus.h"
#include "core/dialogues/noms_accessibles.h"
#include "core/dialogues/twips.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/controles_graphe.h"
#include "core/graphe/surface_graphe.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

FenetreAcquis &Acquis() { return FenetreUnique<FenetreAcquis>::Instance(); }
bool AcquisChargee() { return FenetreUnique<FenetreAcquis>::EstChargee(); }
void DechargerAcquis() { FenetreUnique<FenetreAcquis>::Decharger(); }

namespace {

// One y unit of the graph is 14.5416 twips.
constexpr double PixelsParUniteY = 14.5416 / TwipsParPixel;
const QColor VertPleineEchelle{0, 128, 0};
// Two pixels: a curve a classroom projector shows.
constexpr int LargeurCourbeReliee = 2;

struct BaseDeTemps {
    int graduationMs;
    int echantillonMs;
    // Graduation ticks from one mark to the next: the slow bases keep a
    // one-minute tick and mark only some of them.
    int ticksParMarque;
    // A point a millisecond: the platform sets the pace (see HoraireAcquis).
    bool RythmeDeLaPlateforme() const { return echantillonMs == 1; }
    // Points from one mark to the next; 0 where the platform sets the pace.
    int PointsParMarque() const
    {
        return RythmeDeLaPlateforme() ? 0 : graduationMs * ticksParMarque / echantillonMs;
    }
    const char *suffixe;
    const char *libelle;
    const char *unite;
};

// In menu order: 1 s, 10 s, 1 mn, 10 mn, 1 h.
constexpr std::array<BaseDeTemps, 5> Bases{{
    {1000, 1, 1, "", "1 seconde", "sec"},
    {10000, 100, 1, "0", "10 secondes", "sec"},
    {60000, 500, 1, "", "1 minute", "min"},
    {60000, 5000, 10, "0", "10 minutes", "min"},
    {60000, 30000, 60, "", "1 heure", "h"},
}};

} // namespace

FenetreAcquis::FenetreAcquis()
{
    ZoneCliente = CreerZoneCliente(*this, QStringLiteral("Conversion Analogique - Numérique"), 9510, 6480);

    CreerMenus();
    CreerGraphe();
    CreerBandeau();
    CreerLecture();
    CreerTimers();
    adjustSize();
}

QAction *FenetreAcquis::AjouterChoix(QMenu *menu, const QString &nom, const QString &texte,
                                     void (FenetreAcquis::*gestionnaire)())
{
    return ChoixDeMenu(menu, nom, texte, this, gestionnaire);
}

void FenetreAcquis::CreerMenus()
{
    auto *barre = new QMenuBar(this);
    layout()->setMenuBar(barre);

    Reglage = barre->addMenu(QStringLiteral("Réglages"));
    Reglage->setObjectName(QStringLiteral("Reglage"));
    Temps = Reglage->addMenu(QStringLiteral("Base de Temps"));
    Temps->setObjectName(QStringLiteral("Temps"));
    s1 = AjouterChoix(Temps, QStringLiteral("s1"), QStringLiteral("1 s"), &FenetreAcquis::s1_Click);
    s10 = AjouterChoix(Temps, QStringLiteral("s10"), QStringLiteral("10 s"), &FenetreAcquis::s10_Click);
    mn1 = AjouterChoix(Temps, QStringLiteral("mn1"), QStringLiteral("1 mn"), &FenetreAcquis::mn1_Click);
    mn10 = AjouterChoix(Temps, QStringLiteral("mn10"), QStringLiteral("10 mn"), &FenetreAcquis::mn10_Click);
    h1 = AjouterChoix(Temps, QStringLiteral("h1"), QStringLiteral("1 h"), &FenetreAcquis::h1_Click);

    Resolution = Reglage->addMenu(QStringLiteral("Résolution"));
    Resolution->setObjectName(QStringLiteral("Resolution"));
    Un = AjouterChoix(Resolution, QStringLiteral("Un"), QStringLiteral("1 bit"), &FenetreAcquis::Un_Click);
    Deux = AjouterChoix(Resolution, QStringLiteral("Deux"), QStringLiteral("2 bits"), &FenetreAcquis::Deux_Click);
    Trois = AjouterChoix(Resolution, QStringLiteral("Trois"), QStringLiteral("3 bits"), &FenetreAcquis::Trois_Click);
    Quatre = AjouterChoix(Resolution, QStringLiteral("Quatre"), QStringLiteral("4 bits"), &FenetreAcquis::Quatre_Click);
    Cinq = AjouterChoix(Resolution, QStringLiteral("Cinq"), QStringLiteral("5 bits"), &FenetreAcquis::Cinq_Click);
    Six = AjouterChoix(Resolution, QStringLiteral("Six"), QStringLiteral("6 bits"), &FenetreAcquis::Six_Click);
    Sept = AjouterChoix(Resolution, QStringLiteral("Sept"), QStringLiteral("7 bits"), &FenetreAcquis::Sept_Click);
    Huit = AjouterChoix(Resolution, QStringLiteral("Huit"), QStringLiteral("8 bits"), &FenetreAcquis::Huit_Click);

    Reglage->addSeparator();
    RelierPoints = AjouterChoix(Reglage, QStringLiteral("RelierPoints"), QStringLiteral("Relier les points"),
                                &FenetreAcquis::RelierPoints_Click);

    Quitter = barre->addAction(QStringLiteral("Quitter"), this, &FenetreAcquis::Quitter_Click);
    Quitter->setObjectName(QStringLiteral("Quitter"));
}

void FenetreAcquis::CreerGraphe()
{
    ImageGraphe = new SurfaceGraphe(ZoneCliente, 1.0, PixelsParUniteY);
    ImageGraphe->setObjectName(QStringLiteral("ImageGraphe"));
    ImageGraphe->Placer(RectTwips(0, 0, 9495, 6480), false);
    ImageGraphe->DefinirFond(CouleurSysteme(CouleurFondFenetre));

    TextTitre = CreerTitre(ImageGraphe, RectTwips(960, 1200, 7935, 375));
}

void FenetreAcquis::CreerBandeau()
{
    const BandeauGraphe bandeau = CreerBandeauGraphe(ImageGraphe, 1695);
    FrameImpression = bandeau.cadre;
    TextPort = bandeau.ligneEtat;
    BoutonMesure = bandeau.mesure;
    BoutonAnnulStop = bandeau.arreter;
    BoutonImprimer = bandeau.imprimer;
    connect(BoutonMesure, &QPushButton::clicked, this, &FenetreAcquis::BoutonMesure_Click);
    connect(BoutonAnnulStop, &QPushButton::clicked, this, &FenetreAcquis::BoutonAnnulStop_Click);
    connect(BoutonImprimer, &QPushButton::clicked, this, &FenetreAcquis::BoutonImprimer_Click);
    CreerBoutonEnregistrer(bandeau);
}

void FenetreAcquis::CreerTimers()
{
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setTimerType(Qt::PreciseTimer);
    connect(Timer, &QTimer::timeout, this, &FenetreAcquis::TickEchantillon);

    TimerEchelle = new QTimer(this);
    TimerEchelle->setObjectName(QStringLiteral("TimerEchelle"));
    TimerEchelle->setTimerType(Qt::PreciseTimer);
    connect(TimerEchelle, &QTimer::timeout, this, &FenetreAcquis::TimerEchelle_Timer);
}

std::array<QAction *, 8> FenetreAcquis::ItemsResolution() const
{
    return {Un, Deux, Trois, Quatre, Cinq, Six, Sept, Huit};
}

std::array<QAction *, 5> FenetreAcquis::ItemsBase() const
{
    return {s1, s10, mn1, mn10, h1};
}

void FenetreAcquis::Form_Load()
{
    CentrerFenetre(*this);
    AppliquerBase(0);
    AppliquerResolution(8);
    EcrireLigneEtat();
    Repere();
    NommerAccessibles(*this);
}

void FenetreAcquis::AvantDechargement()
{
    ArreterTimers();
}

// At rest the sampling timer holds the base's interval, as the settings set
// it; a run arms it for each point's due time.
void FenetreAcquis::ArreterTimers()
{
    Timer->stop();
    Timer->setInterval(Bases[m_indexBase].echantillonMs);
    TimerEchelle->stop();
}

void FenetreAcquis::AppliquerResolution(int nbBits)
{
    EtatCommun.LibelleBitsAcq = LibelleBits(nbBits);
    CocherSeul(ItemsResolution(), static_cast<std::size_t>(nbBits - 1));
    EtatCommun.MasqueAcq = MasqueResolution(nbBits);
    EtatCommun.NbBitsAcq = nbBits;
}

void FenetreAcquis::AppliquerBase(std::size_t indexBase)
{
    const BaseDeTemps &base = Bases[indexBase];
    m_indexBase = indexBase;
    CocherSeul(ItemsBase(), indexBase);
    TimerEchelle->setInterval(base.graduationMs);
    Timer->setInterval(base.echantillonMs);
    Timer->setSingleShot(!base.RythmeDeLaPlateforme());
    m_ticksParMarque = base.ticksParMarque;
    ArmerDecompte();
    EtatCommun.SuffixeGraduationAcq = QString::fromUtf8(base.suffixe);
    EtatCommun.LibelleBaseAcq = QString::fromUtf8(base.libelle);
    EtatCommun.UniteBaseAcq = QString::fromUtf8(base.unite);
}

void FenetreAcquis::ChoisirResolution(int nbBits)
{
    AppliquerResolution(nbBits);
    ReglageApplique();
}

void FenetreAcquis::ChoisirBase(std::size_t indexBase)
{
    AppliquerBase(indexBase);
    ReglageApplique();
}

// During a run the curve starts again at the left, and so does its record,
// with the new settings, a new start, t from 0 and the marks from the first.
void FenetreAcquis::ReglageApplique()
{
    EcrireLigneEtat();
    Repere();
    if (Timer->isActive())
        CommencerReleve();
}

void FenetreAcquis::Un_Click() { ChoisirResolution(1); }
void FenetreAcquis::Deux_Click() { ChoisirResolution(2); }
void FenetreAcquis::Trois_Click() { ChoisirResolution(3); }
void FenetreAcquis::Quatre_Click() { ChoisirResolution(4); }
void FenetreAcquis::Cinq_Click() { ChoisirResolution(5); }
void FenetreAcquis::Six_Click() { ChoisirResolution(6); }
void FenetreAcquis::Sept_Click() { ChoisirResolution(7); }
void FenetreAcquis::Huit_Click() { ChoisirResolution(8); }

void FenetreAcquis::s1_Click() { ChoisirBase(0); }
void FenetreAcquis::s10_Click() { ChoisirBase(1); }
void FenetreAcquis::mn1_Click() { ChoisirBase(2); }
void FenetreAcquis::mn10_Click() { ChoisirBase(3); }
void FenetreAcquis::h1_Click() { ChoisirBase(4); }

void FenetreAcquis::EcrireLigneEtat()
{
    TextPort->setText(QStringLiteral("Port: ") + EtatCommun.NomPort + QStringLiteral("    Résolution: ")
                      + FormeNombre(EtatCommun.NbBitsAcq) + EtatCommun.LibelleBitsAcq
                      + QStringLiteral("    Base de Temps: ") + EtatCommun.LibelleBaseAcq);
}

void FenetreAcquis::Quitter_Click()
{
    DechargerAcquis();
}

void FenetreAcquis::closeEvent(QCloseEvent *event)
{
    event->accept();
    Quitter_Click();
}

void FenetreAcquis::reject()
{
    // Escape must not throw a recording away: only Quitter and the close box
    // unload the window.
}

void FenetreAcquis::Repere()
{
    EtatCommun.PositionX = PremierX;
    DessinerGrapheVide();
    OublierMesures();
}

// An empty graph keeps nothing of the curve it showed: no points to save,
// print or point at.
void FenetreAcquis::OublierMesures()
{
    m_mesures.Effacer();
    m_marques.clear();
    m_curseurs = {};
    AfficherCurseurs();
    BoutonImprimer->setEnabled(false);
    ActiverEnregistrement(false);
}

void FenetreAcquis::DessinerGrapheVide()
{
    ImageGraphe->Effacer();
    ImageGraphe->DefinirCouleurAvantPlan(Noir);
    ImageGraphe->DefinirCourantX(560);
    ImageGraphe->DefinirCourantY(125);
    ImageGraphe->Ecrire(QStringLiteral("+ 5 V"));
    ImageGraphe->DefinirCourantX(560);
    ImageGraphe->DefinirCourantY(385);
    ImageGraphe->Ecrire(EtatCommun.UniteBaseAcq);
    ImageGraphe->Ligne(550, 388, 555, 390);
    ImageGraphe->Ligne(550, 392, 555, 390);
    ImageGraphe->Ligne(50, 117, 48, 122);
    ImageGraphe->Ligne(50, 117, 52, 122);
    ImageGraphe->Ligne(50, 40, 50, 395, Noir);
    ImageGraphe->Ligne(50, AxeTemps, 555, AxeTemps, Noir);
    ImageGraphe->Ligne(50, 135, 555, 135, VertPleineEchelle);
}

void FenetreAcquis::ArmerDecompte()
{
    EtatCommun.DecompteAcq = m_ticksParMarque - 1;
}

void FenetreAcquis::CommencerReleve()
{
    const BaseDeTemps &base = Bases[m_indexBase];
    m_mesures.Commencer({static_cast<int>(m_indexBase), EtatCommun.LibelleBaseAcq, EtatCommun.NbBitsAcq,
                         EtatCommun.NomPort, QDateTime::currentDateTime()});
    m_horaire.Commencer(std::chrono::milliseconds(base.echantillonMs), base.PointsParMarque());
    m_horlogeMesure.start();
    EtatCommun.Graduation = 1;
    ArmerDecompte();
    // From this start on, never before it: the periodic timer's ticks then
    // fall on the schedule.
    Timer->stop();
    ArmerTimer();
    TimerEchelle->start();
}

std::chrono::nanoseconds FenetreAcquis::DepuisDebut() const
{
    return std::chrono::nanoseconds(m_horlogeMesure.nsecsElapsed());
}

// The slower bases arm a single shot for each point's due time, which also
// brings late points back to the schedule. At the fastest base, a point a
// millisecond, Qt's periodic timer keeps time finer than the whole
// milliseconds a single shot is armed with.
void FenetreAcquis::ArmerTimer()
{
    if (!Timer->isSingleShot()) {
        if (!Timer->isActive())
            Timer->start();
        return;
    }
    const auto attente = m_horaire.AttenteAvantPoint(DepuisDebut());
    Timer->start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(attente).count()));
}

// A tick that comes before the next point is due takes none: the periodic
// timer follows a late tick at once with the next, and a single shot that
// fired early is armed again rather than leave the run without a tick.
void FenetreAcquis::TickEchantillon()
{
    if (m_horaire.AttenteAvantPoint(DepuisDebut()) == std::chrono::nanoseconds::zero())
        Timer_Timer();
    else if (Timer->isSingleShot())
        ArmerTimer();
}

void FenetreAcquis::BoutonMesure_Click()
{
    Repere();
    CommencerReleve();
    BoutonMesure->setEnabled(false);
    BoutonImprimer->setEnabled(false);
    BoutonAnnulStop->setEnabled(true);
}

void FenetreAcquis::Timer_Timer()
{
    const std::chrono::nanoseconds t = DepuisDebut();
    m_horaire.PointPris(t);
    // Armed before the drawing, which then delays no tick.
    if (EtatCommun.PositionX >= DernierX)
        TerminerMesure();
    else
        ArmerTimer();
    const int hauteur = EtatCommun.ValeurEntree & EtatCommun.MasqueAcq;
    m_mesures.Ajouter({std::chrono::duration<double>(t).count(), EtatCommun.ValeurEntree, hauteur});
    TracerEchantillon(m_mesures.Echantillons().size() - 1);
    EtatCommun.PositionX += 1;
}

void FenetreAcquis::TracerEchantillon(std::size_t n)
{
    const std::vector<Echantillon> &echantillons = m_mesures.Echantillons();
    const double x = PremierX + static_cast<double>(n);
    const double y = AxeTemps - echantillons[n].valeur;
    if (!RelierPoints->isChecked()) {
        ImageGraphe->Point(x, y, Rouge);
        return;
    }
    if (n == 0)
        ImageGraphe->Trait(x, y, x, y, Rouge, LargeurCourbeReliee);
    else
        ImageGraphe->Trait(x - 1, AxeTemps - echantillons[n - 1].valeur, x, y, Rouge, LargeurCourbeReliee);
}

// The graph drawn again from the record, in the order the run drew it: a
// mark comes before the sample plotted at its x.
void FenetreAcquis::RedessinerGraphe()
{
    DessinerGrapheVide();
    auto marque = m_marques.cbegin();
    for (std::size_t n = 0; n < m_mesures.Echantillons().size(); ++n) {
        for (; marque != m_marques.cend() && marque->x <= PremierX + static_cast<double>(n); ++marque)
            DessinerMarque(*marque);
        TracerEchantillon(n);
    }
    for (; marque != m_marques.cend(); ++marque)
        DessinerMarque(*marque);
    AfficherCurseurs();
}

void FenetreAcquis::RelierPoints_Click()
{
    RedessinerGraphe();
}

void FenetreAcquis::TerminerMesure()
{
    ArreterTimers();
    BoutonAnnulStop->setEnabled(false);
    BoutonMesure->setEnabled(true);
    BoutonImprimer->setEnabled(true);
    ActiverEnregistrement(true);
}

void FenetreAcquis::TimerEchelle_Timer()
{
    if (EtatCommun.DecompteAcq > 0) {
        --EtatCommun.DecompteAcq;
        return;
    }
    // The mark stands where the schedule puts it, whichever of the two
    // timers came first; none beyond the last point.
    const double x = PremierX + m_horaire.PointsAvantMarque(static_cast<int>(EtatCommun.Graduation));
    if (x <= DernierX) {
        m_marques.push_back({x, FormeNombre(EtatCommun.Graduation) + EtatCommun.SuffixeGraduationAcq});
        DessinerMarque(m_marques.back());
    }
    EtatCommun.Graduation += 1;
    ArmerDecompte();
}

void FenetreAcquis::DessinerMarque(const Marque &marque)
{
    ImageGraphe->Ligne(marque.x, 385, marque.x, 395, Noir);
    ImageGraphe->DefinirCourantX(marque.x);
    ImageGraphe->DefinirCourantY(AxeTemps);
    ImageGraphe->DefinirCouleurAvantPlan(Noir);
    ImageGraphe->Ecrire(marque.texte);
}

void FenetreAcquis::BoutonAnnulStop_Click()
{
    ArreterTimers();
    BoutonAnnulStop->setEnabled(false);
    BoutonMesure->setEnabled(true);
    ActiverEnregistrement(!m_mesures.EstVide());
}

void FenetreAcquis::BoutonImprimer_Click()
{
    ImprimerSousTitre(*this, *TextTitre, *FrameImpression);
}
