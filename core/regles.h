#pragma once

#include <QLocale>
#include <QString>
#include <array>

// Conversions between DAC/ADC codes, volts, bits and texts. Pure functions,
// exact for every input in range.

// Output code 0..255 -> volts on the 0..10 V DAC, in whole hundredths.
float TensionDeValeur(int valeur);

// Output voltage in whole hundredths -> code, truncated toward zero.
int ValeurDeTension(double tension);

// Input code 0..255 -> volts on the 0..5 V ADC, unrounded.
float TensionDeValeurEntree(int valeur);

// Bit i of the value as "0" or "1" in box i, for i = 0..7.
std::array<QString, 8> RemplirBits(int valeur);

// The byte whose top nbBits bits are set: 128 for 1 bit ... 255 for 8.
int MasqueResolution(int nbBits);

// One step of an nbBits converter in 8-bit codes: 2^(8 - nbBits).
int PasResolution(int nbBits);

// An 8-bit reading as an nbBits converter gives it: its top nbBits bits, as
// a code from 0 to 2^nbBits - 1.
int CodeResolution(int lecture, int nbBits);

// " bit" for one bit, " bits" otherwise.
QString LibelleBits(int nbBits);

// Nearest integer, ties to even.
long ArrondiPair(double x);

// Text of a number as shown in value and voltage boxes: the locale's decimal
// separator, no trailing zeros, seven significant digits at most.
QString TexteNombre(float nombre, const QLocale &locale = QLocale());
QString TexteNombre(int nombre);

// Text of a number as written in status lines and labels: a leading blank
// (or "-"), "." as the point, no zero before the point below 1.
QString FormeNombre(double nombre);

// The number at the start of a text: blanks skipped anywhere, optional sign,
// digits, "." point, exponent, "&H"/"&O" prefixes; no number reads 0.
double LireNombre(const QString &texte);

// Half-volt rounding of the generator's voltage buttons.
enum class SensArrondi { Bas, Haut };
float ArrondirDemiVolt(float tension, SensArrondi sens);
