/*
 * Tracks when the bytes written will have left the line, from the duration of one frame: each
 * write pushes the end of emission one frame later, and the queries read how many frames lie
 * between now and that end.
 */
#include "core/ligne/horloge_ligne.h"

#include <algorithm>
#include <cmath>

HorlogeLigne::Duree HorlogeLigne::DureeOctet(int debit, int bitsDonnees, bool parite, double bitsStop)
{
    const double bits = 1 + bitsDonnees + (parite ? 1 : 0) + bitsStop;
    // At 9600 with 8 data bits, no parity and 1 stop bit, 10 bits take 1041667 ns, rounded up; a
    // rate of 0 or below counts as 1.
    return Duree(static_cast<Duree::rep>(std::ceil(bits * 1e9 / std::max(debit, 1))));
}

void HorlogeLigne::Ecrit(Instant maintenant)
{
    // After an idle spell, the new frame starts now, not at an end already past.
    m_finEmission = std::max(m_finEmission, maintenant) + m_dureeOctet;
}

int HorlogeLigne::EnAvance(Instant maintenant) const
{
    if (m_finEmission <= maintenant || m_dureeOctet.count() <= 0)
        return 0;
    const auto reste = m_finEmission - maintenant;
    // Rounded up: one and a half frames left counts as 2 bytes ahead.
    return static_cast<int>((reste.count() + m_dureeOctet.count() - 1) / m_dureeOctet.count());
}

HorlogeLigne::Duree HorlogeLigne::AttenteAvantMoinsDe(int limite, Instant maintenant) const
{
    // Fewer than `limite` ahead once no more than (limite - 1) frames remain.
    const Instant libre = m_finEmission - m_dureeOctet * std::max(limite - 1, 0);
    return libre <= maintenant ? Duree::zero() : std::chrono::duration_cast<Duree>(libre - maintenant);
}
