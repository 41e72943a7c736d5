#include "generator/fenetre_cna.h"

#include "core/etat_commun.h"
#include "core/kestal.h"

#include <QLineEdit>
#include <algorithm>

namespace {

constexpr float TensionMax = 10;
constexpr float DemiVolt = 0.5F;
constexpr int ValeurMax = 255;

} // namespace

void FenetreCna::ConversionTension()
{
    EtatCommun.TensionSortie = std::clamp(TensionDeValeur(EtatCommun.ValeurSortie), 0.0F, TensionMax);
    TexteTension->setText(TexteNombre(EtatCommun.TensionSortie));
}

void FenetreCna::Arrondir(SensArrondi sens)
{
    EtatCommun.TensionSortie = ArrondirDemiVolt(EtatCommun.TensionSortie, sens);
}

void FenetreCna::BPDecPlus_Click()
{
    if (EtatCommun.ValeurSortie >= ValeurMax)
        return;
    ++EtatCommun.ValeurSortie;
    ConversionTension();
    TextSimul->setText(TexteNombre(EtatCommun.ValeurSortie));
    ConversionBinaire();
    EnvoyerSortie();
}

void FenetreCna::BpDecMoins_Click()
{
    if (EtatCommun.ValeurSortie <= 0)
        return;
    --EtatCommun.ValeurSortie;
    ConversionTension();
    TextSimul->setText(TexteNombre(EtatCommun.ValeurSortie));
    ConversionBinaire();
    EnvoyerSortie();
}

// The voltage asked for stays on display; the value follows it, truncated.
void FenetreCna::EnvoyerPasTension()
{
    EtatCommun.ValeurSortie = std::clamp(ValeurDeTension(EtatCommun.TensionSortie), 0, ValeurMax);
    TexteTension->setText(TexteNombre(EtatCommun.TensionSortie));
    TextSimul->setText(TexteNombre(EtatCommun.ValeurSortie));
    ConversionBinaire();
    EnvoyerSortie();
}

void FenetreCna::Plus_Click()
{
    Arrondir(SensArrondi::Bas);
    if (EtatCommun.TensionSortie < TensionMax)
        EtatCommun.TensionSortie += DemiVolt;
    EtatCommun.TensionSortie = std::min(EtatCommun.TensionSortie, TensionMax);
    EnvoyerPasTension();
}

void FenetreCna::Moins_Click()
{
    Arrondir(SensArrondi::Haut);
    if (EtatCommun.TensionSortie > 0)
        EtatCommun.TensionSortie -= DemiVolt;
    EtatCommun.TensionSortie = std::max(EtatCommun.TensionSortie, 0.0F);
    EnvoyerPasTension();
}
