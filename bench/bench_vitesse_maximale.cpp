// Maximum-speed playback with the box reading on a thread of its own, as a
// real box or the simulator would: the rate the program reaches on an
// unpaced pseudo-terminal, which the line's clock holds to 9600 baud, and
// the user-interface thread's own cost per sample.
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "generator/fenetre_cna.h"
#include "main_window/fenetre_menu.h"
#include "support/banc.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

constexpr double DebitLigne = 960;
constexpr int Passes = 100;
constexpr qint64 Echantillons = Passes * 300;

qint64 TempsProcesseurFil()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The box's end of the line, drained as fast as the kernel hands it over.
class BoiteSurSonFil {
public:
    BoiteSurSonFil()
    {
        m_maitre = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_maitre < 0 || grantpt(m_maitre) != 0 || unlockpt(m_maitre) != 0)
            return;
        termios reglages{};
        tcgetattr(m_maitre, &reglages);
        cfmakeraw(&reglages);
        tcsetattr(m_maitre, TCSANOW, &reglages);
        m_esclave = QString::fromLocal8Bit(ptsname(m_maitre));
        m_fil = std::thread([this] {
            char tampon[4096];
            while (!m_fin) {
                pollfd attente{m_maitre, POLLIN, 0};
                if (::poll(&attente, 1, 100) > 0 && ::read(m_maitre, tampon, sizeof tampon) <= 0)
                    break;
            }
        });
    }
    ~BoiteSurSonFil()
    {
        m_fin = true;
        if (m_fil.joinable())
            m_fil.join();
        if (m_maitre >= 0)
            ::close(m_maitre);
    }

    QString CheminEsclave() const { return m_esclave; }

private:
    int m_maitre = -1;
    QString m_esclave;
    std::atomic<bool> m_fin{false};
    std::thread m_fil;
};

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    BoiteSurSonFil boite;
    DefinirPort(1, boite.CheminEsclave());
    QApplication application(argc, argv);
    Main();
    if (!Menu().MSComm1.EstOuvert()) {
        ImprimerLigne({QStringLiteral("Maximum-speed playback, box on its own thread"),
                       QStringLiteral("port did not open"), boite.CheminEsclave(), std::nullopt,
                       Objectif(QStringLiteral("runs"), false)});
        return 1;
    }
    Cna().Performance->trigger();
    EtatCommun.RepetitionsCna = Passes - 1;

    QElapsedTimer chrono;
    chrono.start();
    const qint64 processeurAvant = TempsProcesseurFil();
    Cna().BoutonSortir_Click();
    const double secondes = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
    const double secondesFil = static_cast<double>(TempsProcesseurFil() - processeurAvant) / 1e9;

    const double debit = static_cast<double>(Echantillons) / secondes;
    const double debitFil = static_cast<double>(Echantillons) / secondesFil;
    // Paced on the line's clock: the 16-byte lead is all it may gain on it.
    ImprimerLigne({QStringLiteral("Maximum-speed playback, box on its own thread (samples/s)"), Chiffres(debit),
                   QStringLiteral("960 bytes/s line rate"), debit / DebitLigne,
                   Objectif(QStringLiteral("at the line's pace, ≤ 1.01×"), debit <= 1.01 * DebitLigne)});
    // At the line's pace the thread mostly waits for room: what a sample
    // costs it, against the byte time it has.
    const double parEchantillonUs = secondesFil / Echantillons * 1e6;
    const double tempsOctetUs = 1e6 / DebitLigne;
    ImprimerLigne({QStringLiteral("Maximum-speed playback, UI thread's CPU per sample (µs)"),
                   Chiffres(parEchantillonUs, 2)
                       + QStringLiteral(" (%1 samples per CPU second)").arg(Chiffres(debitFil)),
                   QStringLiteral("one byte time at 9600 baud: %1 µs").arg(Chiffres(tempsOctetUs)),
                   parEchantillonUs / tempsOctetUs,
                   Objectif(QStringLiteral("≤ 0.1×"), parEchantillonUs <= 0.1 * tempsOctetUs)});
    return 0;
}
