#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

// A box that sends nothing at all within this time is not there.
constexpr int SilenceMaxMs = 2000;
// The box streams about 960 readings a second: once they flow, a gap this
// long means the box was unplugged, restarted or lost its line.
constexpr int CoupureMaxMs = 100;

// What a measurement window says when the box never answered, and when the
// readings stopped half-way.
extern const QString PasDeLecture;
extern const QString MesureCoupee;

// Watches the readings of a measurement under way: says when none come at
// all, and when the stream, once flowing, stops or the box vanishes. A gap
// counts only when nothing waits to be read and the watch itself has kept
// its pace, so that a busy program that handles readings late, or a machine
// that held everything up a moment, is not taken for a box gone.
class SurveillanceLectures : public QObject {
    Q_OBJECT
public:
    explicit SurveillanceLectures(QObject *parent = nullptr);

    void Demarrer();
    void Arreter();
    bool Active() const { return m_actif; }
    // Called for every reading the measurement handles.
    void Lecture();

signals:
    // No reading within SilenceMaxMs of the start.
    void Silence();
    // The readings stopped for CoupureMaxMs, or the box vanished.
    void Coupure();

private:
    void Verifier();
    void SurDeconnexion();

    QTimer m_verification;
    QElapsedTimer m_depuisDerniere;
    QElapsedTimer m_depuisVerification;
    bool m_actif = false;
    bool m_lecturesRecues = false;
};
