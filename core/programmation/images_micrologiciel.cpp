/*
 * Names the firmware image for each target board and finds where it lies on disk.
 * EmplacementsImage lists candidate paths under the program's folder, and TrouverImage returns the
 * first of them that exists.
 */
#include "core/programmation/images_micrologiciel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString NomImage(CarteCible carte)
{
    return carte == CarteCible::Uno16MHz ? QStringLiteral("boitier-16mhz.hex")
                                         : QStringLiteral("boitier-11_0592mhz.hex");
}

QStringList EmplacementsImage(const QString &dossierProgramme, CarteCible carte)
{
    const QDir ici(dossierProgramme);
    const QString nom = NomImage(carte);
    QStringList chemins;
    // cleanPath resolves the ".." parts: a program in /usr/bin gets
    // /usr/share/mivor/micrologiciel/boitier-16mhz.hex as its first candidate.
    for (const char *dossier : {"../share/mivor/micrologiciel", "micrologiciel", "firmware", "../firmware", "../../firmware"})
        chemins.append(QDir::cleanPath(ici.filePath(QLatin1String(dossier) + u'/' + nom)));
    return chemins;
}

QString TrouverImage(CarteCible carte)
{
    const QStringList chemins = EmplacementsImage(QCoreApplication::applicationDirPath(), carte);
    for (const QString &chemin : chemins) {
        if (QFileInfo(chemin).isFile())
            return chemin;
    }
    return {};
}
