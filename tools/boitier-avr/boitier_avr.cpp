// mivor-boitier-avr: the interface box's own firmware, run on an emulated
// ATmega328P at the pace of the wall clock, its serial line on a
// pseudo-terminal.

#include "arret.h"
#include "demarrage.h"
#include "entree.h"
#include "journal.h"
#include "ligne.h"
#include "options.h"
#include "puce_avr.h"
#include "retenue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Horloge = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// Simulated time run between two looks at the wall clock and the line.
constexpr auto Tranche = std::chrono::milliseconds(1);
// Bytes from the program held ready for the chip's receiver; beyond that
// they wait in the pseudo-terminal, which holds the program back as a slow
// line would.
constexpr std::size_t FileMax = 16;
// How long an auto-reset board's bootloader holds the chip after the line
// opens, taking what arrives for itself.
constexpr double ChargeurSecondes = 0.5;
// Far more than the firmware takes to write a byte it is sent to its DAC.
constexpr double PriseDeSortieMaxSecondes = 0.1;

// N x 5/255 V, which a chip reads as N; taken up to the next millivolt, the
// emulator's step, so that its converter, which divides by 1023 where the
// chip divides by 1024, reads N too.
double TensionDeLecture(std::uint8_t lecture)
{
    return std::ceil(lecture * 5000.0 / 255.0) / 1000.0;
}

// The speed the program set on its end of the line, which the master
// shares; 0 for one not listed.
std::uint32_t DebitLigne(int maitre)
{
    termios reglages{};
    if (::tcgetattr(maitre, &reglages) != 0)
        return 0;
    switch (cfgetospeed(&reglages)) {
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    default:
        return 0;
    }
}

// A UART reads a frame right within about 5 % of its own speed.
bool DebitsAccordes(std::uint32_t ligne, std::uint32_t puce)
{
    return puce > 0 && (ligne > puce ? ligne - puce : puce - ligne) * 20 <= puce;
}

nanoseconds DepuisCycles(const PuceAvr &puce, std::uint64_t cycle)
{
    return nanoseconds(static_cast<std::int64_t>(cycle * 1'000'000'000.0 / puce.Frequence()));
}

// An image installed with this program, else the one built beside it in
// the build tree. The installed one comes first so that an installed program
// never looks outside its own prefix.
QString ImageParDefaut(const QString &nom)
{
    const QDir ici(QCoreApplication::applicationDirPath());
    const QString installe = ici.filePath(QStringLiteral("../share/mivor/micrologiciel/") + nom);
    if (QFileInfo::exists(installe))
        return QDir::cleanPath(installe);
    return QDir::cleanPath(ici.filePath(QStringLiteral("../../firmware/") + nom));
}

QString ChargeurParDefaut(std::uint32_t horloge)
{
    return ImageParDefaut(horloge == 16'000'000 ? QStringLiteral("chargeur-16mhz.hex")
                                                : QStringLiteral("chargeur-11_0592mhz.hex"));
}

// Every opening of the slave, however quickly a program closes and opens it
// again: the hang-up a closing leaves on the master can pass unseen between
// two looks.
class Ouvertures {
public:
    explicit Ouvertures(const QString &esclave)
        : m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_inotify >= 0)
            ::inotify_add_watch(m_inotify, QFile::encodeName(esclave).constData(), IN_OPEN);
    }
    ~Ouvertures()
    {
        if (m_inotify >= 0)
            ::close(m_inotify);
    }
    Ouvertures(const Ouvertures &) = delete;
    Ouvertures &operator=(const Ouvertures &) = delete;

    int Descripteur() const { return m_inotify; }
    // This program's own openings of the slave are not a program's.
    void OuvertureAttendue() { ++m_propres; }
    // Whether a program opened the slave since the last call.
    bool ProgrammeOuvert()
    {
        bool ouvert = false;
        alignas(inotify_event) char tampon[4096];
        ssize_t n;
        while ((n = ::read(m_inotify, tampon, sizeof tampon)) > 0) {
            for (ssize_t i = 0; i < n;) {
                const auto *evenement = reinterpret_cast<const inotify_event *>(tampon + i);
                if (evenement->mask & IN_OPEN) {
                    if (m_propres > 0)
                        --m_propres;
                    else
                        ouvert = true;
                }
                i += static_cast<ssize_t>(sizeof(inotify_event) + evenement->len);
            }
        }
        return ouvert;
    }

private:
    int m_inotify;
    int m_propres = 0;
};

class BoitierEmule {
public:
    BoitierEmule(const Options &options, PuceAvr &puce, const Ligne &ligne, Journal &journal,
                 sigset_t masqueAttente)
        : m_options(options), m_puce(puce), m_ligne(ligne), m_journal(journal),
          m_masqueAttente(masqueAttente)
    {
        if (m_options.redemarrage || m_options.vierge)
            m_ouvertures = std::make_unique<Ouvertures>(m_ligne.CheminEsclave());
        m_puce.CnaEcrit = [this](std::uint8_t valeur, std::uint64_t cycle) {
            m_valeurCna = valeur;
            ++m_ecrituresCna;
            m_journal.Noter(DepuisCycles(m_puce, cycle), valeur);
            if (m_options.entree.forme == Entree::Forme::Boucle)
                DefinirTension(cycle);
        };
        // A noisy loop's voltage is drawn afresh for each reading.
        m_puce.ConversionLancee = [this](std::uint64_t cycle) {
            if (m_options.entree.forme == Entree::Forme::Boucle)
                DefinirTension(cycle);
        };
        m_puce.OctetEmis = [this](std::uint8_t octet, std::uint64_t) { m_sortie.push_back(static_cast<char>(octet)); };
        DefinirTension(0);
    }

    // A box that kept its output while its cable was out: its chip has run
    // since power-on and was sent the value down its line before this
    // program's line was plugged in. Empty on success, otherwise what went
    // wrong.
    QString PrendreSortie()
    {
        if (!m_options.sortie)
            return {};
        // The firmware's start-up, after which its receiver takes bytes.
        if (!m_puce.Avancer(CyclesTranche()))
            return QStringLiteral("the emulated chip stopped");
        const int ecritures = m_ecrituresCna;
        m_puce.Envoyer(*m_options.sortie);
        const std::uint64_t limite = m_puce.Cycle() + m_puce.CyclesDeMicrosecondes(PriseDeSortieMaxSecondes * 1e6);
        while (m_ecrituresCna == ecritures) {
            if (m_puce.Cycle() >= limite || !m_puce.Avancer(CyclesTranche()))
                return QStringLiteral("the firmware did not write %1 to its DAC").arg(*m_options.sortie);
        }
        return {};
    }

    // Runs until a stop signal; false when the chip stops or the wait fails.
    bool Executer()
    {
        // The chip's time so far counts as spent.
        const auto origine = Horloge::now() - DepuisCycles(m_puce, m_puce.Cycle());
        const auto tranche = CyclesTranche();
        while (!arretDemande) {
            if (m_options.entree.forme != Entree::Forme::Boucle)
                DefinirTension(m_puce.Cycle());
            if (!m_puce.Avancer(tranche))
                return false;
            if (m_dansChargeur && m_puce.Cycle() >= m_finChargeur) {
                m_dansChargeur = false;
                OublierEntree();
                m_puce.Redemarrer();
            }
            // A program that opened the line during the slice must not get
            // readings from before the restart.
            if (m_ouvertures && m_ouvertures->ProgrammeOuvert())
                RemettreAZero();
            Ecrire();
            const auto echeance = origine + DepuisCycles(m_puce, m_puce.Cycle());
            if (!Attendre(echeance))
                return false;
        }
        return true;
    }

private:
    std::uint64_t CyclesTranche() const
    {
        return m_puce.CyclesDeMicrosecondes(std::chrono::duration<double, std::micro>(Tranche).count());
    }

    void DefinirTension(std::uint64_t cycle)
    {
        const auto lecture = Lecture(m_options.entree, m_valeurCna, DepuisCycles(m_puce, cycle), m_bruit);
        m_puce.DefinirTension(TensionDeLecture(lecture));
    }

    // Waits for the wall clock to catch up with the chip, taking in the
    // program's bytes as they come.
    bool Attendre(Horloge::time_point echeance)
    {
        for (;;) {
            const timespec delai = EnTimespec(echeance - Horloge::now());
            const bool place = m_dansChargeur || m_puce.OctetsEnAttente() < FileMax;
            // With no program on the slave the master reports a hang-up at
            // every poll: then the line is left out of the wait.
            pollfd attente[2] = {{m_ouvertures ? m_ouvertures->Descripteur() : -1, POLLIN, 0},
                                 {m_programmePresent ? m_ligne.Maitre() : -1,
                                  static_cast<short>(place ? POLLIN : 0), 0}};
            const int n = ::ppoll(attente, 2, &delai, &m_masqueAttente);
            if (n < 0)
                return errno == EINTR;
            if (n == 0) {
                VerifierPresence();
                return true;
            }
            if ((attente[0].revents & POLLIN) && m_ouvertures->ProgrammeOuvert())
                RemettreAZero();
            if (attente[1].revents & POLLIN)
                Recevoir();
            else if (attente[1].revents & (POLLHUP | POLLERR))
                PerdreProgramme();
        }
    }

    void VerifierPresence()
    {
        if (!m_programmePresent)
            m_programmePresent = m_ligne.ProgrammePresent();
    }

    void Recevoir()
    {
        std::uint8_t tampon[FileMax];
        const std::size_t place = m_dansChargeur ? FileMax : FileMax - m_puce.OctetsEnAttente();
        const ssize_t n = ::read(m_ligne.Maitre(), tampon, place);
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            PerdreProgramme();
            return;
        }
        if (m_dansChargeur)
            return;
        // A blank board hears nothing while its bootloader has not yet
        // turned its receiver on, and a program at another speed as broken
        // frames.
        if (m_options.vierge && !m_puce.ReceptionActive())
            return;
        const bool brouille = m_options.vierge && !DebitsAccordes(DebitLigne(m_ligne.Maitre()), m_puce.Debit());
        std::for_each(tampon, tampon + n, [this, brouille](std::uint8_t octet) {
            if (brouille)
                m_puce.Envoyer(0x00, true);
            else
                m_puce.Envoyer(octet);
        });
    }

    // What arrived while the bootloader ran was its, even when the line was
    // not looked at meanwhile (a hang-up seen late, a box behind the clock).
    void OublierEntree()
    {
        std::uint8_t tampon[FileMax];
        while (::read(m_ligne.Maitre(), tampon, sizeof tampon) > 0) {
        }
    }

    void PerdreProgramme()
    {
        m_programmePresent = false;
        m_retenue.Oublier();
        if (m_ouvertures)
            m_ouvertures->OuvertureAttendue();
        m_ligne.ViderEntreeEsclave();
    }

    // A program opened the line: the board's auto-reset restarts the chip.
    void RemettreAZero()
    {
        if (!m_options.vierge) {
            EntrerChargeur();
            return;
        }
        m_puce.RemettreAZeroParLaBroche();
        m_sortie.clear();
        m_retenue.Oublier();
        m_programmePresent = m_ligne.ProgrammePresent();
    }

    // The chip restarts into a bootloader that keeps it, sending nothing and
    // taking what arrives for itself, before the firmware starts afresh.
    void EntrerChargeur()
    {
        m_puce.Redemarrer();
        m_puce.Bloquer();
        m_sortie.clear();
        m_retenue.Oublier();
        m_dansChargeur = true;
        m_finChargeur = m_puce.Cycle() + m_puce.CyclesDeMicrosecondes(ChargeurSecondes * 1e6);
        m_programmePresent = m_ligne.ProgrammePresent();
    }

    // Readings sent while no program listens, or that the pseudo-terminal
    // cannot take, are lost, as on a real line. The bridge holds the others
    // from the moment they reach it.
    void Ecrire()
    {
        const auto maintenant = Horloge::now();
        if (m_programmePresent)
            m_retenue.Confier(m_sortie, maintenant);
        else
            m_retenue.Oublier();
        m_sortie.clear();
        const QByteArray sortants = m_retenue.Sortants(maintenant);
        if (!sortants.isEmpty()) {
            [[maybe_unused]] const ssize_t ecrits =
                ::write(m_ligne.Maitre(), sortants.constData(), static_cast<size_t>(sortants.size()));
        }
    }

    const Options &m_options;
    PuceAvr &m_puce;
    const Ligne &m_ligne;
    Journal &m_journal;
    const sigset_t m_masqueAttente;
    QByteArray m_sortie;
    Retenue m_retenue{m_options.latence};
    Bruit m_bruit{m_options.graine};
    std::uint8_t m_valeurCna = 0;
    int m_ecrituresCna = 0;
    bool m_programmePresent = false;
    std::unique_ptr<Ouvertures> m_ouvertures;
    bool m_dansChargeur = false;
    std::uint64_t m_finChargeur = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    const sigset_t masqueAttente = InstallerArret();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mivor-boitier-avr"));
    Options options = LireOptions(QCoreApplication::arguments(), Programme::Emulateur);
    PuceAvr puce;
    if (options.vierge) {
        if (options.chargeur.isEmpty())
            options.chargeur = ChargeurParDefaut(options.horloge);
        if (const QString erreur = puce.ChargerChargeur(options.chargeur, options.horloge); !erreur.isEmpty())
            return Echec(erreur);
    } else {
        if (options.micrologiciel.isEmpty())
            options.micrologiciel = ImageParDefaut(QStringLiteral("boitier-16mhz.elf"));
        if (const QString erreur = puce.Charger(options.micrologiciel); !erreur.isEmpty())
            return Echec(erreur);
    }
    Ligne ligne;
    Lien lien;
    Journal journal;
    if (const QString erreur = OuvrirBoitier(options, ligne, lien, journal); !erreur.isEmpty())
        return Echec(erreur);

    BoitierEmule boitier(options, puce, ligne, journal, masqueAttente);
    if (const QString erreur = boitier.PrendreSortie(); !erreur.isEmpty())
        return Echec(erreur);
    AnnoncerEsclave(ligne);
    return boitier.Executer() ? 0 : Echec(QStringLiteral("the emulated chip or the wait failed"));
}
