/*
 * Works out the display scale a screen allows and where a window opens on it, both from the
 * screen's available area less the usual frame. EchelleApplicable compares the scale asked with
 * the largest that fits. PositionVisible centres the framed window, then clamps it into the area.
 */
#include "core/dialogues/ecran.h"

#include <algorithm>
#include <cmath>

double EchelleApplicable(double demandee, const QSize &zoneDisponible, const QSize &fenetre)
{
    if (zoneDisponible.isEmpty() || fenetre.isEmpty())
        return demandee;
    // With 1024 × 720 available and 640 × 480 windows: (1024 − 8) / 640 = 1.5875 and (720 − 30) /
    // 480 = 1.4375, so tient is 1.4375. Asked 2, the result is floor(14.375) / 10 = 1.4.
    const double tient =
        std::min(double(zoneDisponible.width() - CadreHabituel.width()) / fenetre.width(),
                 double(zoneDisponible.height() - CadreHabituel.height()) / fenetre.height());
    if (tient >= demandee)
        return demandee;
    // The margin keeps a quotient such as 1.4 written 1.39999… at 1.4.
    return std::max(1.0, std::floor(tient * 10 + 1e-9) / 10);
}

QPoint PositionVisible(const QSize &tailleAvecCadre, const QRect &ecran, const QRect &zoneDisponible)
{
    const QPoint centre(ecran.x() + (ecran.width() - tailleAvecCadre.width()) / 2,
                        ecran.y() + (ecran.height() - tailleAvecCadre.height()) / 2);
    if (zoneDisponible.isEmpty())
        return centre;
    const auto dansLaZone = [](int position, int taille, int debut, int longueur) {
        // The max is taken after the min, so a window larger than the area starts at the area's
        // start.
        return std::max(debut, std::min(position, debut + longueur - taille));
    };
    return {dansLaZone(centre.x(), tailleAvecCadre.width(), zoneDisponible.x(), zoneDisponible.width()),
            dansLaZone(centre.y(), tailleAvecCadre.height(), zoneDisponible.y(), zoneDisponible.height())};
}
