/*
 * A thread writes one byte per 9600-baud frame time onto a pseudo-terminal master and notes when
 * each left. The constructor opens the master, which fills m_esclave, and sets every instant to
 * -1. Demarrer starts the writer, and the destructor stops and joins it before closing the master.
 */
#include "support/ligne_compteur.h"

#include "support/poste_lent.h"
#include "support/pseudo_terminal.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <unistd.h>

namespace {

// 10 bits a frame at 9600 baud.
constexpr long long DureeLectureNs = 10LL * 1000000000LL / 9600;

long long Maintenant()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void AttendreJusqua(long long instantNs)
{
    // The deadline is absolute, so reading n is due at debut + n × 1 041 666 ns however late
    // earlier ones were. A sleep that returns early is simply restarted.
    const timespec echeance{static_cast<time_t>(instantNs / 1000000000LL), static_cast<long>(instantNs % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &echeance, nullptr) != 0) {
    }
}

} // namespace

LigneCompteur::LigneCompteur(int lectures)
    : m_maitre(OuvrirMaitrePseudoTerminal(m_esclave)), m_instants(static_cast<std::size_t>(lectures), -1)
{
}

LigneCompteur::~LigneCompteur()
{
    m_arret = true;
    if (m_fil.joinable())
        m_fil.join();
    if (m_maitre >= 0)
        ::close(m_maitre);
}

void LigneCompteur::Demarrer()
{
    m_fil = std::thread([this] { Envoyer(); });
}

int LigneCompteur::PerduesSurLaLigne() const
{
    // A reading whose one-byte write failed keeps its -1 and counts here.
    return static_cast<int>(std::count(m_instants.begin(), m_instants.end(), -1LL));
}

void LigneCompteur::Envoyer()
{
    QuitterLePosteLent();
    const long long debut = Maintenant();
    char recus[256];
    for (std::size_t n = 0; n < m_instants.size() && !m_arret; ++n) {
        AttendreJusqua(debut + static_cast<long long>(n) * DureeLectureNs);
        // What the program sends is taken and dropped, so that it never fills.
        while (::read(m_maitre, recus, sizeof recus) > 0) {
        }
        const char lecture = static_cast<char>(n & 0xFF);
        if (::write(m_maitre, &lecture, 1) == 1)
            m_instants[n] = Maintenant();
    }
    m_fini = true;
}
