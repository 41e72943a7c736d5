#pragma once

#include "core/fichiers/tableau_texte.h"
#include "core/mesure/caracteristique.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// A sweep as other programs read it: a line of names (code, Ue, N, Nn), a
// line of units, then one row per DAC code: the code sent, the DAC's output
// in volts, the mean reading and the mean n-bit code.
QStringList LignesCaracteristique(const std::vector<PointCaracteristique> &points, const FormatTableau &format);
QString TexteCaracteristique(const std::vector<PointCaracteristique> &points, const FormatTableau &format);

// "caracteristique-AAAA-MM-JJ-HHhMMmSS" and the extension, after the start of
// the sweep.
QString NomFichierCaracteristique(const QDateTime &debut, const QString &extension);
