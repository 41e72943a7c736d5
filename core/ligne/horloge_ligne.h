#pragma once

#include <chrono>

// When the bytes written so far will have left on the line, worked out from
// the line's own pace: the device buffers in between cannot be asked on
// every system, so this bounds how far ahead of the line the sender runs.
class HorlogeLigne {
public:
    using Instant = std::chrono::steady_clock::time_point;
    using Duree = std::chrono::nanoseconds;

    // Start, data, parity and stop bits of one frame over the bit rate.
    static Duree DureeOctet(int debit, int bitsDonnees, bool parite, double bitsStop);

    void DefinirDureeOctet(Duree duree) { m_dureeOctet = duree; }
    // Nothing is on its way any more: the port was just opened.
    void Remettre(Instant maintenant) { m_finEmission = maintenant; }
    void Ecrit(Instant maintenant);

    // Bytes written and not yet carried at that instant, the one on the
    // line included.
    int EnAvance(Instant maintenant) const;
    // How long until fewer than `limite` bytes are ahead.
    Duree AttenteAvantMoinsDe(int limite, Instant maintenant) const;

private:
    Duree m_dureeOctet{};
    Instant m_finEmission{};
};
