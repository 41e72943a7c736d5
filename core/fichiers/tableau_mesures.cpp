/*
 * Formats a run's measurements as a table, as lines or as text with the format's line end after
 * each. Each sample gives one row: its time t to four decimals, its raw value as a whole number,
 * and the input voltage VoltsEntree computes from that value to three decimals.
 */
#include "core/fichiers/tableau_mesures.h"

#include "core/fichiers/nom_fichier.h"
#include "core/mesure/conversions.h"

namespace {

// A tenth of a millisecond: points at "1 s" come a millisecond apart at
// least, so no two rows share a time.
constexpr int DecimalesTemps = 4;
constexpr int DecimalesTension = 3;

} // namespace

QStringList LignesMesures(const MesuresAcquis &mesures, const FormatTableau &format)
{
    QStringList lignes;
    // Room for the names and units lines plus one row per sample.
    lignes.reserve(static_cast<qsizetype>(mesures.Echantillons().size()) + 2);
    lignes << LigneTableau({QStringLiteral("t"), QStringLiteral("N"), QStringLiteral("U")}, format)
           << LigneTableau({QStringLiteral("s"), QString(), QStringLiteral("V")}, format);
    for (const Echantillon &echantillon : mesures.Echantillons()) {
        const double tension = VoltsEntree(echantillon.valeur);
        lignes << LigneTableau({NombreTableau(echantillon.t, DecimalesTemps, format),
                                QString::number(echantillon.valeur),
                                NombreTableau(tension, DecimalesTension, format)},
                               format);
    }
    return lignes;
}

QString TexteMesures(const MesuresAcquis &mesures, const FormatTableau &format)
{
    return TexteTableau(LignesMesures(mesures, format), format);
}

QString NomFichierMesures(const QDateTime &debut)
{
    // Measurements always get a .csv name.
    return NomFichierDate(QStringLiteral("mesures"), debut, QStringLiteral("csv"));
}
