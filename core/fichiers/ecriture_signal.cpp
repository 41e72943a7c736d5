/*
 * Builds the generator's table as lines, names and units first, then per value its 1-based index,
 * the value and VoltsSortie's voltage to three decimals, joined with the format's line end as
 * UTF-8.
 */
#include "core/fichiers/ecriture_signal.h"

#include "core/mesure/conversions.h"

QByteArray TexteSignal(const ValeursSignal &valeurs, const FormatTableau &format)
{
    QStringList lignes{LigneTableau({QStringLiteral("i"), QStringLiteral("N"), QStringLiteral("U")}, format),
                       LigneTableau({QString(), QString(), QStringLiteral("V")}, format)};
    for (std::size_t i = 0; i < valeurs.size(); ++i) {
        const int valeur = valeurs[i];
        lignes << LigneTableau(
            {QString::number(i + 1), QString::number(valeur), NombreTableau(VoltsSortie(valeur), 3, format)}, format);
    }
    return TexteTableau(lignes, format).toUtf8();
}
