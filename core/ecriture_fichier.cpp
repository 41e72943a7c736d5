/*
 * Writes through a QSaveFile, so the target changes only when commit succeeds; any failure returns
 * false with Qt's own error text in raison.
 */
#include "core/ecriture_fichier.h"

#include <QSaveFile>

bool EcrireFichier(const QString &chemin, const QByteArray &contenu, QString &raison)
{
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly)) {
        raison = fichier.errorString();
        return false;
    }
    if (fichier.write(contenu) != contenu.size() || !fichier.commit()) {
        raison = fichier.errorString();
        return false;
    }
    return true;
}
