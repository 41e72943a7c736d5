// mivor-flasher [port]: writes the box's firmware (16 MHz image) onto an
// Uno-class board through its bootloader, /dev/ttyACM0 by default.
// MIVOR_MICROLOGICIEL_HEX names another image.

#include "core/programmation/image_hex.h"
#include "core/programmation/images_micrologiciel.h"
#include "core/programmation/programmateur.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Used when no argument is given.
const QString PortParDefaut = QStringLiteral("/dev/ttyACM0");

// Returns 1 after printing, so main can end with return Echec(...).
int Echec(const QString &message)
{
    std::fprintf(stderr, "%s : %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
    return 1;
}

// stat follows symbolic links, so a link to a serial device passes. A missing path, a regular file
// or a directory fails.
bool EstPeripheriqueCaractere(const QString &chemin)
{
    struct stat etat{};
    return ::stat(QFile::encodeName(chemin).constData(), &etat) == 0 && S_ISCHR(etat.st_mode);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Only the port may be given; two or more arguments end with status 1.
    if (arguments.size() > 1)
        return Echec(QStringLiteral("un seul argument, le port de la carte (par exemple /dev/ttyACM0)."));
    // value(0, default) yields /dev/ttyACM0 when the list is empty.
    const QString port = arguments.value(0, PortParDefaut);
    // Existence is checked separately from the file's kind, so that a missing board gets the hint
    // to plug it in or name its port.
    if (!QFileInfo::exists(port))
        return Echec(QStringLiteral("le port %1 n'existe pas. Branchez la carte par son câble USB, ou donnez son "
                                    "port : %2 /dev/ttyUSB0")
                         .arg(port, QCoreApplication::applicationName()));
    if (!EstPeripheriqueCaractere(port))
        return Echec(QStringLiteral("%1 n'est pas un port série.").arg(port));

    // A set, non-empty MIVOR_MICROLOGICIEL_HEX takes precedence over the installed 16 MHz image.
    QString cheminImage = qEnvironmentVariable("MIVOR_MICROLOGICIEL_HEX");
    if (cheminImage.isEmpty())
        cheminImage = TrouverImage(CarteCible::Uno16MHz);
    if (cheminImage.isEmpty())
        return Echec(QStringLiteral("l'image %1 est introuvable.").arg(NomImage(CarteCible::Uno16MHz)));
    const ImageHex image = LireFichierHex(cheminImage);
    if (!image.Valide())
        return Echec(image.erreur);

    std::printf("%s\n", qPrintable(QStringLiteral("Écriture de %1 sur la carte de %2…").arg(cheminImage, port)));
    // Flushed so that the message shows before programming starts, even when stdout is not a
    // terminal.
    std::fflush(stdout);
    Programmateur::Reglages reglages;
    reglages.peripherique = port;
    reglages.nomPort = port;
    Programmateur programmateur(reglages);
    const ResultatProgrammation resultat = programmateur.Programmer(image.octets);
    // On failure the programmer's message goes to stderr; on success it goes to stdout.
    if (!resultat.Reussie())
        return Echec(resultat.message);
    std::printf("%s\n", qPrintable(resultat.message));
    return 0;
}
