#pragma once

#include "core/programmation/programmateur.h"

#include <QObject>

class QThread;

// One programming of a board at a time, run in a thread of its own that
// owns the board's serial device, so that the window that starts it keeps
// drawing its progress. Its signals reach the thread this object lives in.
class ProgrammationCarte : public QObject {
    Q_OBJECT
public:
    explicit ProgrammationCarte(QObject *parent = nullptr);
    // Waits for a programming under way: a board is never left half-written
    // by a closing program.
    ~ProgrammationCarte() override;

    // False, doing nothing, while another is under way.
    bool Lancer(const Programmateur::Reglages &reglages, const QByteArray &image);
    bool EnCours() const { return m_fil != nullptr; }

signals:
    void Avancement(EtapeProgrammation etape, int fait, int total);
    void Terminee(const ResultatProgrammation &resultat);

private:
    QThread *m_fil = nullptr;
};
