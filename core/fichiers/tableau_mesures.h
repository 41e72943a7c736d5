#pragma once

#include "core/fichiers/tableau_texte.h"
#include "core/mesure/mesures_acquis.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The measurements of a run as other programs read them: a line of names
// (t, N, U), a line of units, then one row per plotted point: the time in
// seconds to the tenth of a millisecond, the value plotted and its voltage
// at the ADC input.
QStringList LignesMesures(const MesuresAcquis &mesures, const FormatTableau &format);
QString TexteMesures(const MesuresAcquis &mesures, const FormatTableau &format);

// "mesures-AAAA-MM-JJ-HHhMMmSS.csv", after the start of the run.
QString NomFichierMesures(const QDateTime &debut);
