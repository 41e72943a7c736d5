/*
 * Keeps the device path chosen for each numbered port in an INI file in the user's config folder,
 * under key ports/comN. Both reading and writing go through PeutEtrePeripherique.
 */
#include "core/choix_enregistres.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString Cle(int numero)
{
    return QStringLiteral("ports/com%1").arg(numero);
}

} // namespace

QString FichierReglages()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/mivor/mivor.conf");
}

bool PeutEtrePeripherique(const QString &chemin)
{
    if (chemin.trimmed().isEmpty())
        return false;
    const QFileInfo info(chemin);
    // A path that does not exist yet also passes.
    return !info.isFile() && !info.isDir();
}

QString ChoixEnregistre(int numero)
{
    // Lines that do not parse are skipped; what did parse is checked below.
    const QSettings reglages(FichierReglages(), QSettings::IniFormat);
    const QVariant valeur = reglages.value(Cle(numero));
    // A value that is not one string, such as one the INI form reads as a list, counts as no
    // choice.
    if (valeur.typeId() != QMetaType::QString)
        return {};
    const QString chemin = valeur.toString().trimmed();
    return PeutEtrePeripherique(chemin) ? chemin : QString();
}

bool EnregistrerChoix(int numero, const QString &chemin)
{
    QSettings reglages(FichierReglages(), QSettings::IniFormat);
    // A blank or unusable path removes the key, so a later read returns empty.
    if (PeutEtrePeripherique(chemin))
        reglages.setValue(Cle(numero), chemin.trimmed());
    else
        reglages.remove(Cle(numero));
    // Writes now, so the status reports a failed write to the caller.
    reglages.sync();
    return reglages.status() == QSettings::NoError;
}
