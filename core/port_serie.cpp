#include "core/port_serie.h"

#include "core/choix_enregistres.h"
#include "core/choix_peripherique.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

using Horloge = std::chrono::steady_clock;

// How often to look again while the driver's queue, not the line's clock,
// holds the sender back: a line that no longer moves is never polled hard.
constexpr int AttentePiloteMs = 10;

// QSerialPort gives the same error for a device the account may not open and
// for one another program holds (its lock file, or exclusive mode). Asking
// the system about the rights, without opening the device, tells them apart.
// On Windows a busy port answers "access denied": that stays a busy port.
bool AccesRefuse(const QString &chemin)
{
#ifdef Q_OS_UNIX
    const QByteArray nom = QFile::encodeName(CheminPeripherique(chemin));
    return ::faccessat(AT_FDCWD, nom.constData(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES;
#else
    Q_UNUSED(chemin);
    return false;
#endif
}

} // namespace

bool ReglagesLigne::Lire(const QString &texte)
{
    const QStringList champs = texte.split(u',');
    if (champs.size() != 4)
        return false;
    bool ok = false;
    const qint32 lu = champs[0].trimmed().toInt(&ok);
    if (!ok || lu <= 0)
        return false;
    const QString texteParite = champs[1].trimmed().toUpper();
    QSerialPort::Parity luParite = QSerialPort::NoParity;
    if (texteParite == u"E")
        luParite = QSerialPort::EvenParity;
    else if (texteParite == u"O")
        luParite = QSerialPort::OddParity;
    else if (texteParite == u"M")
        luParite = QSerialPort::MarkParity;
    else if (texteParite == u"S")
        luParite = QSerialPort::SpaceParity;
    else if (texteParite != u"N")
        return false;
    const int bits = champs[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;
    const QString stop = champs[3].trimmed();
    QSerialPort::StopBits luStop = QSerialPort::OneStop;
    if (stop == u"1.5")
        luStop = QSerialPort::OneAndHalfStop;
    else if (stop == u"2")
        luStop = QSerialPort::TwoStop;
    else if (stop != u"1")
        return false;
    debit = lu;
    parite = luParite;
    bitsDonnees = static_cast<QSerialPort::DataBits>(bits);
    bitsStop = luStop;
    return true;
}

HorlogeLigne::Duree ReglagesLigne::DureeOctet() const
{
    const double stop = bitsStop == QSerialPort::OneStop ? 1 : bitsStop == QSerialPort::TwoStop ? 2 : 1.5;
    return HorlogeLigne::DureeOctet(debit, bitsDonnees, parite != QSerialPort::NoParity, stop);
}

PortSerie::PortSerie(QObject *parent) : QObject(parent)
{
    m_port.setReadBufferSize(TamponEntree);
    connect(&m_port, &QSerialPort::readyRead, this, &PortSerie::Recevoir);
    connect(&m_port, &QSerialPort::errorOccurred, this, &PortSerie::SurErreur);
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
    m_port.setPortName(peripherique);
    m_port.setBaudRate(m_reglages.debit);
    m_port.setParity(m_reglages.parite);
    m_port.setDataBits(m_reglages.bitsDonnees);
    m_port.setStopBits(m_reglages.bitsStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (m_port.open(QIODevice::ReadWrite)) {
        // Readings left over from before the opening say nothing about a box
        // that restarts as its port opens.
        m_port.clear(QSerialPort::Input);
        m_recus.clear();
        m_lecture = 0;
        m_peripheriqueOuvert = peripherique;
        m_dernierEcrit.reset();
        m_horloge.DefinirDureeOctet(m_reglages.DureeOctet());
        m_horloge.Remettre(Horloge::now());
        m_attentePremiereLecture = true;
        return 0;
    }
    const QSerialPort::SerialPortError erreur = m_port.error();
    m_port.clearError();
    switch (erreur) {
    case QSerialPort::DeviceNotFoundError:
        return ErreurPortInexistant;
    case QSerialPort::PermissionError:
        return AccesRefuse(peripherique) ? ErreurAccesRefuse : ErreurPortOccupe;
    default:
        return ErreurAutre;
    }
}

void PortSerie::Fermer()
{
    m_surveillance.stop();
    if (EstOuvert())
        m_port.close();
}

qint64 PortSerie::EnAttentePilote() const
{
    qint64 enAttente = m_port.bytesToWrite();
#ifdef Q_OS_UNIX
    int file = 0;
    if (::ioctl(m_port.handle(), TIOCOUTQ, &file) == 0)
        enAttente += file;
#endif
    return enAttente;
}

qint64 PortSerie::OctetsEnAvance() const
{
    if (!EstOuvert())
        return 0;
    return std::max<qint64>(m_horloge.EnAvance(Horloge::now()), EnAttentePilote());
}

int PortSerie::AttentePlaceMs() const
{
    if (!EstOuvert() || EnAttentePilote() >= AvanceMax)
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
    const char donnee = static_cast<char>(octet);
    m_port.write(&donnee, 1);
    m_horloge.Ecrit(Horloge::now());
    m_dernierEcrit = octet;
}

void PortSerie::ViderSortie()
{
    if (EstOuvert())
        m_port.clear(QSerialPort::Output);
}

int PortSerie::LireOctet()
{
    if (m_lecture >= m_recus.size())
        return -1;
    return static_cast<quint8>(m_recus.at(m_lecture++));
}

qint64 PortSerie::OctetsEnAttenteEntree() const
{
    qint64 octets = (m_recus.size() - m_lecture) + m_port.bytesAvailable();
#ifdef Q_OS_UNIX
    int systeme = 0;
    if (EstOuvert() && ::ioctl(m_port.handle(), FIONREAD, &systeme) == 0)
        octets += systeme;
#endif
    return octets;
}

void PortSerie::Recevoir()
{
    // A byte sent from inside a notification handler may let the port deliver
    // more input; it joins the queue and is announced by the running loop.
    if (m_enReception) {
        m_recus += m_port.readAll();
        return;
    }
    m_enReception = true;
    m_recus += m_port.readAll();
    if (m_attentePremiereLecture && !m_recus.isEmpty()) {
        m_attentePremiereLecture = false;
        emit PremiereLecture();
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

void PortSerie::SurErreur(QSerialPort::SerialPortError erreur)
{
    // The box vanished (cable pulled, pty hung up): close the port so the
    // dead descriptor cannot spin the event loop, and look for the device
    // under the same path. A hung-up line reads as an I/O error, which
    // QSerialPort reports as ReadError while leaving its notifier armed.
    const bool ligneMorte = erreur == QSerialPort::ResourceError || erreur == QSerialPort::ReadError;
    if (!ligneMorte || !EstOuvert())
        return;
    m_port.close();
    m_surveillance.start();
    emit Deconnecte();
}

void PortSerie::ChercherRetour()
{
    if (QFileInfo::exists(m_peripheriqueOuvert) && OuvrirPeripherique(m_peripheriqueOuvert) == 0)
        m_surveillance.stop();
}
