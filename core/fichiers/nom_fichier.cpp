/*
 * Builds the names save dialogs offer: one stamped with a run's start time, and one made free by
 * numbering. NomLibre asks pris about each candidate in turn and returns only once pris answers
 * false.
 */
#include "core/fichiers/nom_fichier.h"

QString NomFichierDate(const QString &prefixe, const QDateTime &debut, const QString &extension)
{
    // Quoted parts are literal: the dash after the prefix, the h and m between units and the dot
    // before the extension.
    return prefixe + debut.toString(QStringLiteral("'-'yyyy-MM-dd-HH'h'mm'm'ss'.'")) + extension;
}

QString NomLibre(const QString &nom, const std::function<bool(const QString &)> &pris)
{
    if (!pris(nom))
        return nom;
    // A leading dot starts a name, not an extension.
    const qsizetype point = nom.lastIndexOf(u'.');
    // "mesures.csv" gives "mesures (2).csv", "a.b.csv" splits at its last dot, and ".profil" has
    // its dot at 0 and gives ".profil (2)".
    const QString base = point > 0 ? nom.left(point) : nom;
    const QString extension = point > 0 ? nom.mid(point) : QString();
    for (int numero = 2;; ++numero) {
        const QString candidat = base + QStringLiteral(" (") + QString::number(numero) + u')' + extension;
        if (!pris(candidat))
            return candidat;
    }
}
