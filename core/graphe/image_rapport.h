#pragma once

#include "core/mesure/lecture_curseurs.h"
#include "core/mesure/mesures_acquis.h"

#include <QLocale>
#include <QRectF>
#include <QString>

class QPainter;

// What a report picture of a run shows besides its samples.
struct OptionsRapport {
    // Empty: no title.
    QString titre;
    Curseurs curseurs;
    QLocale locale;
};

// The run drawn from its samples for a report, on white in zone: U in volts
// on 0 to 5 V, t in seconds over the run's duration, both graduated; the
// title, a caption line with the resolution and time base, the cursors and
// their readout when placed. Lengths are in the painter's units, about a
// pixel of a screen each.
void PeindreRapport(QPainter &peintre, const QRectF &zone, const MesuresAcquis &mesures,
                    const OptionsRapport &options);
