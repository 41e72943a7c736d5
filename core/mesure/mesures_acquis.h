#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

// One plotted point of an acquisition run.
struct Echantillon {
    // Seconds since "Mesure", on a monotonic clock.
    double t = 0;
    // The reading received, 0 to 255.
    int lecture = 0;
    // The value plotted: the reading masked by the run's resolution.
    int valeur = 0;
};

// What a run was measured with.
struct ReglagesMesure {
    // Index of the time base in menu order (0: "1 seconde" ... 4: "1 heure").
    int indexBase = 0;
    QString libelleBase;
    int nbBits = 8;
    QString nomPort;
    QDateTime debut;
};

// The samples of the acquisition run on the graph, kept apart from its
// drawing: the one source for files, the clipboard and the cursors.
class MesuresAcquis {
public:
    void Commencer(const ReglagesMesure &reglages);
    void Ajouter(const Echantillon &echantillon) { m_echantillons.push_back(echantillon); }
    void Effacer();

    const ReglagesMesure &Reglages() const { return m_reglages; }
    const std::vector<Echantillon> &Echantillons() const { return m_echantillons; }
    bool EstVide() const { return m_echantillons.empty(); }

private:
    ReglagesMesure m_reglages;
    std::vector<Echantillon> m_echantillons;
};
