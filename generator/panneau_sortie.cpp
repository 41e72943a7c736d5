/*
 * Keeps the output value, the voltage display and the sent value in step for the manual controls.
 * The decimal buttons move the value by one unit. The voltage buttons move the voltage by half a
 * volt, and the value is derived from it. Each path refreshes the text boxes and the binary view,
 * then sends the value. TensionSortie and ValeurSortie live in the shared EtatCommun state.
 */
#include "generator/fenetre_cna.h"

#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"

#include <QLineEdit>
#include <algorithm>

namespace {

constexpr auto TensionMax = static_cast<float>(PleineEchelleSortie);
constexpr float DemiVolt = 0.5F;

} // namespace

void FenetreCna::ConversionTension()
{
    // The voltage is clamped to 0 to TensionMax, so the display never shows a voltage the output
    // cannot reach.
    EtatCommun.TensionSortie = std::clamp(TensionDeValeur(EtatCommun.ValeurSortie), 0.0F, TensionMax);
    TexteTension->setText(TexteNombre(EtatCommun.TensionSortie));
}

void FenetreCna::Arrondir(SensArrondi sens)
{
    EtatCommun.TensionSortie = ArrondirDemiVolt(EtatCommun.TensionSortie, sens);
}

// One unit up or down; at the end of the range nothing is sent.
void FenetreCna::EnvoyerPasDecimal(int pas)
{
    const int valeur = EtatCommun.ValeurSortie + pas;
    // At 0, a step of −1 gives −1 and is rejected. Nothing changes and nothing is sent, and the
    // same holds above CodeMax.
    if (valeur < 0 || valeur > CodeMax)
        return;
    EtatCommun.ValeurSortie = valeur;
    ConversionTension();
    TextSimul->setText(TexteNombre(EtatCommun.ValeurSortie));
    ConversionBinaire();
    EnvoyerSortie();
}

void FenetreCna::BPDecPlus_Click() { EnvoyerPasDecimal(1); }
void FenetreCna::BpDecMoins_Click() { EnvoyerPasDecimal(-1); }

// The voltage asked for stays on display; the value follows it, truncated.
void FenetreCna::EnvoyerPasTension()
{
    // The value is clamped into 0 to CodeMax even when the converted voltage falls outside it.
    EtatCommun.ValeurSortie = std::clamp(ValeurDeTension(EtatCommun.TensionSortie), 0, CodeMax);
    TexteTension->setText(TexteNombre(EtatCommun.TensionSortie));
    TextSimul->setText(TexteNombre(EtatCommun.ValeurSortie));
    ConversionBinaire();
    EnvoyerSortie();
}

void FenetreCna::Plus_Click()
{
    // Rounding down to a half-volt step before adding half a volt lands exactly on the next step.
    // The cap after the addition keeps the voltage at TensionMax if the step passed it.
    Arrondir(SensArrondi::Bas);
    if (EtatCommun.TensionSortie < TensionMax)
        EtatCommun.TensionSortie += DemiVolt;
    EtatCommun.TensionSortie = std::min(EtatCommun.TensionSortie, TensionMax);
    EnvoyerPasTension();
}

void FenetreCna::Moins_Click()
{
    // This mirrors Plus_Click: it rounds up, steps down half a volt, and floors the result at 0.
    Arrondir(SensArrondi::Haut);
    if (EtatCommun.TensionSortie > 0)
        EtatCommun.TensionSortie -= DemiVolt;
    EtatCommun.TensionSortie = std::max(EtatCommun.TensionSortie, 0.0F);
    EnvoyerPasTension();
}
