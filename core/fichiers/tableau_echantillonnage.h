#pragma once

#include "core/fichiers/tableau_texte.h"
#include "core/mesure/releve_echantillons.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// A sampling record as other programs read it, in the measurements' form:
// names, units, then one row per sample: its time from the first, the
// reading as the chosen resolution gives it, and the voltage.
QStringList LignesEchantillons(const AnalyseEchantillons &analyse, const FormatTableau &format);
QString TexteEchantillons(const AnalyseEchantillons &analyse, const FormatTableau &format);

// Its amplitude spectrum: one row per bin from 0 to fe/2, in hertz and volts.
QStringList LignesSpectre(const Spectre &spectre, const FormatTableau &format);
QString TexteSpectre(const Spectre &spectre, const FormatTableau &format);

// "echantillons-AAAA-MM-JJ-HHhMMmSS" or "spectre-…" and the extension, after the
// start of the record.
QString NomFichierEchantillons(const QDateTime &debut, const QString &extension);
QString NomFichierSpectre(const QDateTime &debut);
