/*
 * Works out a DAC-to-ADC sweep's figures and turns them into box texts. CodesBalayes gives the
 * codes to send. Figures first checks through BoucleReliee that the readings follow the codes. It
 * then fits the end-point line to get the offset, the gain error and the INL. Next it counts,
 * through CodeLu, how many points fall on each ADC code, which gives the DNL and the missing
 * codes. The Texte functions format the result through Deux.
 */
#include "core/caracteristique.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double PleineEchelleEntree = 5.0;
constexpr int CodesManquantsMontres = 5;
// Each code swept at n bits ideally reads its own n-bit code, once.
constexpr double CodesParLectureIdeal = 1;

// The gap between swept codes, in 8-bit LSB: 8 bits gives 1, 6 bits gives 4, 1 bit gives 128.
int Pas(int nbBits)
{
    return 1 << (8 - nbBits);
}

// Pearson correlation of codes against readings.
double Correlation(const std::vector<PointCaracteristique> &points)
{
    const double n = static_cast<double>(points.size());
    double sx = 0, sy = 0;
    for (const PointCaracteristique &p : points) {
        sx += p.code;
        sy += p.lecture;
    }
    const double mx = sx / n, my = sy / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (const PointCaracteristique &p : points) {
        sxy += (p.code - mx) * (p.lecture - my);
        sxx += (p.code - mx) * (p.code - mx);
        syy += (p.lecture - my) * (p.lecture - my);
    }
    // When the codes or the readings are all the same, this returns 0, so BoucleReliee fails
    // instead of dividing by zero.
    if (sxx == 0 || syy == 0)
        return 0;
    return sxy / std::sqrt(sxx * syy);
}

// A figure that rounds to zero shows no sign.
QString Deux(double x, const QLocale &locale)
{
    // At 2 decimals a value such as -0.004 would show as "-0,00"; setting it to zero gives "0,00".
    if (std::fabs(x) < 0.005)
        x = 0;
    return locale.toString(x, 'f', 2);
}

} // namespace

std::vector<int> CodesBalayes(int nbBits)
{
    std::vector<int> codes;
    // At 6 bits the step is 4: codes 0, 4, …, 252, which makes 64 codes. 256 is never sent.
    for (int code = 0; code < 256; code += Pas(nbBits))
        codes.push_back(code);
    return codes;
}

bool BoucleReliee(const std::vector<PointCaracteristique> &points)
{
    return points.size() >= 2 && Correlation(points) >= CorrelationBoucleMin;
}

int CodeLu(double lecture, int nbBits)
{
    const int pas = Pas(nbBits);
    // A reading of 13.7 at 6 bits gives 13.7 / 4 = 3.425, which rounds to 3, so code 12.
    return static_cast<int>(std::lround(lecture / pas)) * pas;
}

std::optional<FiguresCaracteristique> Figures(const std::vector<PointCaracteristique> &points, int nbBits)
{
    if (!BoucleReliee(points))
        return std::nullopt;
    const PointCaracteristique &premier = points.front();
    const PointCaracteristique &dernier = points.back();
    // End-point slope, from the first and last points only.
    const double pente = (dernier.lecture - premier.lecture) / (dernier.code - premier.code);
    const auto droite = [&](int code) { return premier.lecture + pente * (code - premier.code); };

    FiguresCaracteristique figures;
    // 5 V over 2^n codes: at 8 bits 5 / 256 ≈ 0.020 V.
    figures.quantumVolts = PleineEchelleEntree / (1 << nbBits);
    figures.quantumLsb = Pas(nbBits);
    figures.decalageLsb = droite(0);
    // A slope of 0.97 gives -3 %.
    figures.erreurGainPourcent = (pente - 1) * 100;
    for (const PointCaracteristique &p : points)
        figures.nliMaxLsb = std::max(figures.nliMaxLsb, std::fabs(p.lecture - droite(p.code)));

    std::map<int, int> codesParLecture;
    for (const PointCaracteristique &p : points)
        ++codesParLecture[CodeLu(p.lecture, nbBits)];
    // The lower and higher of the end codes, so a falling sweep works too. The loop starts one
    // step above bas and stops below haut, so both ends are skipped.
    const int bas = std::min(CodeLu(premier.lecture, nbBits), CodeLu(dernier.lecture, nbBits));
    const int haut = std::max(CodeLu(premier.lecture, nbBits), CodeLu(dernier.lecture, nbBits));
    for (int code = bas + Pas(nbBits); code < haut; code += Pas(nbBits)) {
        const auto trouve = codesParLecture.find(code);
        const int nombre = trouve == codesParLecture.end() ? 0 : trouve->second;
        // A code read by two points gives a DNL of 1; a code read by none gives 1 as well and is
        // listed as missing.
        figures.nldMaxLsb = std::max(figures.nldMaxLsb, std::fabs(nombre / CodesParLectureIdeal - 1));
        if (nombre == 0)
            figures.codesManquants.push_back(code);
    }
    return figures;
}

QString TexteQuantum(const FiguresCaracteristique &figures, const QLocale &locale)
{
    return locale.toString(figures.quantumVolts, 'f', 3) + QStringLiteral(" V (")
           + Deux(figures.quantumLsb, locale) + QStringLiteral(" LSB)");
}

QString TexteLsb(double lsb, const QLocale &locale)
{
    return Deux(lsb, locale) + QStringLiteral(" LSB");
}

QString TextePourcent(double pourcent, const QLocale &locale)
{
    return Deux(pourcent, locale) + QStringLiteral(" %");
}

QString TexteCodesManquants(const std::vector<int> &codes, const QLocale &locale)
{
    // The count comes first; with no missing codes the text is just "0".
    QString texte = locale.toString(static_cast<int>(codes.size()));
    if (codes.empty())
        return texte;
    QStringList premiers;
    const auto montres = std::min<std::size_t>(codes.size(), CodesManquantsMontres);
    for (std::size_t i = 0; i < montres; ++i)
        premiers << locale.toString(codes[i]);
    texte += QStringLiteral(" : ") + premiers.join(QStringLiteral(", "));
    // With 7 missing codes the text reads "7 : a, b, c, d, e…".
    if (codes.size() > montres)
        texte += QStringLiteral("…");
    return texte;
}
