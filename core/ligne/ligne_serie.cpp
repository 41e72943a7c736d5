/*
 * Reads settings text such as "9600,N,8,1" into the line's settings, and gives the time one frame
 * takes on that line.
 */
#include "core/ligne/ligne_serie.h"

#include <QStringList>

bool ReglagesLigne::Lire(const QString &texte)
{
    const QStringList champs = texte.split(u',');
    // Exactly four fields: "9600,N,8" or a fifth field fails.
    if (champs.size() != 4)
        return false;
    bool ok = false;
    const qint32 lu = champs[0].trimmed().toInt(&ok);
    if (!ok || lu <= 0)
        return false;
    const QString texteParite = champs[1].trimmed().toUpper();
    Parite luParite = Parite::Aucune;
    // The parity letter is taken in either case: "e" reads as even.
    if (texteParite == u"E")
        luParite = Parite::Paire;
    else if (texteParite == u"O")
        luParite = Parite::Impaire;
    else if (texteParite == u"M")
        luParite = Parite::Marque;
    else if (texteParite == u"S")
        luParite = Parite::Espace;
    else if (texteParite != u"N")
        return false;
    const int bits = champs[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;
    const QString stop = champs[3].trimmed();
    BitsStop luStop = BitsStop::Un;
    if (stop == u"1.5")
        luStop = BitsStop::UnEtDemi;
    else if (stop == u"2")
        luStop = BitsStop::Deux;
    else if (stop != u"1")
        return false;
    // Fields change only once all four parsed, so a failed read leaves the previous settings
    // whole.
    debit = lu;
    parite = luParite;
    bitsDonnees = bits;
    bitsStop = luStop;
    return true;
}

HorlogeLigne::Duree ReglagesLigne::DureeOctet() const
{
    // Anything but one or two stop bits is the one-and-a-half case.
    const double stop = bitsStop == BitsStop::Un ? 1 : bitsStop == BitsStop::Deux ? 2 : 1.5;
    return HorlogeLigne::DureeOctet(debit, bitsDonnees, parite != Parite::Aucune, stop);
}
