#pragma once

#include <chrono>

// When the recorder takes its points, and where its marks stand. Point n
// (from 1) is due n sampling intervals after the start, so the time spent
// handling the points before it never adds up. A point taken late leaves
// the schedule as it was: the points behind it come no closer than half an
// interval apart until they are back on it, never in a burst.
class HoraireAcquis {
public:
    using Duree = std::chrono::nanoseconds;

    // pointsParMarque: the points from one mark to the next where the
    // schedule sets the pace; 0 where the platform does (the fastest base),
    // and a mark then stands wherever the curve has got.
    void Commencer(Duree intervalle, int pointsParMarque);
    // From `depuisDebut`, the time since the start, until the next point is
    // due; zero once it is.
    Duree AttenteAvantPoint(Duree depuisDebut) const;
    void PointPris(Duree depuisDebut);
    int PointsPris() const { return m_points; }
    // The points before mark `numero` (from 1): where it stands on the axis.
    int PointsAvantMarque(int numero) const;

private:
    Duree m_intervalle{};
    int m_pointsParMarque = 0;
    int m_points = 0;
    Duree m_echeance{};
};
