#include "core/mesure/mesures_acquis.h"

// A whole run is at most one point per x of the graph.
constexpr std::size_t PointsParMesure = 500;

void MesuresAcquis::Commencer(const ReglagesMesure &reglages)
{
    m_reglages = reglages;
    m_echantillons.clear();
    m_echantillons.reserve(PointsParMesure);
}

void MesuresAcquis::Effacer()
{
    m_reglages = {};
    m_echantillons.clear();
}
