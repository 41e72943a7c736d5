#pragma once

// Room core/mesure: the converter arithmetic and the data models (volts and
// codes, masks and steps, the acquisition record, the characteristic, the
// cursors' reading, the predefined signals). Pure, Qt Core only.

// Conversions between the converters' codes, volts and resolutions: the one
// place of their full scales. Pure functions, exact for every input in range.

// The DAC gives 0..10 V and the ADC reads 0..5 V, each over 8-bit codes.
constexpr int CodeMax = 255;
constexpr double PleineEchelleSortie = 10.0;
constexpr double PleineEchelleEntree = 5.0;
// Codes a volt, exact: 25.5 and 51.
constexpr double CodesParVoltSortie = CodeMax / PleineEchelleSortie;
constexpr double CodesParVoltEntree = CodeMax / PleineEchelleEntree;

// Output code 0..255 -> volts on the 0..10 V DAC, in whole hundredths.
float TensionDeValeur(int valeur);

// Output voltage in whole hundredths -> code, truncated toward zero.
int ValeurDeTension(double tension);

// Input code 0..255 -> volts on the 0..5 V ADC, unrounded.
float TensionDeValeurEntree(int valeur);

// The same two full scales, unrounded and in double precision, for figures
// written with more decimals than a float holds.
double VoltsSortie(double code);
double VoltsEntree(double code);

// The byte whose top nbBits bits are set: 128 for 1 bit ... 255 for 8.
int MasqueResolution(int nbBits);

// One step of an nbBits converter in 8-bit codes: 2^(8 - nbBits).
int PasResolution(int nbBits);

// How many codes an nbBits converter gives: 2^nbBits.
int CodesResolution(int nbBits);

// An 8-bit reading as an nbBits converter gives it: its top nbBits bits, as
// a code from 0 to 2^nbBits - 1.
int CodeResolution(int lecture, int nbBits);

// The scale of a graph of deviations in LSB: the first whole number of LSB
// above the largest deviation, 1 at least, so that the half-LSB lines always
// show.
double EchelleLsbEntiere(double plusGrandLsb);

// Half-volt rounding of the generator's voltage buttons.
enum class SensArrondi { Bas, Haut };
float ArrondirDemiVolt(float tension, SensArrondi sens);
