#pragma once

#include <QString>

#include <atomic>
#include <thread>
#include <vector>

// The box's end of a line that carries a count at the pace of 9600 baud 8N1
// (960 readings a second): reading n is n mod 256, so that the program's side
// can tell one missing. Written from a thread of its own kept off the slow
// PC, on a clock of its own, never waiting for room: a reading the
// pseudo-terminal cannot take is lost, as a UART overrun loses it.
class LigneCompteur {
public:
    explicit LigneCompteur(int lectures);
    ~LigneCompteur();
    LigneCompteur(const LigneCompteur &) = delete;
    LigneCompteur &operator=(const LigneCompteur &) = delete;

    bool EstPret() const { return m_maitre >= 0; }
    QString CheminEsclave() const { return m_esclave; }

    void Demarrer();
    bool Fini() const { return m_fini; }
    // Once finished: when each reading went on the line (steady clock, ns),
    // or -1 for one lost there.
    const std::vector<long long> &Instants() const { return m_instants; }
    int PerduesSurLaLigne() const;

private:
    void Envoyer();

    // Declared first: the master's opening fills it in.
    QString m_esclave;
    int m_maitre = -1;
    std::vector<long long> m_instants;
    std::atomic<bool> m_fini{false};
    std::atomic<bool> m_arret{false};
    std::thread m_fil;
};
