#include "support/ligne_boitier.h"

#include "support/pseudo_terminal.h"

#include <QTimer>

#include <cerrno>
#include <unistd.h>

namespace {

// How often a line no program holds is looked at again.
constexpr int RaccrocheMs = 20;

} // namespace

LigneBoitier::LigneBoitier() : m_maitre(OuvrirMaitrePseudoTerminal(m_esclave))
{
    if (m_maitre < 0)
        return;
    m_lecture = std::make_unique<QSocketNotifier>(m_maitre, QSocketNotifier::Read);
    connect(m_lecture.get(), &QSocketNotifier::activated, this, &LigneBoitier::Lire);
    m_ecriture = std::make_unique<QSocketNotifier>(m_maitre, QSocketNotifier::Write);
    m_ecriture->setEnabled(false);
    connect(m_ecriture.get(), &QSocketNotifier::activated, this, &LigneBoitier::Ecrire);
}

LigneBoitier::~LigneBoitier()
{
    m_lecture.reset();
    m_ecriture.reset();
    if (m_maitre >= 0)
        ::close(m_maitre);
}

void LigneBoitier::Lire()
{
    char tampon[8192];
    ssize_t lus = 0;
    while ((lus = ::read(m_maitre, tampon, sizeof tampon)) > 0) {
    }
    // Once the program has closed the slave the master reads as hung up, and
    // a notifier left on would spin this process, a core taken from what is
    // measured: look again now and then until a program opens it.
    if (lus < 0 && errno == EIO) {
        m_lecture->setEnabled(false);
        QTimer::singleShot(RaccrocheMs, m_lecture.get(), [this] { m_lecture->setEnabled(true); });
    }
}

void LigneBoitier::Envoyer(const QByteArray &octets)
{
    if (m_envoyes == m_aEnvoyer.size()) {
        m_aEnvoyer.clear();
        m_envoyes = 0;
    }
    m_aEnvoyer += octets;
    Ecrire();
}

void LigneBoitier::Ecrire()
{
    while (m_envoyes < m_aEnvoyer.size()) {
        const ssize_t n = ::write(m_maitre, m_aEnvoyer.constData() + m_envoyes,
                                  static_cast<size_t>(m_aEnvoyer.size() - m_envoyes));
        if (n <= 0)
            break;
        m_envoyes += n;
    }
    m_ecriture->setEnabled(m_envoyes < m_aEnvoyer.size());
}
