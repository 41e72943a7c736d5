/*
 * Formats a sampling record and its spectrum as tables, each as a list of lines and as whole text
 * joined by TexteTableau. Sample rows derive their time from the index and analyse.fe, mask each
 * reading to the chosen resolution and take the voltage from analyse.tensions at the same index;
 * spectrum rows take each bin's frequency from the spectrum itself.
 */
#include "core/fichiers/tableau_echantillonnage.h"

#include "core/fichiers/nom_fichier.h"
#include "core/mesure/conversions.h"

namespace {

// Samples come a millisecond apart at least: 10 µs tells each one's time.
constexpr int DecimalesTemps = 5;
constexpr int DecimalesTension = 3;
// A bin is a quarter of a hertz wide at least; amplitudes go down to the
// tenth of a millivolt of an 8-bit converter's noise floor.
constexpr int DecimalesFrequence = 3;
constexpr int DecimalesAmplitude = 5;

} // namespace

QStringList LignesEchantillons(const AnalyseEchantillons &analyse, const FormatTableau &format)
{
    const std::vector<int> &lectures = analyse.lectures;
    QStringList lignes;
    lignes.reserve(static_cast<qsizetype>(lectures.size()) + 2);
    lignes << LigneTableau({QStringLiteral("t"), QStringLiteral("N"), QStringLiteral("U")}, format)
           << LigneTableau({QStringLiteral("s"), QString(), QStringLiteral("V")}, format);
    // tensions is read at the same index as lectures, so it must be at least as long. Time is i /
    // fe: at fe = 1000, sample 3 is written 0.00300.
    for (std::size_t i = 0; i < lectures.size(); ++i)
        lignes << LigneTableau({NombreTableau(static_cast<double>(i) / analyse.fe, DecimalesTemps, format),
                                QString::number(lectures[i] & MasqueResolution(analyse.nbBits)),
                                NombreTableau(analyse.tensions[i], DecimalesTension, format)},
                               format);
    return lignes;
}

QString TexteEchantillons(const AnalyseEchantillons &analyse, const FormatTableau &format)
{
    return TexteTableau(LignesEchantillons(analyse, format), format);
}

QStringList LignesSpectre(const Spectre &spectre, const FormatTableau &format)
{
    QStringList lignes;
    lignes.reserve(static_cast<qsizetype>(spectre.amplitudes.size()) + 2);
    lignes << LigneTableau({QStringLiteral("f"), QStringLiteral("A")}, format)
           << LigneTableau({QStringLiteral("Hz"), QStringLiteral("V")}, format);
    // One row per amplitude, its frequency from Spectre::Frequence(k).
    for (std::size_t k = 0; k < spectre.amplitudes.size(); ++k)
        lignes << LigneTableau({NombreTableau(spectre.Frequence(k), DecimalesFrequence, format),
                                NombreTableau(spectre.amplitudes[k], DecimalesAmplitude, format)},
                               format);
    return lignes;
}

QString TexteSpectre(const Spectre &spectre, const FormatTableau &format)
{
    return TexteTableau(LignesSpectre(spectre, format), format);
}

QString NomFichierEchantillons(const QDateTime &debut, const QString &extension)
{
    return NomFichierDate(QStringLiteral("echantillons"), debut, extension);
}

QString NomFichierSpectre(const QDateTime &debut)
{
    // Spectra always get a .csv name, unlike samples whose extension the caller gives.
    return NomFichierDate(QStringLiteral("spectre"), debut, QStringLiteral("csv"));
}
