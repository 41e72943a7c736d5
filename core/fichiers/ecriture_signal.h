#pragma once

#include "core/fichiers/tableau_texte.h"
#include "core/mesure/signaux.h"

#include <QByteArray>

// The generator's table as a file a spreadsheet, Regressi or pandas reads:
// a names line, a units line, then one row a sample with its index (1 to
// 300), its value and the voltage the DAC gives it. UTF-8, '\n' line ends.
QByteArray TexteSignal(const ValeursSignal &valeurs, const FormatTableau &format);
