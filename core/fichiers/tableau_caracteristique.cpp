/*
 * Formats a DAC sweep as a table, once as lines and once as text where TexteTableau ends each line
 * with the format's line end. Each point gives a row of its code as a whole number, the voltage
 * TensionDeValeur computes from that code to two decimals, and the mean reading and mean output
 * code to four, all numbers with the format's decimal mark.
 */
#include "core/fichiers/tableau_caracteristique.h"

#include "core/fichiers/nom_fichier.h"
#include "core/mesure/conversions.h"

namespace {

// The DAC's output is known to the hundredth; a mean of 16 readings needs 4
// decimals to be written exactly.
constexpr int DecimalesTension = 2;
constexpr int DecimalesMoyenne = 4;

} // namespace

QStringList LignesCaracteristique(const std::vector<PointCaracteristique> &points, const FormatTableau &format)
{
    QStringList lignes;
    // Room for the names and units lines plus one row per point.
    lignes.reserve(static_cast<qsizetype>(points.size()) + 2);
    lignes << LigneTableau({QStringLiteral("code"), QStringLiteral("Ue"), QStringLiteral("N"), QStringLiteral("Nn")},
                           format)
           << LigneTableau({QString(), QStringLiteral("V"), QString(), QString()}, format);
    // Point order is kept as given; nothing is sorted or merged.
    for (const PointCaracteristique &point : points)
        lignes << LigneTableau({QString::number(point.code),
                                NombreTableau(TensionDeValeur(point.code), DecimalesTension, format),
                                NombreTableau(point.lecture, DecimalesMoyenne, format),
                                NombreTableau(point.sortie, DecimalesMoyenne, format)},
                               format);
    return lignes;
}

QString TexteCaracteristique(const std::vector<PointCaracteristique> &points, const FormatTableau &format)
{
    return TexteTableau(LignesCaracteristique(points, format), format);
}

QString NomFichierCaracteristique(const QDateTime &debut, const QString &extension)
{
    return NomFichierDate(QStringLiteral("caracteristique"), debut, extension);
}
