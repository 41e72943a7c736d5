// mivor-boitier: the interface box on a pseudo-terminal, for running and
// testing Mivor without the hardware.

#include "arret.h"
#include "demarrage.h"
#include "entree.h"
#include "journal.h"
#include "ligne.h"
#include "options.h"
#include "retenue.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace {

using Horloge = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// 9600 baud, 8N1: ten bit times per byte.
constexpr std::int64_t OctetsParSeconde = 960;
constexpr std::int64_t NanosParSeconde = 1'000'000'000;
// With no program on the slave the master reports a hang-up at every poll;
// look again at this pace instead of spinning.
constexpr auto AttenteSansProgramme = std::chrono::milliseconds(20);
// Readings written at once when unpaced.
constexpr std::int64_t LotSansRythme = 256;
// Most readings owed after a stall that are still sent: about what the
// pseudo-terminal holds, so a long stop never builds a huge batch.
constexpr std::int64_t RattrapageMax = 4096;

// Bytes the line has had time to start since the origin, the first at 0.
std::int64_t OctetsDus(nanoseconds ecoule)
{
    const std::int64_t n = ecoule.count();
    return n / NanosParSeconde * OctetsParSeconde
           + n % NanosParSeconde * OctetsParSeconde / NanosParSeconde + 1;
}

// When the byte of that rank is due; scheduling from the origin, never from
// the previous byte, keeps wake-up lateness from adding up.
nanoseconds InstantOctet(std::int64_t rang)
{
    const std::int64_t reste = rang % OctetsParSeconde;
    return nanoseconds(rang / OctetsParSeconde * NanosParSeconde
                       + (reste * NanosParSeconde + OctetsParSeconde - 1) / OctetsParSeconde);
}

class Boitier {
public:
    Boitier(const Options &options, const Ligne &ligne, Journal &journal, sigset_t masqueAttente)
        : m_options(options), m_ligne(ligne), m_journal(journal), m_masqueAttente(masqueAttente)
    {
    }

    // Runs until a stop signal; false on a failure of the wait itself.
    bool Executer()
    {
        while (!arretDemande) {
            if (!m_programmePresent) {
                AttendreProgramme();
                continue;
            }
            pollfd attente{m_ligne.Maitre(), EvenementsAttendus(), 0};
            const std::optional<timespec> delai = DelaiAttente();
            if (::ppoll(&attente, 1, delai ? &*delai : nullptr, &m_masqueAttente) < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (attente.revents & POLLIN)
                Recevoir();
            else if (attente.revents & (POLLHUP | POLLERR))
                PerdreProgramme();
            if (m_programmePresent && !m_options.silence)
                Envoyer(attente.revents);
        }
        return true;
    }

private:
    // Unpaced, a new batch is taken once the last one has left and the line
    // has room.
    short EvenementsAttendus() const
    {
        const bool sansRythme = !m_options.silence && !m_options.rythme && m_retenue.EstVide();
        return static_cast<short>(POLLIN | (sansRythme ? POLLOUT : 0));
    }

    std::optional<timespec> DelaiAttente() const
    {
        if (m_options.silence)
            return std::nullopt;
        std::optional<Horloge::time_point> reveil = m_retenue.ProchaineSortie();
        if (m_options.rythme) {
            const auto due = m_origine + InstantOctet(m_envoyes);
            reveil = reveil ? std::min(*reveil, due) : due;
        }
        if (!reveil)
            return std::nullopt;
        return EnTimespec(*reveil - Horloge::now());
    }

    void AttendreProgramme()
    {
        if (m_ligne.ProgrammePresent()) {
            m_programmePresent = true;
            m_envoyes = OctetsDus(Horloge::now() - m_origine);
            return;
        }
        const timespec pause = EnTimespec(AttenteSansProgramme);
        ::ppoll(nullptr, 0, &pause, &m_masqueAttente);
    }

    void Recevoir()
    {
        std::uint8_t tampon[4096];
        for (;;) {
            const ssize_t n = ::read(m_ligne.Maitre(), tampon, sizeof tampon);
            if (n < 0 && errno == EAGAIN)
                return;
            if (n <= 0) {
                PerdreProgramme();
                return;
            }
            const auto instant = Horloge::now();
            std::for_each(tampon, tampon + n, [&](std::uint8_t octet) {
                m_valeurCna = octet;
                m_journal.Noter(instant.time_since_epoch(), octet);
            });
        }
    }

    void PerdreProgramme()
    {
        m_programmePresent = false;
        m_retenue.Oublier();
        m_ligne.ViderEntreeEsclave();
    }

    void Envoyer(short evenements)
    {
        const auto maintenant = Horloge::now();
        if (m_options.rythme)
            PrendreDues(maintenant);
        else if (evenements & POLLOUT)
            PrendreLot(maintenant);
        Ecrire(m_retenue.Sortants(maintenant));
    }

    // Each reading is taken at its own due time, so a late wake-up sends
    // the same samples, only later.
    void PrendreDues(Horloge::time_point maintenant)
    {
        const std::int64_t dus = OctetsDus(maintenant - m_origine);
        QByteArray lot;
        for (std::int64_t rang = std::max(m_envoyes, dus - RattrapageMax); rang < dus; ++rang)
            lot.append(static_cast<char>(LectureA(InstantOctet(rang))));
        m_retenue.Confier(lot, maintenant);
        m_envoyes = dus;
    }

    void PrendreLot(Horloge::time_point maintenant)
    {
        QByteArray lot;
        for (std::int64_t i = 0; i < LotSansRythme; ++i)
            lot.append(static_cast<char>(LectureA(maintenant - m_origine)));
        m_retenue.Confier(lot, maintenant);
    }

    std::uint8_t LectureA(nanoseconds depuisDebut)
    {
        return Lecture(m_options.entree, m_valeurCna, depuisDebut, m_bruit);
    }

    // What the pseudo-terminal cannot take is lost, as on a real line whose
    // receiver has stopped reading.
    void Ecrire(const QByteArray &lot) const
    {
        if (lot.isEmpty())
            return;
        [[maybe_unused]] const ssize_t ecrits =
            ::write(m_ligne.Maitre(), lot.constData(), static_cast<size_t>(lot.size()));
    }

    const Options &m_options;
    const Ligne &m_ligne;
    Journal &m_journal;
    const sigset_t m_masqueAttente;
    const Horloge::time_point m_origine = Horloge::now();
    std::int64_t m_envoyes = 0;
    std::uint8_t m_valeurCna = m_options.sortie.value_or(0);
    Bruit m_bruit{m_options.graine};
    Retenue m_retenue{m_options.latence};
    bool m_programmePresent = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const sigset_t masqueAttente = InstallerArret();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mivor-boitier"));
    const Options options = LireOptions(QCoreApplication::arguments());

    Ligne ligne;
    Lien lien;
    Journal journal;
    if (const QString erreur = OuvrirBoitier(options, ligne, lien, journal); !erreur.isEmpty())
        return Echec(erreur);

    Boitier boitier(options, ligne, journal, masqueAttente);
    AnnoncerEsclave(ligne);
    return boitier.Executer() ? 0 : Echec(QStringLiteral("poll failed"));
}
