#pragma once

#include <QByteArray>

#include <chrono>
#include <deque>
#include <optional>

// The readings on their way through a USB serial bridge, whose latency timer
// holds each one a while before it leaves; in order, the pace kept.
class Retenue {
public:
    using Instant = std::chrono::steady_clock::time_point;

    explicit Retenue(std::chrono::milliseconds latence) : m_latence(latence) {}

    void Confier(const QByteArray &octets, Instant maintenant);
    // What has been held long enough, oldest first.
    QByteArray Sortants(Instant maintenant);
    std::optional<Instant> ProchaineSortie() const;
    bool EstVide() const { return m_lots.empty(); }
    // Readings held when the program leaves never reach it.
    void Oublier() { m_lots.clear(); }

private:
    struct Lot {
        Instant sortie;
        QByteArray octets;
    };

    const std::chrono::milliseconds m_latence;
    std::deque<Lot> m_lots;
};
