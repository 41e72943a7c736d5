#include "support/processus_boitier.h"

#include <QDeadlineTimer>
#include <QFile>

#include <csignal>

namespace {

constexpr int DelaiMs = 10000;

} // namespace

ProcessusBoitier::ProcessusBoitier(const QString &programme, const QStringList &arguments)
{
    m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processus.start(programme, arguments);
    const QDeadlineTimer limite(DelaiMs);
    while (!m_processus.canReadLine() && !limite.hasExpired()
           && m_processus.state() != QProcess::NotRunning)
        m_processus.waitForReadyRead(50);
    m_esclave = QString::fromLocal8Bit(m_processus.readLine()).trimmed();
}

ProcessusBoitier::~ProcessusBoitier()
{
    Arreter(SIGTERM);
}

void ProcessusBoitier::Arreter(int signal)
{
    if (m_processus.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_processus.processId()), signal);
    m_processus.waitForFinished(DelaiMs);
}

QStringList LignesJournal(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(fichier.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
