/*
 * Keeps each Com port's device in a settings file, one key per port number, and filters what is
 * read or written through the same path rules. A bare name becomes a /dev path outside Windows,
 * and anything that exists as a regular file or folder is refused, both when saving and when
 * loading.
 */
#include "core/ligne/choix_enregistres.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Com2, for example, is kept under the key ports/com2.
QString Cle(int numero)
{
    return QStringLiteral("ports/com%1").arg(numero);
}

} // namespace

QString FichierReglages()
{
#ifdef Q_OS_WIN
    // Where Windows programs keep a user's settings: %APPDATA%, which follows
    // a roaming profile from one classroom computer to the next.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("mivor"), QStringLiteral("mivor"))
        .fileName();
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/mivor/mivor.conf");
#endif
}

bool PeutEtrePeripherique(const QString &chemin)
{
    if (chemin.trimmed().isEmpty())
        return false;
    const QFileInfo info(chemin);
    // A path that exists as neither file nor folder counts, including one that does not exist at
    // all.
    return !info.isFile() && !info.isDir();
}

QString CheminPeripherique(const QString &texte)
{
    const QString chemin = texte.trimmed();
#ifdef Q_OS_WIN
    return chemin;
#else
    // Outside Windows, "ttyUSB0" becomes "/dev/ttyUSB0", while "/dev/ttyACM0" or "./x" stays as it
    // is.
    if (chemin.isEmpty() || chemin.contains(u'/'))
        return chemin;
    return QStringLiteral("/dev/") + chemin;
#endif
}

QString ChoixEnregistre(int numero)
{
    // Lines that do not parse are skipped; what did parse is checked below.
    const QSettings reglages(FichierReglages(), QSettings::IniFormat);
    const QVariant valeur = reglages.value(Cle(numero));
    // No value, or a value that is not a single string, gives no choice.
    if (valeur.typeId() != QMetaType::QString)
        return {};
    const QString chemin = CheminPeripherique(valeur.toString());
    return PeutEtrePeripherique(chemin) ? chemin : QString();
}

bool EnregistrerChoix(int numero, const QString &chemin)
{
    QSettings reglages(FichierReglages(), QSettings::IniFormat);
    const QString peripherique = CheminPeripherique(chemin);
    // A refused path removes the key rather than leaving an older choice in place.
    if (PeutEtrePeripherique(peripherique))
        reglages.setValue(Cle(numero), peripherique);
    else
        reglages.remove(Cle(numero));
    reglages.sync();
    // Sync writes at once, so the status shows whether the file could be written.
    return reglages.status() == QSettings::NoError;
}
