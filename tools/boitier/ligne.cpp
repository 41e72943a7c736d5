#include "ligne.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString ErreurSysteme(const char *action)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(action),
                                         QString::fromLocal8Bit(std::strerror(errno)));
}

bool RendreBrut(int fd)
{
    termios reglages{};
    if (tcgetattr(fd, &reglages) != 0)
        return false;
    cfmakeraw(&reglages);
    return tcsetattr(fd, TCSANOW, &reglages) == 0;
}

} // namespace

Ligne::~Ligne()
{
    if (m_maitre >= 0)
        ::close(m_maitre);
}

QString Ligne::Ouvrir()
{
    m_maitre = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_maitre < 0)
        return ErreurSysteme("posix_openpt");
    if (grantpt(m_maitre) != 0 || unlockpt(m_maitre) != 0)
        return ErreurSysteme("grantpt/unlockpt");
    // Raw both ways: no echo of DAC bytes back as readings, no byte taken
    // as a control character.
    if (!RendreBrut(m_maitre))
        return ErreurSysteme("tcsetattr");
    m_esclave = QString::fromLocal8Bit(ptsname(m_maitre));
    // Until the slave has been opened once, the master takes readings that
    // nobody asked for; opening and closing it puts the line in its
    // "no program" state, which the main loop knows how to wait out.
    ViderEntreeEsclave();
    return {};
}

bool Ligne::ProgrammePresent() const
{
    pollfd etat{m_maitre, 0, 0};
    ::poll(&etat, 1, 0);
    return !(etat.revents & POLLHUP);
}

void Ligne::ViderEntreeEsclave() const
{
    const int esclave = ::open(m_esclave.toLocal8Bit().constData(),
                               O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (esclave < 0)
        return;
    tcflush(esclave, TCIFLUSH);
    ::close(esclave);
}

Lien::~Lien()
{
    if (m_chemin.isEmpty())
        return;
    char cible[4096];
    const ssize_t n = ::readlink(m_chemin.constData(), cible, sizeof cible);
    if (n >= 0 && QByteArray(cible, n) == m_cible)
        ::unlink(m_chemin.constData());
}

QString Lien::Creer(const QString &chemin, const QString &cible)
{
    const QByteArray cheminLocal = QFile::encodeName(chemin);
    struct stat etat {};
    if (::lstat(cheminLocal.constData(), &etat) == 0) {
        if (!S_ISLNK(etat.st_mode))
            return QStringLiteral("%1 exists and is not a symbolic link").arg(chemin);
        if (::unlink(cheminLocal.constData()) != 0)
            return ErreurSysteme("unlink");
    }
    const QByteArray cibleLocale = QFile::encodeName(cible);
    if (::symlink(cibleLocale.constData(), cheminLocal.constData()) != 0)
        return ErreurSysteme("symlink");
    m_chemin = cheminLocal;
    m_cible = cibleLocale;
    return {};
}
