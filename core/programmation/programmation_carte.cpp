/*
 * Runs one Programmateur at a time in a QThread made for each call. Its progress is passed on as a
 * signal. At the end, a call is posted back to this object's thread, which joins and deletes the
 * thread before emitting Terminee. A non-null m_fil marks a programming under way.
 */
#include "core/programmation/programmation_carte.h"

#include <QThread>

ProgrammationCarte::ProgrammationCarte(QObject *parent) : QObject(parent)
{
    // Registering these lets the queued signals carry both types across threads.
    qRegisterMetaType<EtapeProgrammation>();
    qRegisterMetaType<ResultatProgrammation>();
}

ProgrammationCarte::~ProgrammationCarte()
{
    if (m_fil) {
        m_fil->wait();
        delete m_fil;
    }
}

bool ProgrammationCarte::Lancer(const Programmateur::Reglages &reglages, const QByteArray &image)
{
    if (m_fil)
        return false;
    // The lambda captures copies of the settings and image, so the caller may drop its own once
    // Lancer returns.
    m_fil = QThread::create([this, reglages, image] {
        Programmateur programmateur(reglages);
        programmateur.Avancement = [this](EtapeProgrammation etape, int fait, int total) {
            emit Avancement(etape, fait, total);
        };
        const ResultatProgrammation resultat = programmateur.Programmer(image);
        // Done before the result is told, so that a new programming may
        // start from the handler of this one's end.
        QMetaObject::invokeMethod(this, [this, resultat] {
            m_fil->wait();
            delete m_fil;
            m_fil = nullptr;
            emit Terminee(resultat);
        });
    });
    m_fil->start();
    return true;
}
