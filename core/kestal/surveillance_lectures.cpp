#include "core/kestal/surveillance_lectures.h"

#include "core/kestal/kestal.h"
#include "core/ligne/port_serie.h"

const QString PasDeLecture = QStringLiteral("Pas de lecture : le boîtier n'envoie rien sur ce port.");
const QString MesureCoupee =
    QStringLiteral("Mesure interrompue : le boîtier a cessé d'envoyer ses lectures. Recommencez la mesure.");

namespace {

// Often enough to see a gap within a few ms of CoupureMaxMs.
constexpr int VerificationMs = 20;
// A check this late means the machine held the program up; a box program
// beside it, and the system's delivery of the readings, may have been held
// up as long, and are owed a turn before their silence counts.
constexpr int VerificationEnRetardMs = CoupureMaxMs / 2;

} // namespace

SurveillanceLectures::SurveillanceLectures(QObject *parent) : QObject(parent)
{
    m_verification.setInterval(VerificationMs);
    connect(&m_verification, &QTimer::timeout, this, &SurveillanceLectures::Verifier);
    connect(&Liaison(), &PortSerie::Deconnecte, this, &SurveillanceLectures::SurDeconnexion);
}

void SurveillanceLectures::Demarrer()
{
    m_actif = true;
    m_lecturesRecues = false;
    m_depuisDerniere.start();
    m_depuisVerification.start();
    m_verification.start();
}

void SurveillanceLectures::Arreter()
{
    m_actif = false;
    m_verification.stop();
}

void SurveillanceLectures::Lecture()
{
    m_lecturesRecues = true;
    m_depuisDerniere.start();
}

void SurveillanceLectures::Verifier()
{
    if (!m_actif)
        return;
    const bool enRetard = m_depuisVerification.restart() >= VerificationEnRetardMs;
    // Readings already received but not yet handled: the program was late,
    // the box was not.
    if (enRetard || Liaison().OctetsEnAttenteEntree() > 0) {
        m_depuisDerniere.start();
        return;
    }
    const qint64 attente = m_depuisDerniere.elapsed();
    if (!m_lecturesRecues && attente >= SilenceMaxMs) {
        Arreter();
        emit Silence();
    } else if (m_lecturesRecues && attente >= CoupureMaxMs) {
        Arreter();
        emit Coupure();
    }
}

void SurveillanceLectures::SurDeconnexion()
{
    if (!m_actif)
        return;
    Arreter();
    emit Coupure();
}
