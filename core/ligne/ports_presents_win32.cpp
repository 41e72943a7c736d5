/*
 * Lists the COM ports present on Windows by merging two sources: the device manager's ports class,
 * described through PortDecritParWindows with friendly name, description, manufacturer and
 * instance identifier, and the names serial drivers publish under SERIALCOMM. A driver name the
 * first source already holds, compared without case, is not added twice, and the result is sorted
 * by name length then text.
 */
#include "core/ligne/choix_peripherique.h"

#include <algorithm>

#include <windows.h>
// After windows.h: the device class GUIDs are defined here, not only declared.
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

namespace {

QString ProprieteTexte(HDEVINFO ensemble, SP_DEVINFO_DATA &appareil, DWORD propriete)
{
    wchar_t texte[512] = {};
    // The size passed is one wide character short of the buffer, so the zeroed last character
    // always ends the text.
    if (!SetupDiGetDeviceRegistryPropertyW(ensemble, &appareil, propriete, nullptr, reinterpret_cast<BYTE *>(texte),
                                           sizeof texte - sizeof(wchar_t), nullptr))
        return {};
    return QString::fromWCharArray(texte);
}

QString IdentifiantInstance(HDEVINFO ensemble, SP_DEVINFO_DATA &appareil)
{
    wchar_t texte[512] = {};
    // 511 characters out of 512 leave room for the terminator; an identifier that does not fit
    // yields an empty text.
    if (!SetupDiGetDeviceInstanceIdW(ensemble, &appareil, texte, 511, nullptr))
        return {};
    return QString::fromWCharArray(texte);
}

QString NomDuPort(HDEVINFO ensemble, SP_DEVINFO_DATA &appareil)
{
    const HKEY cle = SetupDiOpenDevRegKey(ensemble, &appareil, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (cle == INVALID_HANDLE_VALUE)
        return {};
    wchar_t nom[64] = {};
    DWORD taille = sizeof nom - sizeof(wchar_t);
    DWORD type = 0;
    // Only a REG_SZ value counts; any other type or a failed read gives an empty name, which the
    // COM filter below then skips.
    const bool lu = RegQueryValueExW(cle, L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(nom), &taille)
                        == ERROR_SUCCESS
                    && type == REG_SZ;
    RegCloseKey(cle);
    return lu ? QString::fromWCharArray(nom) : QString();
}

// The ports Windows' device manager lists, with what it knows of them.
QList<PortPresent> PortsDesAppareils()
{
    QList<PortPresent> presents;
    const HDEVINFO ensemble = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (ensemble == INVALID_HANDLE_VALUE)
        return presents;
    SP_DEVINFO_DATA appareil{};
    appareil.cbSize = sizeof appareil;
    // Enumeration ends when SetupDiEnumDeviceInfo finds no device at index i.
    for (DWORD i = 0; SetupDiEnumDeviceInfo(ensemble, i, &appareil); ++i) {
        const QString nom = NomDuPort(ensemble, appareil);
        if (!nom.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
            continue;
        presents.append(PortDecritParWindows(nom, ProprieteTexte(ensemble, appareil, SPDRP_FRIENDLYNAME),
                                             ProprieteTexte(ensemble, appareil, SPDRP_DEVICEDESC),
                                             ProprieteTexte(ensemble, appareil, SPDRP_MFG),
                                             IdentifiantInstance(ensemble, appareil)));
    }
    SetupDiDestroyDeviceInfoList(ensemble);
    return presents;
}

// Every port a serial driver has made, device manager or not. Its value
// names are driver paths such as \Device\Serial0, which QSettings would
// take for keys.
QStringList PortsDesPilotes()
{
    QStringList noms;
    HKEY cle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &cle) != ERROR_SUCCESS)
        return noms;
    for (DWORD i = 0;; ++i) {
        // A value name longer than 256 characters makes that entry fail; it is skipped and the
        // loop goes on to the next index.
        wchar_t valeur[256];
        DWORD tailleValeur = 256;
        wchar_t nom[64] = {};
        DWORD tailleNom = sizeof nom - sizeof(wchar_t);
        DWORD type = 0;
        const LSTATUS statut = RegEnumValueW(cle, i, valeur, &tailleValeur, nullptr, &type,
                                             reinterpret_cast<BYTE *>(nom), &tailleNom);
        if (statut == ERROR_NO_MORE_ITEMS)
            break;
        if (statut == ERROR_SUCCESS && type == REG_SZ)
            noms.append(QString::fromWCharArray(nom));
    }
    RegCloseKey(cle);
    return noms;
}

} // namespace

QList<PortPresent> PortsPresents()
{
    QList<PortPresent> presents = PortsDesAppareils();
    for (const QString &nom : PortsDesPilotes()) {
        const auto memeNom = [&nom](const PortPresent &port) { return port.chemin.compare(nom, Qt::CaseInsensitive) == 0; };
        // A driver-only port is added with its name and nothing else known of it.
        if (!nom.isEmpty() && std::none_of(presents.cbegin(), presents.cend(), memeNom))
            presents.append(PortPresent{nom, {}, {}, std::nullopt, std::nullopt, false});
    }
    // COM10 after COM9.
    std::sort(presents.begin(), presents.end(), [](const PortPresent &a, const PortPresent &b) {
        // Length first: COM9 has 4 characters and COM10 has 5, so COM9 comes first; equal lengths
        // fall back to text order.
        return std::pair(a.chemin.size(), a.chemin) < std::pair(b.chemin.size(), b.chemin);
    });
    return presents;
}
