/*
 * Lists the serial ports Qt finds, with path, description, manufacturer and the USB identifiers
 * when known, sorted by path.
 */
#include "core/ligne/choix_peripherique.h"

#include <QSerialPortInfo>
#include <algorithm>

QList<PortPresent> PortsPresents()
{
    QList<PortPresent> presents;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        PortPresent port;
        port.chemin = info.systemLocation();
        port.description = info.description();
        port.fabricant = info.manufacturer();
        if (info.hasVendorIdentifier())
            port.fournisseurUsb = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.produitUsb = info.productIdentifier();
        // Only the ttyUSB and ttyACM names mark a USB adapter, whatever the vendor identifiers
        // say.
        port.adaptateurUsb = info.portName().startsWith(QLatin1String("ttyUSB"))
                             || info.portName().startsWith(QLatin1String("ttyACM"));
        presents.append(port);
    }
    // Plain text order on the path, so /dev/ttyS10 comes before /dev/ttyS2.
    std::sort(presents.begin(), presents.end(),
              [](const PortPresent &a, const PortPresent &b) { return a.chemin < b.chemin; });
    return presents;
}
