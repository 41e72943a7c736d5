#pragma once

#include <QProcess>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <memory>

// A box program (the simulator or the emulated box) in a process of its
// own, stopped with SIGTERM when it goes out of scope. A box is hardware of
// its own, which the computer's load does not slow: it runs ahead of the
// load (HorsDeLaCharge).
class ProcessusBoitier {
public:
    // Waits for the slave path the program prints once its line is ready.
    ProcessusBoitier(const QString &programme, const QStringList &arguments);
    ~ProcessusBoitier();
    ProcessusBoitier(const ProcessusBoitier &) = delete;
    ProcessusBoitier &operator=(const ProcessusBoitier &) = delete;

    QString Esclave() const { return m_esclave; }
    QProcess &Processus() { return m_processus; }
    void Arreter(int signal);

private:

    QProcess m_processus;
    QString m_esclave;
};

// Where the system allows it, the started process runs before any other:
// a box program, which stands for hardware of its own, or a tool that talks
// to one on its timing.
void HorsDeLaCharge(const QProcess &processus);

// The lines of a box's log file, none when it is missing.
QStringList LignesJournal(const QString &chemin);

// The program's end of the line to a box: 9600 8N1, open for reading and
// writing; nothing when it cannot be opened.
std::unique_ptr<QSerialPort> OuvrirPortBoitier(const QString &chemin);
// The first n readings that come, fewer if the deadline passes first.
QByteArray LireLectures(QSerialPort &port, qsizetype n);
bool EcrireOctets(QSerialPort &port, const QByteArray &octets);
// Readings until the last one equals the value, i.e. the DAC has taken it.
bool AttendreLecture(QSerialPort &port, quint8 valeur);
