#include "core/ligne/port_serie.h"

#include "core/ligne/choix_peripherique.h"

#include <QThread>

#include <algorithm>

namespace {

using Horloge = std::chrono::steady_clock;

// How often to look again while the driver's queue, not the line's clock,
// holds the sender back: a line that no longer moves is never polled hard.
constexpr int AttentePiloteMs = 10;

int CodeErreur(LigneSerie::Ouverture ouverture)
{
    switch (ouverture) {
    case LigneSerie::Ouverture::Reussie:
        return 0;
    case LigneSerie::Ouverture::Inexistant:
        return PortSerie::ErreurPortInexistant;
    case LigneSerie::Ouverture::Occupe:
        return PortSerie::ErreurPortOccupe;
    case LigneSerie::Ouverture::AccesRefuse:
        return PortSerie::ErreurAccesRefuse;
    case LigneSerie::Ouverture::Autre:
        break;
    }
    return PortSerie::ErreurAutre;
}

} // namespace

bool RetrouveLePeripherique(const OuverturePeripherique &precedente, const OuverturePeripherique &ouverture)
{
    return !precedente.chemin.isEmpty() && precedente.chemin == ouverture.chemin
           && precedente.numeroPort == ouverture.numeroPort;
}

PortSerie::PortSerie(QObject *parent) : QObject(parent)
{
    connect(&m_ligne, &LigneSerie::Recu, this, &PortSerie::Recevoir);
    connect(&m_ligne, &LigneSerie::Perdue, this, &PortSerie::SurPerte);
    m_surveillance.setInterval(SurveillanceMs);
    connect(&m_surveillance, &QTimer::timeout, this, &PortSerie::ChercherRetour);
}

bool PortSerie::DefinirParametres(const QString &parametres)
{
    return !EstOuvert() && m_reglages.Lire(parametres);
}

PeripheriqueChoisi PortSerie::PeripheriqueAOuvrir() const
{
    return PeripheriqueDuPort(m_numeroPort);
}

int PortSerie::Ouvrir()
{
    if (EstOuvert())
        return 0;
    m_surveillance.stop();
    return OuvrirPeripherique(PeripheriqueAOuvrir().chemin);
}

int PortSerie::OuvrirPeripherique(const QString &peripherique)
{
    const int code = CodeErreur(m_ligne.Ouvrir(peripherique, m_reglages));
    if (code != 0)
        return code;
    m_recus.clear();
    m_lecture = 0;
    const OuverturePeripherique ouverture{m_numeroPort, peripherique};
    m_sortieARetablir = RetrouveLePeripherique(m_ouverture, ouverture);
    m_ouverture = ouverture;
    m_dernierEcrit.reset();
    m_horloge.DefinirDureeOctet(m_reglages.DureeOctet());
    m_horloge.Remettre(Horloge::now());
    return 0;
}

void PortSerie::Fermer()
{
    m_surveillance.stop();
    m_ligne.Fermer();
}

qint64 PortSerie::OctetsEnAvance() const
{
    if (!EstOuvert())
        return 0;
    return std::max<qint64>(m_horloge.EnAvance(Horloge::now()), m_ligne.EnAttenteSortie());
}

int PortSerie::AttentePlaceMs() const
{
    if (!EstOuvert() || m_ligne.EnAttenteSortie() >= AvanceMax)
        return AttentePiloteMs;
    const auto attente = m_horloge.AttenteAvantMoinsDe(AvanceMax, Horloge::now());
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(attente).count());
}

void PortSerie::EcrireOctet(quint8 octet)
{
    if (!EstOuvert())
        return;
    // Past the lead by the clock, the wait is under one byte time.
    const auto attente = m_horloge.AttenteAvantMoinsDe(AvanceMax, Horloge::now());
    if (attente > HorlogeLigne::Duree::zero())
        QThread::usleep(static_cast<unsigned long>(std::chrono::ceil<std::chrono::microseconds>(attente).count()));
    m_ligne.Ecrire(static_cast<char>(octet));
    m_horloge.Ecrit(Horloge::now());
    m_dernierEcrit = octet;
}

void PortSerie::ViderSortie()
{
    m_ligne.ViderSortie();
}

int PortSerie::LireOctet()
{
    if (m_lecture >= m_recus.size())
        return -1;
    return static_cast<quint8>(m_recus.at(m_lecture++));
}

qint64 PortSerie::OctetsEnAttenteEntree() const
{
    return (m_recus.size() - m_lecture) + m_ligne.EnAttenteEntree();
}

void PortSerie::Recevoir()
{
    // A byte sent from inside a notification handler may let the port deliver
    // more input; it joins the queue and is announced by the running loop.
    if (m_enReception) {
        m_recus += m_ligne.LireTout();
        return;
    }
    m_enReception = true;
    m_recus += m_ligne.LireTout();
    if (m_sortieARetablir && !m_recus.isEmpty()) {
        m_sortieARetablir = false;
        emit SortieARetablir();
    }
    while (m_lecture < m_recus.size()) {
        const qsizetype avant = m_lecture;
        m_codeEvenement = EvenementReception;
        emit OnComm();
        if (m_lecture == avant)
            ++m_lecture;
    }
    m_codeEvenement = 0;
    m_recus.clear();
    m_lecture = 0;
    m_enReception = false;
}

void PortSerie::SurPerte()
{
    // The box vanished: close the port so the dead device cannot spin the
    // event loop, and look for it under the same path.
    if (!EstOuvert())
        return;
    m_ligne.Fermer();
    m_surveillance.start();
    emit Deconnecte();
}

void PortSerie::ChercherRetour()
{
    if (LigneSerie::Present(m_ouverture.chemin) && OuvrirPeripherique(m_ouverture.chemin) == 0)
        m_surveillance.stop();
}
