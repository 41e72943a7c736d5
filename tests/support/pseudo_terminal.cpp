/*
 * Gives a test the master side of a pseudo-terminal whose slave side the program opens as a serial
 * port. The master is opened raw and non-blocking, so bytes pass unchanged and reads return at
 * once. Every reading method goes through LireTantQue, which alternates running events, a 1 ms
 * poll and a draining read until a condition on the bytes gathered, or the deadline, stops it.
 */
#include "support/pseudo_terminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

int OuvrirMaitrePseudoTerminal(QString &cheminEsclave)
{
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and O_NONBLOCK
    // lets the reads drain and return.
    const int maitre = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (maitre < 0)
        return -1;
    // The slave cannot be opened until both grantpt and unlockpt succeed. On failure the master is
    // closed and -1 is returned.
    if (grantpt(maitre) != 0 || unlockpt(maitre) != 0) {
        ::close(maitre);
        return -1;
    }
    cheminEsclave = QString::fromLocal8Bit(ptsname(maitre));
    termios reglages{};
    // Raw mode turns off echo and line processing. If the settings cannot be read, the master is
    // returned with its defaults.
    if (tcgetattr(maitre, &reglages) == 0) {
        cfmakeraw(&reglages);
        tcsetattr(maitre, TCSANOW, &reglages);
    }
    return maitre;
}

PseudoTerminal::PseudoTerminal() : m_maitre(OuvrirMaitrePseudoTerminal(m_esclave)) {}

PseudoTerminal::~PseudoTerminal()
{
    if (m_maitre >= 0)
        ::close(m_maitre);
}

QByteArray PseudoTerminal::LireNonBloquant()
{
    QByteArray lus;
    char tampon[4096];
    for (;;) {
        const ssize_t n = ::read(m_maitre, tampon, sizeof tampon);
        // Stops on 0 or -1; an empty non-blocking master fails with EAGAIN, which ends the drain.
        if (n <= 0)
            break;
        lus.append(tampon, static_cast<qsizetype>(n));
    }
    return lus;
}

QByteArray PseudoTerminal::LireTantQue(const std::function<bool(const QByteArray &)> &continuer, int delaiMs)
{
    QByteArray lus;
    const QDeadlineTimer limite(delaiMs);
    // The condition is checked before each pass, so one that starts out false reads nothing.
    // LireDisponible's always-true condition reads until the deadline.
    while (continuer(lus) && !limite.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Waits up to 1 ms for data, so the loop does not spin between event passes.
        pollfd attente{m_maitre, POLLIN, 0};
        ::poll(&attente, 1, 1);
        lus += LireNonBloquant();
    }
    return lus;
}

QByteArray PseudoTerminal::Lire(int n, int delaiMs)
{
    // The result can hold more than n bytes, because each pass drains everything that has arrived.
    return LireTantQue([n](const QByteArray &lus) { return lus.size() < n; }, delaiMs);
}

QByteArray PseudoTerminal::LireJusqua(char marque, int delaiMs)
{
    // The marker is returned too, with whatever arrived after it in the same reads.
    return LireTantQue([marque](const QByteArray &lus) { return !lus.contains(marque); }, delaiMs);
}

QByteArray PseudoTerminal::LireDisponible(int delaiMs)
{
    return LireTantQue([](const QByteArray &) { return true; }, delaiMs);
}

bool PseudoTerminal::Ecrire(const QByteArray &octets)
{
    qsizetype ecrits = 0;
    const QDeadlineTimer limite(5000);
    while (ecrits < octets.size() && !limite.hasExpired()) {
        const ssize_t n = ::write(m_maitre, octets.constData() + ecrits,
                                  static_cast<size_t>(octets.size() - ecrits));
        // Partial writes advance ecrits. A full buffer (EAGAIN) or a zero-byte write runs events
        // so the reader can drain, and any other error fails at once.
        if (n > 0) {
            ecrits += n;
        } else if (n < 0 && errno != EAGAIN) {
            return false;
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // False if the 5 s deadline passed before all the bytes went out.
    return ecrits == octets.size();
}
