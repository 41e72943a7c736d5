/*
 * Converts between 8-bit codes, volts and resolutions, with the DAC's whole hundredths computed in
 * integers, and snaps the generator's voltages to half volts.
 */
#include "core/mesure/conversions.h"

#include <algorithm>
#include <cmath>

float TensionDeValeur(int valeur)
{
    // h = v * 1000 / 255 = v * 200 / 51, rounded; 400 v is never odd, so no tie.
    const long centiemes = (static_cast<long>(valeur) * 400 + 51) / 102;
    return static_cast<float>(centiemes / 100.0);
}

int ValeurDeTension(double tension)
{
    // floor(k * 51 / 200) on whole hundredths avoids a product landing a hair
    // below an integer.
    const long centiemes = std::lround(tension * 100.0);
    // 3.92 V is 392 hundredths; 392 × 51 = 19992, and 19992 / 200 gives 99.
    const long produit = centiemes * 51;
    return static_cast<int>(produit >= 0 ? produit / 200 : -((-produit) / 200));
}

float TensionDeValeurEntree(int valeur)
{
    return static_cast<float>(VoltsEntree(valeur));
}

double VoltsSortie(double code)
{
    return code * PleineEchelleSortie / CodeMax;
}

double VoltsEntree(double code)
{
    return code * PleineEchelleEntree / CodeMax;
}

int MasqueResolution(int nbBits)
{
    // At 4 bits, 256 − 16 = 240, the top four bits set.
    return 256 - PasResolution(nbBits);
}

int PasResolution(int nbBits)
{
    return 1 << (8 - nbBits);
}

int CodesResolution(int nbBits)
{
    return 1 << nbBits;
}

int CodeResolution(int lecture, int nbBits)
{
    // At 4 bits, reading 200 gives 200 >> 4 = 12.
    return lecture >> (8 - nbBits);
}

double EchelleLsbEntiere(double plusGrandLsb)
{
    return std::max(1.0, std::floor(std::fabs(plusGrandLsb)) + 1);
}

float ArrondirDemiVolt(float tension, SensArrondi sens)
{
    const double t = std::trunc(tension);
    const double f = tension - t;
    const double absF = std::fabs(f);
    if (absF == 0 || absF == 0.5)
        return tension;
    const bool bas = sens == SensArrondi::Bas;
    double resultat;
    // 3.2 V goes down to 3.0 and up to 3.5; −3.2 V goes down to −3.5 and up to −3.0.
    if (tension > 0)
        resultat = absF > 0.5 ? (bas ? t + 0.5 : t + 1) : (bas ? t : t + 0.5);
    else
        resultat = absF > 0.5 ? (bas ? t - 1 : t - 0.5) : (bas ? t - 0.5 : t);
    return static_cast<float>(resultat);
}
