/*
 * Runs box programs as child processes and talks to their lines. ProcessusBoitier starts a
 * program, raises it to real-time scheduling and reads the slave path from its first line of
 * output; it stops the program with a signal when destroyed. The free functions read a box's log,
 * open its line as a 9600 8N1 serial port, and read from or write to it, each waiting at most 10
 * s.
 */
#include "support/processus_boitier.h"

#include <QDeadlineTimer>
#include <QFile>

#include <csignal>
#include <sched.h>

namespace {

constexpr int DelaiMs = 10000;

} // namespace

ProcessusBoitier::ProcessusBoitier(const QString &programme, const QStringList &arguments)
{
    // Only stderr is forwarded; stdout stays readable here because the slave path arrives on it.
    m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processus.start(programme, arguments);
    HorsDeLaCharge(m_processus);
    const QDeadlineTimer limite(DelaiMs);
    // Waits for a whole line, giving up after 10 s or as soon as the program exits. In either case
    // the slave path is left empty.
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
    // A process that has already ended is not signalled; otherwise the wait for it lasts at most
    // 10 s.
    if (m_processus.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_processus.processId()), signal);
    m_processus.waitForFinished(DelaiMs);
}

void HorsDeLaCharge(const QProcess &processus)
{
    sched_param priorite{};
    priorite.sched_priority = sched_get_priority_min(SCHED_FIFO);
    // The lowest real-time FIFO priority still runs ahead of every process under ordinary
    // scheduling.
    sched_setscheduler(static_cast<pid_t>(processus.processId()), SCHED_FIFO, &priorite);
}

QStringList LignesJournal(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    // Reading as Latin-1 maps each byte to one character; empty lines are dropped.
    return QString::fromLatin1(fichier.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

std::unique_ptr<QSerialPort> OuvrirPortBoitier(const QString &chemin)
{
    auto port = std::make_unique<QSerialPort>(chemin);
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite))
        return nullptr;
    return port;
}

QByteArray LireLectures(QSerialPort &port, qsizetype n)
{
    QByteArray lus;
    const QDeadlineTimer limite(DelaiMs);
    while (lus.size() < n && !limite.hasExpired()) {
        // Polls in 50 ms steps, appending whatever has arrived, until n bytes are in or 10 s pass.
        // Any bytes beyond n are cut off.
        port.waitForReadyRead(50);
        lus += port.readAll();
    }
    return lus.left(n);
}

bool EcrireOctets(QSerialPort &port, const QByteArray &octets)
{
    port.write(octets);
    // True only if everything written has reached the device within 10 s.
    return port.waitForBytesWritten(DelaiMs);
}

bool AttendreLecture(QSerialPort &port, quint8 valeur)
{
    const QDeadlineTimer limite(DelaiMs);
    while (!limite.hasExpired()) {
        port.waitForReadyRead(50);
        const QByteArray lus = port.readAll();
        // Only the newest byte of each batch is compared with the value.
        if (!lus.isEmpty() && static_cast<quint8>(lus.back()) == valeur)
            return true;
    }
    return false;
}
