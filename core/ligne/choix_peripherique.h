#pragma once

#include <QList>
#include <QString>
#include <optional>

// Which device each of Com1 to Com4 opens.

enum class OriginePeripherique { Variable, Choisi, Detecte, ParDefaut };

struct PeripheriqueChoisi {
    QString chemin;
    OriginePeripherique origine = OriginePeripherique::ParDefaut;
};

// A serial port the system reports as present.
struct PortPresent {
    QString chemin;
    QString description;
    QString fabricant;
    std::optional<quint16> fournisseurUsb;
    std::optional<quint16> produitUsb;
    bool adaptateurUsb = false;
};

// $MIVOR_COM<numero> when set, otherwise the device the user chose, otherwise
// for Com1 alone the only USB adapter present, otherwise the platform's own
// numbering. Empty texts mean "not set".
PeripheriqueChoisi ChoisirPeripherique(int numero, const QString &variable, const QString &choix,
                                       const QList<PortPresent> &presents);

// "variable MIVOR_COM2", "choisi", "détecté" or "par défaut".
QString TexteOrigine(int numero, OriginePeripherique origine);

// "/dev/ttyACM0 — Arduino Uno (2341:0043)": the path, then what is known.
QString LibellePort(const PortPresent &port);

// A port as Windows' device manager describes it: its name ("COM3"), its
// friendly name ("Arduino Uno (COM3)") or else its description, its maker,
// and its device instance id ("USB\VID_2341&PID_0043\..."), which tells a
// USB adapter and its ids.
PortPresent PortDecritParWindows(const QString &nom, const QString &nomAffiche, const QString &descriptionAppareil,
                                 const QString &fabricant, const QString &instance);

// What the system reports now.
QList<PortPresent> PortsPresents();
QString VariablePort(int numero);

// The rule applied to this machine, its environment and the saved choices.
PeripheriqueChoisi PeripheriqueDuPort(int numero);
