#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

// The box simulator in a process of its own, reached through a link in a
// private folder, optionally logging every byte it receives.
class BoitierSimule {
public:
    struct Octet {
        qint64 instantNs; // CLOCK_MONOTONIC
        int valeur;
    };

    explicit BoitierSimule(const QStringList &arguments, bool journal = false);
    ~BoitierSimule();

    bool EstPret() const { return m_pret; }
    QString Lien() const { return m_dossier.filePath(QStringLiteral("com1")); }
    // Every byte logged so far.
    std::vector<Octet> Journal() const;

private:
    QTemporaryDir m_dossier;
    QProcess m_processus;
    bool m_pret = false;
};

// The simulator's path: $MIVOR_BOITIER, or the one built beside the benches.
QString CheminBoitier();
