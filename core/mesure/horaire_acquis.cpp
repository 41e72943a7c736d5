/*
 * Keeps the recorder's deadlines: Commencer puts the first one interval in, AttenteAvantPoint
 * reports the time left until it, and PointPris moves it on after each point.
 */
#include "core/mesure/horaire_acquis.h"

#include <algorithm>

void HoraireAcquis::Commencer(Duree intervalle, int pointsParMarque)
{
    m_intervalle = intervalle;
    m_pointsParMarque = pointsParMarque;
    m_points = 0;
    m_echeance = intervalle;
}

HoraireAcquis::Duree HoraireAcquis::AttenteAvantPoint(Duree depuisDebut) const
{
    return std::max(m_echeance - depuisDebut, Duree::zero());
}

void HoraireAcquis::PointPris(Duree depuisDebut)
{
    ++m_points;
    // Example: interval 100 ms, third point taken at 450 ms; the next deadline is max(4 × 100, 450
    // + 50) = 500 ms, so the late point is not followed by a rushed one.
    m_echeance = std::max(m_intervalle * (m_points + 1), depuisDebut + m_intervalle / 2);
}

int HoraireAcquis::PointsAvantMarque(int numero) const
{
    return m_pointsParMarque > 0 ? numero * m_pointsParMarque : m_points;
}
