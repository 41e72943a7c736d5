/*
 * Turns a waveform's values into UTF-8 table text: a names line, a units line, then for each value
 * its 1-based index, the value itself and the value scaled by 10/255, each line ending in '\n'.
 */
#include "core/ecriture_signal.h"

namespace {

QByteArray Ligne(const QStringList &champs, const FormatTableau &format)
{
    return LigneTableau(champs, format).toUtf8() + '\n';
}

} // namespace

QByteArray TexteSignal(const ValeursSignal &valeurs, const FormatTableau &format)
{
    QByteArray texte = Ligne({QStringLiteral("i"), QStringLiteral("N"), QStringLiteral("U")}, format);
    texte += Ligne({QString(), QString(), QStringLiteral("V")}, format);
    for (std::size_t i = 0; i < valeurs.size(); ++i) {
        const int valeur = valeurs[i];
        // The scaled column has three decimals: 255 gives 10.000 and 128 gives 5.020.
        texte += Ligne({QString::number(i + 1), QString::number(valeur), NombreTableau(valeur * 10.0 / 255, 3, format)},
                       format);
    }
    return texte;
}
