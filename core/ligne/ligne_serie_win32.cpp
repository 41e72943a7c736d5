#include "core/ligne/ligne_serie.h"

#include <QWinEventNotifier>

#include <algorithm>
#include <utility>

#include <windows.h>

// Overlapped I/O with one read and one write in flight, their completions
// delivered by the event loop: nothing blocks the window, and PurgeComm can
// always reach what the driver still holds.

namespace {

// A read returns as soon as a byte is there, or after this long with none.
constexpr DWORD AttenteLectureMs = 1000;
constexpr DWORD TailleLecture = 256;
// "A device which does not exist was specified", absent from MinGW's headers:
// wine's answer for a port mapped to something that is no device.
constexpr DWORD ErreurAucunPeripherique = 433;

// "COM3" and "\\\\.\\COM3" name the same device; CreateFile needs the second
// form from COM10 on, QueryDosDevice the first.
const QString PrefixePeripherique = QStringLiteral("\\\\.\\");

QString NomDosDevice(const QString &peripherique)
{
    return peripherique.startsWith(PrefixePeripherique) ? peripherique.mid(PrefixePeripherique.size()) : peripherique;
}

BYTE PariteWin32(Parite parite)
{
    switch (parite) {
    case Parite::Paire:
        return EVENPARITY;
    case Parite::Impaire:
        return ODDPARITY;
    case Parite::Marque:
        return MARKPARITY;
    case Parite::Espace:
        return SPACEPARITY;
    case Parite::Aucune:
        break;
    }
    return NOPARITY;
}

BYTE BitsStopWin32(BitsStop bits)
{
    switch (bits) {
    case BitsStop::UnEtDemi:
        return ONE5STOPBITS;
    case BitsStop::Deux:
        return TWOSTOPBITS;
    case BitsStop::Un:
        break;
    }
    return ONESTOPBIT;
}

bool Configurer(HANDLE fichier, const ReglagesLigne &reglages)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(fichier, &dcb))
        return false;
    dcb.BaudRate = static_cast<DWORD>(reglages.debit);
    dcb.ByteSize = static_cast<BYTE>(reglages.bitsDonnees);
    dcb.Parity = PariteWin32(reglages.parite);
    dcb.StopBits = BitsStopWin32(reglages.bitsStop);
    dcb.fBinary = TRUE;
    dcb.fParity = reglages.parite != Parite::Aucune;
    // No flow control; DTR and RTS raised, as a Unix open leaves them.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (!SetCommState(fichier, &dcb))
        return false;
    COMMTIMEOUTS delais{};
    delais.ReadIntervalTimeout = MAXDWORD;
    delais.ReadTotalTimeoutMultiplier = MAXDWORD;
    delais.ReadTotalTimeoutConstant = AttenteLectureMs;
    return SetCommTimeouts(fichier, &delais) && PurgeComm(fichier, PURGE_RXCLEAR | PURGE_TXCLEAR);
}

// Completions that end an operation without saying the device is gone.
bool Anodine(DWORD erreur)
{
    return erreur == ERROR_OPERATION_ABORTED || erreur == ERROR_SEM_TIMEOUT || erreur == ERROR_TIMEOUT
           || erreur == WAIT_TIMEOUT;
}

enum class Fin { Rien, Recu, Perdue };

} // namespace

struct LigneSerie::Systeme {
    HANDLE fichier = INVALID_HANDLE_VALUE;
    OVERLAPPED lecture{};
    OVERLAPPED ecriture{};
    QWinEventNotifier *finLecture = nullptr;
    QWinEventNotifier *finEcriture = nullptr;
    char tamponLecture[TailleLecture] = {};
    bool lectureEnCours = false;
    // Handed to the driver and not yet completed; must outlive the write.
    QByteArray enEcriture;
    // Waiting for the write in flight to complete.
    QByteArray aEcrire;
    QByteArray recus;
    bool perdue = false;

    Systeme()
    {
        lecture.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ecriture.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~Systeme()
    {
        CloseHandle(lecture.hEvent);
        CloseHandle(ecriture.hEvent);
    }
    Systeme(const Systeme &) = delete;
    Systeme &operator=(const Systeme &) = delete;

    bool Ouvert() const { return fichier != INVALID_HANDLE_VALUE; }

    COMSTAT Etat() const
    {
        COMSTAT etat{};
        DWORD erreurs = 0;
        if (Ouvert())
            ClearCommError(fichier, &erreurs, &etat);
        return etat;
    }

    // Asks for what is waiting, one byte at least. Windows ends a read as
    // soon as anything has come, whatever it asked for; wine keeps it going
    // until its whole count has come, which a bootloader's short answer
    // never fills.
    // False when the device refused: it is gone.
    bool LancerLecture()
    {
        const DWORD attendus = std::clamp<DWORD>(Etat().cbInQue, 1, TailleLecture);
        lecture.Offset = lecture.OffsetHigh = 0;
        if (ReadFile(fichier, tamponLecture, attendus, nullptr, &lecture) || GetLastError() == ERROR_IO_PENDING) {
            lectureEnCours = true;
            return true;
        }
        return false;
    }

    bool LancerEcriture()
    {
        if (!enEcriture.isEmpty() || aEcrire.isEmpty())
            return true;
        enEcriture.swap(aEcrire);
        ecriture.Offset = ecriture.OffsetHigh = 0;
        if (WriteFile(fichier, enEcriture.constData(), static_cast<DWORD>(enEcriture.size()), nullptr, &ecriture)
            || GetLastError() == ERROR_IO_PENDING)
            return true;
        enEcriture.clear();
        return false;
    }

    Fin LectureTerminee()
    {
        DWORD octets = 0;
        const bool lue = GetOverlappedResult(fichier, &lecture, &octets, FALSE);
        const DWORD erreur = lue ? ERROR_SUCCESS : GetLastError();
        if (erreur == ERROR_IO_INCOMPLETE)
            return Fin::Rien;
        lectureEnCours = false;
        if (lue)
            recus.append(tamponLecture, static_cast<qsizetype>(octets));
        if ((!lue && !Anodine(erreur)) || !LancerLecture())
            return Fin::Perdue;
        return lue && octets > 0 ? Fin::Recu : Fin::Rien;
    }

    Fin EcritureTerminee()
    {
        DWORD octets = 0;
        const bool ecrite = GetOverlappedResult(fichier, &ecriture, &octets, FALSE);
        const DWORD erreur = ecrite ? ERROR_SUCCESS : GetLastError();
        if (erreur == ERROR_IO_INCOMPLETE)
            return Fin::Rien;
        // Left signalled, the event would announce this write again.
        ResetEvent(ecriture.hEvent);
        enEcriture.clear();
        if ((!ecrite && !Anodine(erreur)) || !LancerEcriture())
            return Fin::Perdue;
        return Fin::Rien;
    }

    // Waits for what is in flight to end, so that its buffers can go.
    void Annuler()
    {
        CancelIoEx(fichier, nullptr);
        DWORD octets = 0;
        if (lectureEnCours)
            GetOverlappedResult(fichier, &lecture, &octets, TRUE);
        if (!enEcriture.isEmpty())
            GetOverlappedResult(fichier, &ecriture, &octets, TRUE);
        lectureEnCours = false;
        enEcriture.clear();
    }
};

LigneSerie::LigneSerie(QObject *parent) : QObject(parent), m_systeme(std::make_unique<Systeme>()) {}

LigneSerie::~LigneSerie()
{
    Fermer();
}

LigneSerie::Ouverture LigneSerie::Ouvrir(const QString &peripherique, const ReglagesLigne &reglages)
{
    Systeme &s = *m_systeme;
    const std::wstring nom = (PrefixePeripherique + NomDosDevice(peripherique)).toStdWString();
    const HANDLE fichier = CreateFileW(nom.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (fichier == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ErreurAucunPeripherique:
            return Ouverture::Inexistant;
        // Windows says "access denied" for a port another program holds.
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return Ouverture::Occupe;
        default:
            return Ouverture::Autre;
        }
    }
    if (!Configurer(fichier, reglages)) {
        CloseHandle(fichier);
        return Ouverture::Autre;
    }
    s.fichier = fichier;
    s.perdue = false;
    s.recus.clear();
    s.aEcrire.clear();
    s.finLecture = new QWinEventNotifier(s.lecture.hEvent);
    s.finEcriture = new QWinEventNotifier(s.ecriture.hEvent);
    const auto annoncer = [this](Fin fin) {
        if (fin == Fin::Recu)
            emit Recu();
        else if (fin == Fin::Perdue && !std::exchange(m_systeme->perdue, true))
            emit Perdue();
    };
    connect(s.finLecture, &QWinEventNotifier::activated, this,
            [this, annoncer] { annoncer(m_systeme->LectureTerminee()); });
    connect(s.finEcriture, &QWinEventNotifier::activated, this,
            [this, annoncer] { annoncer(m_systeme->EcritureTerminee()); });
    if (!s.LancerLecture()) {
        Fermer();
        return Ouverture::Autre;
    }
    return Ouverture::Reussie;
}

void LigneSerie::Fermer()
{
    Systeme &s = *m_systeme;
    if (!s.Ouvert())
        return;
    // Disabled first: a completion already signalled must not be delivered to
    // a closed line. Deleted later: this may run from their own signal.
    for (QWinEventNotifier *notificateur : {s.finLecture, s.finEcriture}) {
        notificateur->setEnabled(false);
        notificateur->deleteLater();
    }
    s.finLecture = s.finEcriture = nullptr;
    s.Annuler();
    CloseHandle(s.fichier);
    s.fichier = INVALID_HANDLE_VALUE;
    ResetEvent(s.lecture.hEvent);
    ResetEvent(s.ecriture.hEvent);
    s.aEcrire.clear();
    s.recus.clear();
}

bool LigneSerie::EstOuvert() const
{
    return m_systeme->Ouvert();
}

void LigneSerie::Ecrire(char octet)
{
    Systeme &s = *m_systeme;
    if (!s.Ouvert() || s.perdue)
        return;
    s.aEcrire.append(octet);
    if (!s.LancerEcriture() && !std::exchange(s.perdue, true))
        emit Perdue();
}

qint64 LigneSerie::EnAttenteSortie() const
{
    const Systeme &s = *m_systeme;
    return s.aEcrire.size() + s.Etat().cbOutQue;
}

void LigneSerie::ViderSortie()
{
    Systeme &s = *m_systeme;
    if (!s.Ouvert())
        return;
    s.aEcrire.clear();
    PurgeComm(s.fichier, PURGE_TXABORT | PURGE_TXCLEAR);
}

QByteArray LigneSerie::LireTout()
{
    return std::exchange(m_systeme->recus, {});
}

qint64 LigneSerie::EnAttenteEntree() const
{
    const Systeme &s = *m_systeme;
    return s.recus.size() + s.Etat().cbInQue;
}

bool LigneSerie::Present(const QString &peripherique)
{
    // "COM3" is a name of the system's device namespace, not a file.
    const std::wstring nom = NomDosDevice(peripherique).toStdWString();
    wchar_t cible[MAX_PATH];
    return QueryDosDeviceW(nom.c_str(), cible, MAX_PATH) != 0;
}
