/*
 * Turns cursor positions on an acquisition record into sample indices and readout text. Clicks and
 * key steps become indices clamped to the record, and TexteLectureCurseurs keeps only the cursors
 * that fall on a sample. It formats them through TexteLecture and TexteEcarts, which share the
 * three-decimal helper.
 */
#include "core/mesure/lecture_curseurs.h"

#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Three decimals, the locale's separator, no group separator and no "-0,000".
QString Milliemes(double x, const QLocale &locale)
{
    QLocale sansGroupes = locale;
    sansGroupes.setNumberOptions(QLocale::OmitGroupSeparator);
    // Adding 0.0 turns a rounded -0.0 into +0.0, so -0.0004 prints as 0,000 rather than -0,000.
    const double arrondi = std::round(x * 1000) / 1000 + 0.0;
    return sansGroupes.toString(arrondi, 'f', 3);
}

QString Binaire(int valeur)
{
    // Base 2 drops leading zeros; padding to eight places writes 5 as 00000101.
    return QString::number(valeur, 2).rightJustified(8, u'0');
}

// French keeps the singular for 0 and 1.
QString MotQuanta(int quanta)
{
    return std::abs(quanta) <= 1 ? QStringLiteral("quantum") : QStringLiteral("quanta");
}

} // namespace

std::optional<int> EchantillonLePlusProche(double x, double premierX, int nombre)
{
    if (nombre <= 0)
        return std::nullopt;
    // Sample n sits at premierX + n, so the offset rounded to the nearest integer is the index:
    // premierX + 3.6 gives 4. A click beyond either end lands on the first or last sample.
    const long rang = std::lround(x - premierX);
    return static_cast<int>(std::clamp<long>(rang, 0, nombre - 1));
}

std::optional<int> CurseurDeplace(std::optional<int> position, int pas, int nombre)
{
    if (nombre <= 0)
        return std::nullopt;
    if (!position)
        return pas < 0 ? nombre - 1 : 0;
    // A placed cursor stops at either end rather than wrapping: at index 2, a step of -5 gives 0.
    return std::clamp(*position + pas, 0, nombre - 1);
}

int Quanta(int ecartN, int nbBits)
{
    // Integer division truncates toward zero, so a negative difference gives a negative count and
    // a partial step counts as none.
    return ecartN / PasResolution(nbBits);
}

QString TexteLecture(const Echantillon &echantillon, const QLocale &locale)
{
    return QStringLiteral("t = %1 s  N = %2 (%3)  U = %4 V")
        .arg(Milliemes(echantillon.t, locale), QString::number(echantillon.valeur), Binaire(echantillon.valeur),
             Milliemes(VoltsEntree(echantillon.valeur), locale));
}

QString TexteEcarts(const Echantillon &a, const Echantillon &b, int nbBits, const QLocale &locale)
{
    const int ecartN = b.valeur - a.valeur;
    const int quanta = Quanta(ecartN, nbBits);
    return QStringLiteral("Δt = %1 s  ΔN = %2 (%3 %4 à %5%6)  ΔU = %7 V")
        .arg(Milliemes(b.t - a.t, locale), QString::number(ecartN), QString::number(quanta), MotQuanta(quanta),
             QString::number(nbBits), LibelleBits(nbBits), Milliemes(VoltsEntree(ecartN), locale));
}

QString TexteLectureCurseurs(const MesuresAcquis &mesures, const Curseurs &curseurs, const QLocale &locale)
{
    const auto &echantillons = mesures.Echantillons();
    // An index outside 0..size−1 counts as not placed, so the vector is never indexed beyond the
    // current record.
    const auto valide = [&](const std::optional<int> &c) {
        return c && *c >= 0 && *c < static_cast<int>(echantillons.size());
    };
    const bool a = valide(curseurs.a);
    const bool b = valide(curseurs.b);
    if (!a && !b)
        return {};
    // With only B placed, the first line reads B; when both are placed the differences are always
    // B minus A.
    const Echantillon &premier = echantillons[static_cast<std::size_t>(a ? *curseurs.a : *curseurs.b)];
    QString texte = TexteLecture(premier, locale);
    if (a && b)
        texte += u'\n'
                 + TexteEcarts(premier, echantillons[static_cast<std::size_t>(*curseurs.b)],
                               mesures.Reglages().nbBits, locale);
    return texte;
}
