#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Opens the master side of a new pseudo-terminal, raw and non-blocking;
// -1 on failure. cheminEsclave receives the path the program opens as a port.
int OuvrirMaitrePseudoTerminal(QString &cheminEsclave);

// The far end of a serial line: a pseudo-terminal whose slave path the
// program opens as a port, while the test reads and writes the master.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool EstPret() const { return m_maitre >= 0; }
    QString CheminEsclave() const { return m_esclave; }

    // Reads until n bytes have come or the deadline passes, running the
    // event loop meanwhile so the program can write.
    QByteArray Lire(int n, int delaiMs = 5000);
    // Reads until the byte marque has come or the deadline passes: what the
    // program sent before a known later byte, without guessing how long a
    // stray byte would take.
    QByteArray LireJusqua(char marque, int delaiMs = 5000);
    // Whatever has arrived once the event loop has run for a short while.
    QByteArray LireDisponible(int delaiMs = 200);
    bool Ecrire(const QByteArray &octets);

private:
    QByteArray LireNonBloquant();
    // Reads, running the event loop, while continuer says so of what has
    // come and the deadline has not passed.
    QByteArray LireTantQue(const std::function<bool(const QByteArray &)> &continuer, int delaiMs);

    // Declared first: the master's opening fills it in.
    QString m_esclave;
    int m_maitre = -1;
};
