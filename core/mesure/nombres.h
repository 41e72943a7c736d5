#pragma once

#include <QLocale>
#include <QString>
#include <array>

// Numbers and bits as the windows write and read them. Pure functions.

// Bit i of the value as "0" or "1" in box i, for i = 0..7.
std::array<QString, 8> RemplirBits(int valeur);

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
