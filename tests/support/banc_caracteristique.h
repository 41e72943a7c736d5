#pragma once

#include "characteristic/fenetre_caracteristique.h"
#include "support/processus_boitier.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class QAction;

// What the characteristic's tests share: the window, the boxes it sweeps
// and the texts it shows.

constexpr int DelaiBalayageMs = 30000;
// The output value the main window shows during the tests.
constexpr int ValeurSortieTests = 37;

// The simulated box, logging every byte it receives, on Com1.
class BoitierJournalise {
public:
    explicit BoitierJournalise(const QString &entree);
    explicit BoitierJournalise(const QStringList &arguments);

    QList<int> Octets() const;
    // The bytes from the given rank on, once a byte sent after the sweep's
    // end has arrived: nothing the sweep sent can come later.
    QList<int> OctetsDuBalayage(int debut);

private:
    QTemporaryDir m_dossier;
    QString m_journal;
    ProcessusBoitier m_processus;
};

// A loop on a pseudo-terminal of the test's own, run by a thread of its own
// as a box runs beside the program: the DAC takes each byte the program
// sends, and every millisecond a reading goes out, which the script chooses
// from the DAC code and the reading's rank. A delay holds every change of the
// code back that long, as a bridge holding the readings would.
class BoucleScriptee {
public:
    using Script = std::function<int(int code, long rang)>;

    explicit BoucleScriptee(Script script, std::chrono::milliseconds delai = {});
    ~BoucleScriptee();
    BoucleScriptee(const BoucleScriptee &) = delete;
    BoucleScriptee &operator=(const BoucleScriptee &) = delete;

    // No reading goes out for that long, from now; the DAC still takes
    // every byte.
    void Couper(std::chrono::milliseconds duree);
    // The box vanishes: its end of the line is hung up.
    void Debrancher();
    int CodeCna() const { return m_codeCna; }

private:
    using Horloge = std::chrono::steady_clock;

    bool Coupee() const;
    void Executer();

    Script m_script;
    std::chrono::milliseconds m_delai;
    QString m_esclave;
    int m_maitre = -1;
    std::atomic<bool> m_arret = false;
    std::atomic<Horloge::rep> m_reprise = 0;
    std::atomic<int> m_codeCna = 0;
    std::thread m_fil;
};

FenetreCaracteristique &Fenetre();
// Runs a sweep to its end.
void Mesurer();
// The six figure boxes, in the window's order.
QStringList TextesFigures();
// The resolution and the readings averaged.
void Choisir(int nbBits, QAction *moyenne);
// The codes from the first to the last.
QList<int> Suite(int premier, int dernier);
