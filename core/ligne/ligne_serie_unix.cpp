#include "core/ligne/ligne_serie.h"

#include "core/ligne/choix_enregistres.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// At 9600 baud the box sends under 1000 bytes a second and they are taken at
// once: a larger buffer would only hide a program that stopped reading.
constexpr qint64 TamponEntree = 1024;

// QSerialPort gives the same error for a device the account may not open and
// for one another program holds (its lock file, or exclusive mode). Asking
// the system about the rights, without opening the device, tells them apart.
bool AccesRefuse(const QString &chemin)
{
    const QByteArray nom = QFile::encodeName(CheminPeripherique(chemin));
    return ::faccessat(AT_FDCWD, nom.constData(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

QSerialPort::Parity PariteQt(Parite parite)
{
    switch (parite) {
    case Parite::Paire:
        return QSerialPort::EvenParity;
    case Parite::Impaire:
        return QSerialPort::OddParity;
    case Parite::Marque:
        return QSerialPort::MarkParity;
    case Parite::Espace:
        return QSerialPort::SpaceParity;
    case Parite::Aucune:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits BitsStopQt(BitsStop bits)
{
    switch (bits) {
    case BitsStop::UnEtDemi:
        return QSerialPort::OneAndHalfStop;
    case BitsStop::Deux:
        return QSerialPort::TwoStop;
    case BitsStop::Un:
        break;
    }
    return QSerialPort::OneStop;
}

} // namespace

struct LigneSerie::Systeme {
    QSerialPort port;
};

LigneSerie::LigneSerie(QObject *parent) : QObject(parent), m_systeme(std::make_unique<Systeme>())
{
    QSerialPort &port = m_systeme->port;
    port.setReadBufferSize(TamponEntree);
    connect(&port, &QSerialPort::readyRead, this, &LigneSerie::Recu);
    connect(&port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError erreur) {
        // A hung-up line reads as an I/O error, which QSerialPort reports as
        // ReadError while leaving its notifier armed.
        if ((erreur == QSerialPort::ResourceError || erreur == QSerialPort::ReadError) && EstOuvert())
            emit Perdue();
    });
}

LigneSerie::~LigneSerie() = default;

LigneSerie::Ouverture LigneSerie::Ouvrir(const QString &peripherique, const ReglagesLigne &reglages)
{
    QSerialPort &port = m_systeme->port;
    port.setPortName(peripherique);
    port.setBaudRate(reglages.debit);
    port.setParity(PariteQt(reglages.parite));
    port.setDataBits(static_cast<QSerialPort::DataBits>(reglages.bitsDonnees));
    port.setStopBits(BitsStopQt(reglages.bitsStop));
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (port.open(QIODevice::ReadWrite)) {
        port.clear(QSerialPort::Input);
        return Ouverture::Reussie;
    }
    const QSerialPort::SerialPortError erreur = port.error();
    port.clearError();
    switch (erreur) {
    case QSerialPort::DeviceNotFoundError:
        return Ouverture::Inexistant;
    case QSerialPort::PermissionError:
        return AccesRefuse(peripherique) ? Ouverture::AccesRefuse : Ouverture::Occupe;
    default:
        return Ouverture::Autre;
    }
}

void LigneSerie::Fermer()
{
    if (EstOuvert())
        m_systeme->port.close();
}

bool LigneSerie::EstOuvert() const
{
    return m_systeme->port.isOpen();
}

void LigneSerie::Ecrire(char octet)
{
    m_systeme->port.write(&octet, 1);
}

qint64 LigneSerie::EnAttenteSortie() const
{
    const QSerialPort &port = m_systeme->port;
    qint64 enAttente = port.bytesToWrite();
    int file = 0;
    if (EstOuvert() && ::ioctl(port.handle(), TIOCOUTQ, &file) == 0)
        enAttente += file;
    return enAttente;
}

void LigneSerie::ViderSortie()
{
    if (EstOuvert())
        m_systeme->port.clear(QSerialPort::Output);
}

QByteArray LigneSerie::LireTout()
{
    return m_systeme->port.readAll();
}

qint64 LigneSerie::EnAttenteEntree() const
{
    const QSerialPort &port = m_systeme->port;
    qint64 octets = port.bytesAvailable();
    int systeme = 0;
    if (EstOuvert() && ::ioctl(port.handle(), FIONREAD, &systeme) == 0)
        octets += systeme;
    return octets;
}

bool LigneSerie::Present(const QString &peripherique)
{
    return QFileInfo::exists(peripherique);
}
