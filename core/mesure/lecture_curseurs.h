#pragma once

#include "core/mesure/mesures_acquis.h"

#include <QLocale>
#include <QString>
#include <optional>

// Cursors A and B on a finished acquisition record, as indices of the kept
// samples; absent until placed.
struct Curseurs {
    std::optional<int> a;
    std::optional<int> b;
};

// The sample nearest to the graph abscissa x, where sample n is plotted at
// premierX + n; none when there is no sample.
std::optional<int> EchantillonLePlusProche(double x, double premierX, int nombre);

// A cursor moved by pas samples, kept on the record. One not yet placed
// comes in at the end it moves away from: the first sample going right, the
// last going left.
std::optional<int> CurseurDeplace(std::optional<int> position, int pas, int nombre);

// How many quanta of a resolution of nbBits bits span ecartN, the difference
// of two plotted values (multiples of the quantum).
int Quanta(int ecartN, int nbBits);

// "t = 0,253 s  N = 153 (10011001)  U = 3,000 V": t as measured, N the value
// plotted with its 8 bits, U = N × 5/255, with the locale's decimal separator.
QString TexteLecture(const Echantillon &echantillon, const QLocale &locale = QLocale());

// "Δt = 0,120 s  ΔN = 32 (4 quanta à 3 bits)  ΔU = 0,627 V", from a to b.
QString TexteEcarts(const Echantillon &a, const Echantillon &b, int nbBits, const QLocale &locale = QLocale());

// The readout: the reading of A (of B when only B is placed), then the
// differences once both are placed, one a line; empty with no cursor.
QString TexteLectureCurseurs(const MesuresAcquis &mesures, const Curseurs &curseurs,
                             const QLocale &locale = QLocale());
