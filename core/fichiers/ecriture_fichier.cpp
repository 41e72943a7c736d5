/*
 * The same all-or-nothing write through QSaveFile, but raison is a short French phrase: a failed
 * open is explained from the path (a folder's name, a missing parent folder, otherwise refused),
 * and a failed write or commit gets one fixed phrase.
 */
#include "core/fichiers/ecriture_fichier.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Why a file cannot be opened for writing, in a few words.
QString RaisonOuverture(const QString &chemin)
{
    const QFileInfo cible(chemin);
    if (cible.isDir())
        return QStringLiteral("ce nom est celui d'un dossier");
    if (!cible.dir().exists())
        return QStringLiteral("le dossier n'existe pas");
    return QStringLiteral("écriture refusée");
}

} // namespace

bool EcrireFichier(const QString &chemin, const QByteArray &contenu, QString &raison)
{
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly)) {
        raison = RaisonOuverture(chemin);
        return false;
    }
    if (fichier.write(contenu) != contenu.size() || !fichier.commit()) {
        raison = QStringLiteral("écriture interrompue");
        return false;
    }
    return true;
}
