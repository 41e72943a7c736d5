/*
 * Queues batches of readings, each stamped with the time it may leave. Sortants releases every
 * batch whose time has come, and ProchaineSortie tells when the next one is due.
 */
#include "retenue.h"

void Retenue::Confier(const QByteArray &octets, Instant maintenant)
{
    if (!octets.isEmpty())
        m_lots.push_back({maintenant + m_latence, octets});
}

QByteArray Retenue::Sortants(Instant maintenant)
{
    QByteArray sortants;
    // Checks only the front, so a batch stays queued behind an earlier one that is not yet due.
    while (!m_lots.empty() && m_lots.front().sortie <= maintenant) {
        sortants += m_lots.front().octets;
        m_lots.pop_front();
    }
    return sortants;
}

std::optional<Retenue::Instant> Retenue::ProchaineSortie() const
{
    if (m_lots.empty())
        return std::nullopt;
    return m_lots.front().sortie;
}
