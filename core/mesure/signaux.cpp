/*
 * Builds the predefined waveform tables in graph coordinates, where y grows downward.
 * CalculerSignal dispatches to helpers that each fill one unrounded y per sample from 51 to 350,
 * together with the level the pen starts from. FormeDeValeurs puts a table of values read from a
 * file into the same form.
 */
#include "core/mesure/signaux.h"

#include <cmath>

namespace {

constexpr double Bas = 280;
constexpr double Haut = 25;

FormeSignal Sinus()
{
    FormeSignal forme{153, {}};
    for (int x = PremierEchantillon; x <= DernierEchantillon; ++x)
        forme.y[static_cast<std::size_t>(x - PremierEchantillon)] = Sinusoide(x);
    return forme;
}

// Two levels, switching after sample bascule.
FormeSignal DeuxNiveaux(double depart, double avant, double apres, int bascule)
{
    FormeSignal forme{depart, {}};
    for (int x = PremierEchantillon; x <= DernierEchantillon; ++x)
        forme.y[static_cast<std::size_t>(x - PremierEchantillon)] = x <= bascule ? avant : apres;
    return forme;
}

// The slopes accumulate one real sample after sample, so that the rounding
// error of the repeated additions decides the samples lying near a half.
FormeSignal Pente(double pasMontee, int sommet, double pasDescente)
{
    FormeSignal forme{Bas, {}};
    double y = Bas;
    for (int x = PremierEchantillon; x <= DernierEchantillon; ++x) {
        // Rising on screen means y decreasing, so the climb subtracts. Triangle reaches 280 − 150
        // × 1.7 = 25 at sample 200 and comes back down at the same rate. Rampe climbs 0.85 a
        // sample and reaches 280 − 300 × 0.85 = 25 at sample 350.
        if (x <= sommet)
            y -= pasMontee;
        else
            y += pasDescente;
        forme.y[static_cast<std::size_t>(x - PremierEchantillon)] = y;
    }
    return forme;
}

FormeSignal Impulsion()
{
    FormeSignal forme = DeuxNiveaux(Bas, Bas, Bas, DernierEchantillon);
    // Only samples 101 and 102 reach the high level; every other sample stays at Bas.
    forme.y[101 - PremierEchantillon] = Haut;
    forme.y[102 - PremierEchantillon] = Haut;
    return forme;
}

} // namespace

double Sinusoide(int positionX)
{
    // At x = 51 the argument is 149.5 / 47.55 ≈ π, so y starts at 153 and falls, which is a rise
    // on screen. The 300 samples span about 6.3 radians, and y stays within 26..280.
    return std::sin((positionX - 29.5 + 128) / 47.55) * 127 + 153;
}

FormeSignal CalculerSignal(Signal signal)
{
    switch (signal) {
    case Signal::Sinus:
        return Sinus();
    case Signal::Carre:
        return DeuxNiveaux(Haut, Haut, Bas, 200);
    case Signal::Triangle:
        return Pente(1.7, 200, 1.7);
    case Signal::Rampe:
        return Pente(0.85, DernierEchantillon, 0);
    case Signal::Echelon:
        return DeuxNiveaux(Bas, Bas, Haut, 200);
    case Signal::Impulsion:
        return Impulsion();
    }
    // Reached only for a value outside the enumerators; it falls back to the sine.
    return Sinus();
}

FormeSignal FormeDeValeurs(const ValeursSignal &valeurs)
{
    // The pen starts at the first sample's own level.
    FormeSignal forme{static_cast<double>(PositionDeValeur(valeurs.front())), {}};
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        forme.y[i] = PositionDeValeur(valeurs[i]);
    return forme;
}
