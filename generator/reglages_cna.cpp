/*
 * Handles the output window's settings: resolution, time base, repetition count and maximum-speed
 * mode. Each resolution or time-base choice checks only its own menu item, writes the setting into
 * EtatCommun and calls Init. Time bases come from a fixed table indexed by menu position. The
 * repetition count is asked for until it is valid or the user cancels. Maximum-speed mode toggles
 * by hand, hiding the value frames and the time menu.
 */
#include "generator/fenetre_cna.h"

#include "core/dialogues/fenetre_valeur.h"
#include "core/dialogues/menus.h"
#include "core/etat/etat_commun.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

// One row per time-base menu item. diviseur goes into DiviseurCna, the number of Timer ticks per
// sample sent. intervalleMs is the scale timer's period, and graduation and pasGraduation give the
// first scale label and its step.
struct BaseDeTemps {
    int diviseur;
    int intervalleMs;
    double graduation;
    double pasGraduation;
    const char16_t *libelle;
    const char16_t *unite;
};

// Row order must match the indexes 0 to 3 passed by the four time-base handlers. The minute row
// counts its scale in minutes, so it starts at 1 and steps by 1.
constexpr BaseDeTemps BasesDeTemps[] = {
    {1, 1000, 1, 1, u"1 seconde", u"sec"},
    {5, 5000, 5, 5, u"5 secondes", u"sec"},
    {10, 10000, 10, 10, u"10 secondes", u"sec"},
    {60, 60000, 1, 1, u"1 minute", u"min"},
};

// The upper bound announced in the repetition prompt.
constexpr double RepetitionsMax = 30000;

} // namespace

void FenetreCna::ChoisirResolution(int nbBits)
{
    // Menu items are indexed from 0, so 1 to 8 bits map to items 0 to 7.
    CocherSeul(ItemsResolution(), static_cast<std::size_t>(nbBits - 1));
    EtatCommun.LibelleBitsCna = LibelleBits(nbBits);
    // The mask cuts every sample played, so a lower resolution sends coarser steps.
    EtatCommun.MasqueCna = MasqueResolution(nbBits);
    EtatCommun.NbBitsCna = nbBits;
    Init();
}

void FenetreCna::Un_Click() { ChoisirResolution(1); }
void FenetreCna::Deux_Click() { ChoisirResolution(2); }
void FenetreCna::Trois_Click() { ChoisirResolution(3); }
void FenetreCna::Quatre_Click() { ChoisirResolution(4); }
void FenetreCna::Cinq_Click() { ChoisirResolution(5); }
void FenetreCna::Six_Click() { ChoisirResolution(6); }
void FenetreCna::Sept_Click() { ChoisirResolution(7); }
void FenetreCna::Huit_Click() { ChoisirResolution(8); }

void FenetreCna::ChoisirBaseDeTemps(int index)
{
    CocherSeul(ItemsBaseDeTemps(), static_cast<std::size_t>(index));
    // The index is not range-checked here; the handlers below pass only 0 to 3.
    const BaseDeTemps &base = BasesDeTemps[index];
    EtatCommun.DiviseurCna = base.diviseur;
    TimerEchelle->setInterval(base.intervalleMs);
    EtatCommun.Graduation = base.graduation;
    EtatCommun.PasGraduation = base.pasGraduation;
    EtatCommun.LibelleBaseCna = QString::fromUtf16(base.libelle);
    EtatCommun.UniteBaseCna = QString::fromUtf16(base.unite);
    Init();
}

void FenetreCna::sec1_Click() { ChoisirBaseDeTemps(0); }
void FenetreCna::s5_Click() { ChoisirBaseDeTemps(1); }
void FenetreCna::s10_Click() { ChoisirBaseDeTemps(2); }
void FenetreCna::mn1_Click() { ChoisirBaseDeTemps(3); }

// Asks until the answer lies within 0..30000; false when the user cancels,
// even after a rejected answer, so that the count stays as it was.
bool FenetreCna::DemanderRepetitions(double &repetitions)
{
    FenetreValeur &valeur = Valeur();
    for (;;) {
        valeur.TexteValeur->setText(FormeNombre(EtatCommun.RepetitionsCna));
        // The current count is preselected, so typing replaces it.
        valeur.TexteValeur->setSelection(0, 10);
        valeur.Texte->setText(QStringLiteral("Répéter le Graphe   (0 à 30000)... fois."));
        valeur.setWindowTitle(QStringLiteral("Répétition du graphe"));
        valeur.exec();
        // An empty answer counts as cancel, and the count is left untouched.
        if (EtatCommun.Reponse.isEmpty())
            return false;
        repetitions = LireNombre(EtatCommun.Reponse);
        // An answer out of range loops back, refilling the field with the current count.
        if (repetitions >= 0 && repetitions <= RepetitionsMax)
            return true;
    }
}

void FenetreCna::Repetition_Click()
{
    double repetitions = 0;
    if (!DemanderRepetitions(repetitions))
        return;
    // The remaining count is reset too, so the next run uses the new number of passes.
    EtatCommun.RepetitionsCna = repetitions;
    EtatCommun.RepetitionsRestantes = EtatCommun.RepetitionsCna;
    Init();
}

void FenetreCna::Performance_Click()
{
    // The check mark toggles here rather than by itself. Entering the mode returns before Init,
    // and the status line shows "Vitesse maximale" in place of the time base.
    if (!Performance->isChecked()) {
        Temps->menuAction()->setEnabled(false);
        FrameOptionBinaire->hide();
        FrameTension->hide();
        FrameOption->hide();
        Performance->setChecked(true);
        TextPort->setText(LigneEtat(QStringLiteral("    Vitesse maximale")));
        return;
    }
    // Leaving the mode restores the time menu and the frames, then resets through Init.
    Temps->menuAction()->setEnabled(true);
    Performance->setChecked(false);
    FrameOptionBinaire->show();
    FrameTension->show();
    FrameOption->show();
    Init();
}
