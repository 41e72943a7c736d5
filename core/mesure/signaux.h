#pragma once

#include <array>

// The generator's predefined waveforms as vertical positions of its graph:
// 280 is 0 V, 25 is 10 V. Samples 51..350 lie on the time axis.
constexpr int PremierEchantillon = 51;
constexpr int DernierEchantillon = 350;
constexpr int NombreEchantillons = DernierEchantillon - PremierEchantillon + 1;

enum class Signal { Sinus, Carre, Triangle, Rampe, Echelon, Impulsion };

struct FormeSignal {
    // Where the pen starts before the first sample.
    double niveauDepart = 0;
    // Unrounded y of samples 51..350, in that order.
    std::array<double, NombreEchantillons> y{};

    double Ordonnee(int positionX) const { return y[static_cast<std::size_t>(positionX - PremierEchantillon)]; }
};

// One period over the table, starting at mid-scale and rising first.
double Sinusoide(int positionX);

FormeSignal CalculerSignal(Signal signal);

// The table as the values it sends, 0 to 255, sample 51 first.
using ValeursSignal = std::array<int, NombreEchantillons>;

// Vertical position of a value on the graph, and back.
constexpr int PositionDeValeur(int valeur) { return 280 - valeur; }
constexpr int ValeurDePosition(int position) { return 280 - position; }

// A table read from a file, drawn from its first sample.
FormeSignal FormeDeValeurs(const ValeursSignal &valeurs);
