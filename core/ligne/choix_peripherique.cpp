/*
 * Decides which device each Com port opens, by a fixed order: environment variable, saved choice,
 * the lone USB adapter for Com1, then the platform default. It also builds the descriptions of
 * present ports, from what Windows reports, and the labels and origin texts shown to the user.
 * PeripheriqueDuPort gathers the inputs and hands them to ChoisirPeripherique, which only picks.
 */
#include "core/ligne/choix_peripherique.h"

#include "core/ligne/choix_enregistres.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Windows numbers from 1 (Com1 is COM1); elsewhere the serial devices number from 0 (Com1 is
// /dev/ttyS0).
QString PeripheriqueParDefaut(int numero)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(numero);
#else
    return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
#endif
}

std::optional<quint16> IdentifiantUsb(const QString &instance, QLatin1StringView cle)
{
    // In "USB\VID_2341&PID_0043\...", the key VID captures 2341; the lookahead refuses a fifth hex
    // digit, so "VID_23410" matches nothing.
    const QRegularExpression motif(cle + QStringLiteral("_([0-9A-F]{4})(?![0-9A-F])"),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch trouve = motif.match(instance);
    if (!trouve.hasMatch())
        return std::nullopt;
    return static_cast<quint16>(trouve.captured(1).toUShort(nullptr, 16));
}

QString Hexa(quint16 valeur)
{
    // Four lowercase hex digits, zero-padded: 0x43 gives "0043".
    return QStringLiteral("%1").arg(valeur, 4, 16, QLatin1Char('0'));
}

} // namespace

PeripheriqueChoisi ChoisirPeripherique(int numero, const QString &variable, const QString &choix,
                                       const QList<PortPresent> &presents)
{
    if (!variable.isEmpty())
        return {variable, OriginePeripherique::Variable};
    if (!choix.isEmpty())
        return {choix, OriginePeripherique::Choisi};
    if (numero == 1) {
        const auto estAdaptateur = [](const PortPresent &port) { return port.adaptateurUsb; };
        const auto adaptateur = std::find_if(presents.cbegin(), presents.cend(), estAdaptateur);
        // Exactly one adapter must be present: with two or more, neither is guessed and Com1 falls
        // to its default.
        if (adaptateur != presents.cend() && std::none_of(adaptateur + 1, presents.cend(), estAdaptateur))
            return {adaptateur->chemin, OriginePeripherique::Detecte};
    }
    return {PeripheriqueParDefaut(numero), OriginePeripherique::ParDefaut};
}

PortPresent PortDecritParWindows(const QString &nom, const QString &nomAffiche, const QString &descriptionAppareil,
                                 const QString &fabricant, const QString &instance)
{
    PortPresent port;
    port.chemin = nom;
    // The friendly name ends with the port's own name, which the label
    // already starts with.
    const QString suffixe = QStringLiteral(" (%1)").arg(nom);
    // With nom "COM3", "Arduino Uno (COM3)" becomes "Arduino Uno"; an empty friendly name gives
    // the device description instead.
    port.description = nomAffiche.isEmpty()              ? descriptionAppareil
                       : nomAffiche.endsWith(suffixe) ? nomAffiche.chopped(suffixe.size())
                                                      : nomAffiche;
    port.fabricant = fabricant;
    port.fournisseurUsb = IdentifiantUsb(instance, QLatin1StringView("VID"));
    port.produitUsb = IdentifiantUsb(instance, QLatin1StringView("PID"));
    // USB serial drivers enumerate under USB\, or under a bus of their own
    // that still carries the USB ids.
    port.adaptateurUsb = instance.startsWith(QLatin1String("USB\\"), Qt::CaseInsensitive)
                         || (port.fournisseurUsb && port.produitUsb);
    return port;
}

QString TexteOrigine(int numero, OriginePeripherique origine)
{
    // ParDefaut, and any value outside the enumeration, reach the text below.
    switch (origine) {
    case OriginePeripherique::Variable:
        return QStringLiteral("variable MIVOR_COM%1").arg(numero);
    case OriginePeripherique::Choisi:
        return QStringLiteral("choisi");
    case OriginePeripherique::Detecte:
        return QStringLiteral("détecté");
    case OriginePeripherique::ParDefaut:
        break;
    }
    return QStringLiteral("par défaut");
}

QString LibellePort(const PortPresent &port)
{
    QStringList connu;
    if (!port.description.isEmpty())
        connu.append(port.description);
    // A maker the description already names adds nothing.
    const QString marque = port.fabricant.section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (!marque.isEmpty() && !port.description.contains(marque, Qt::CaseInsensitive))
        connu.append(port.fabricant);
    if (port.fournisseurUsb && port.produitUsb)
        connu.append(QStringLiteral("(%1:%2)").arg(Hexa(*port.fournisseurUsb), Hexa(*port.produitUsb)));
    // With nothing known, the label is the path alone, with no dash.
    if (connu.isEmpty())
        return port.chemin;
    return port.chemin + QStringLiteral(" — ") + connu.join(u' ');
}

QString VariablePort(int numero)
{
    // Com2 reads MIVOR_COM2; an unset variable gives an empty text.
    const QByteArray variable = "MIVOR_COM" + QByteArray::number(numero);
    return qEnvironmentVariable(variable.constData());
}

PeripheriqueChoisi PeripheriqueDuPort(int numero)
{
    const QString variable = VariablePort(numero);
    const QString choix = ChoixEnregistre(numero);
    // A scan of the ports takes about 30 ms, and only ever decides Com1's
    // automatic choice.
    const bool scanUtile = numero == 1 && variable.isEmpty() && choix.isEmpty();
    return ChoisirPeripherique(numero, variable, choix, scanUtile ? PortsPresents() : QList<PortPresent>{});
}
