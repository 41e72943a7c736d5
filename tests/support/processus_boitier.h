#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A box program (the simulator or the emulated box) in a process of its
// own, stopped with SIGTERM when it goes out of scope.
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

// The lines of a box's log file, none when it is missing.
QStringList LignesJournal(const QString &chemin);
