/*
 * Turns a sweep, one point per DAC code in order, into a datasheet's figures and their box texts.
 * MoyenneCode gathers a code's readings into a point whose output codes stay sorted. Transition
 * places where half the readings reach output code k. Figures checks by correlation that readings
 * follow codes, takes the offset from the first transition, and takes gain, DNL, INL and missing
 * codes from the line through the first and last transitions.
 */
#include "core/mesure/caracteristique.h"

#include "core/mesure/conversions.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int CodesManquantsMontres = 5;
const QString SansFigure = QStringLiteral("–");

// Pearson's coefficient of code against mean reading; 0 when either is constant, so a flat record
// fails BoucleReliee instead of dividing by zero.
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
    if (sxx == 0 || syy == 0)
        return 0;
    return sxy / std::sqrt(sxx * syy);
}

QString Deux(double x, const QLocale &locale)
{
    return locale.toString(AuCentieme(x), 'f', 2);
}

// As datasheets write extremes: "+" before a figure above zero too.
QString DeuxSigne(double x, const QLocale &locale)
{
    return (AuCentieme(x) > 0 ? locale.positiveSign() : QString()) + Deux(x, locale);
}

// The highest output that half of a code's readings or more reach: of n
// readings in increasing order, the (n/2 + 1)-th, counting from 1. A point
// known only by its means: its mean output rounded half up.
int SortieMediane(const PointCaracteristique &point)
{
    if (point.sortiesLues.empty())
        return static_cast<int>(std::floor(point.sortie + 0.5));
    // The readings are kept sorted, so index n/2 is the (n/2 + 1)-th: of 3, 3, 4, 4 it picks 4.
    return point.sortiesLues[point.sortiesLues.size() / 2];
}

ExtremesLsb Extremes(const std::vector<EcartCode> &ecarts)
{
    // Needs a non-empty list: the nld and nli that AjouterNonLinearites builds hold at least one
    // and two entries.
    const auto [min, max] = std::minmax_element(ecarts.begin(), ecarts.end(),
                                                [](const EcartCode &a, const EcartCode &b) { return a.lsb < b.lsb; });
    return {min->lsb, max->lsb};
}

// The transitions inside the sweep, T(k) in DAC codes for each output code k
// from the first to the last inside: those between them are inside too, as
// the output goes below the first and reaches the last.
struct Transitions {
    int premier = 0;
    // t[i] is T(premier + i); De must be asked only for codes from premier to Dernier().
    std::vector<double> t;

    double De(int k) const { return t[static_cast<std::size_t>(k - premier)]; }
    int Dernier() const { return premier + static_cast<int>(t.size()) - 1; }
};

Transitions TransitionsDansLeBalayage(const std::vector<PointCaracteristique> &points, int nbBits)
{
    Transitions transitions;
    // Output code 0 is where the output starts, so it has no transition; k runs from 1 to 2^nbBits
    // − 1.
    for (int k = 1; k < CodesResolution(nbBits); ++k) {
        const auto t = Transition(points, k);
        if (!t)
            continue;
        if (transitions.t.empty())
            transitions.premier = k;
        transitions.t.push_back(*t);
    }
    return transitions;
}

void AjouterNonLinearites(const Transitions &tr, int pas, FiguresCaracteristique &figures)
{
    const int premier = tr.premier, dernier = tr.Dernier();
    // The end-point line's slope, in DAC codes per output code.
    const double pente = (tr.De(dernier) - tr.De(premier)) / (dernier - premier);
    // At 4 bits (step 16), T(1) = 15.5 and T(15) = 225.5 span 210 codes for 14 steps: 14 × 16 /
    // 210 − 1 gives +6.67 %.
    figures.erreurGainPourcent = ((dernier - premier) * pas / (tr.De(dernier) - tr.De(premier)) - 1) * 100;
    for (int k = premier; k < dernier; ++k) {
        // Each code's width in LSB minus one: a width of 32 DAC codes at step 16 gives +1.00.
        figures.nld.push_back({k, (tr.De(k + 1) - tr.De(k)) / pas - 1});
        if (tr.De(k + 1) <= tr.De(k))
            figures.codesManquants.push_back(k * pas);
    }
    for (int k = premier; k <= dernier; ++k)
        figures.nli.push_back({k, (tr.De(k) - (tr.De(premier) + pente * (k - premier))) / pas});
    figures.nldLsb = Extremes(figures.nld);
    figures.nliLsb = Extremes(figures.nli);
}

} // namespace

double ExtremesLsb::PlusGrand() const
{
    return std::max(std::fabs(min), std::fabs(max));
}

// upper_bound keeps m_sorties sorted for SortieMediane and PartAuMoins, while m_somme keeps the
// 8-bit sum for the mean reading.
void MoyenneCode::Ajouter(int lecture)
{
    m_somme += lecture;
    const int sortie = CodeResolution(lecture, m_nbBits);
    m_sorties.insert(std::upper_bound(m_sorties.begin(), m_sorties.end(), sortie), sortie);
}

PointCaracteristique MoyenneCode::Point() const
{
    const double n = Nombre();
    const long sommeSorties = std::accumulate(m_sorties.begin(), m_sorties.end(), 0L);
    return {m_code, m_somme / n, sommeSorties / n, m_sorties};
}

double PartAuMoins(const PointCaracteristique &point, int k)
{
    if (point.sortiesLues.empty())
        return SortieMediane(point) >= k ? 1 : 0;
    // The first reading at k or more; readings 2, 3, 3, 4 with k = 3 give 3 of 4, 0.75.
    const auto dessous = std::lower_bound(point.sortiesLues.begin(), point.sortiesLues.end(), k);
    return static_cast<double>(point.sortiesLues.end() - dessous) / static_cast<double>(point.sortiesLues.size());
}

bool BoucleReliee(const std::vector<PointCaracteristique> &points)
{
    return points.size() >= 2 && Correlation(points) >= CorrelationBoucleMin;
}

double TransitionIdeale(int k, int pasCodes)
{
    return k * pasCodes - 0.5;
}

std::optional<double> Transition(const std::vector<PointCaracteristique> &points, int k)
{
    const PointCaracteristique *dernierDessous = nullptr;
    const PointCaracteristique *premierAuDessus = nullptr;
    for (const PointCaracteristique &p : points) {
        // dernierDessous keeps moving to the last point below k, premierAuDessus stays on the
        // first at or above it.
        if (SortieMediane(p) < k)
            dernierDessous = &p;
        else if (!premierAuDessus)
            premierAuDessus = &p;
    }
    if (!dernierDessous || !premierAuDessus)
        return std::nullopt;
    const double dessous = PartAuMoins(*dernierDessous, k), auDessus = PartAuMoins(*premierAuDessus, k);
    // dessous is below one half and auDessus at least one half, so the denominator is never zero.
    // Parts 0.25 at code 10 and 0.75 at code 11 give 10 + 0.25 / 0.5 = 10.5.
    return dernierDessous->code
           + (premierAuDessus->code - dernierDessous->code) * (0.5 - dessous) / (auDessus - dessous);
}

std::optional<FiguresCaracteristique> Figures(const std::vector<PointCaracteristique> &points, int nbBits)
{
    if (!BoucleReliee(points))
        return std::nullopt;
    const int pas = PasResolution(nbBits);
    FiguresCaracteristique figures;
    // One step of input codes on the 0..5 V ADC: at 4 bits, 16 × 5 / 255 = 0.314 V.
    figures.quantumVolts = TensionDeValeurEntree(pas);
    figures.pasCodes = pas;
    const Transitions transitions = TransitionsDansLeBalayage(points, nbBits);
    // With no transition inside the sweep, only the quantum and step are filled; the other figures
    // stay empty and show "–".
    if (transitions.t.empty())
        return figures;
    const int premier = transitions.premier;
    // A first transition at 17.5 where the ideal is 15.5, at step 16, gives −0.125 LSB.
    figures.decalageLsb = -(transitions.De(premier) - TransitionIdeale(premier, pas)) / pas;
    if (transitions.t.size() >= 2)
        AjouterNonLinearites(transitions, pas, figures);
    return figures;
}

double AuCentieme(double x)
{
    const double arrondi = std::round(x * 100) / 100;
    // A small negative rounds to −0; returning 0 keeps the minus sign off "0,00".
    return arrondi == 0 ? 0 : arrondi;
}

std::vector<EcartCode> BarresNld(const FiguresCaracteristique &figures)
{
    std::vector<EcartCode> barres;
    for (const EcartCode &nld : figures.nld)
        if (AuCentieme(nld.lsb) != 0)
            barres.push_back({nld.code, AuCentieme(nld.lsb)});
    return barres;
}

QString TexteQuantum(const FiguresCaracteristique &figures, const QLocale &locale)
{
    return locale.toString(figures.quantumVolts, 'f', 3) + QStringLiteral(" V (")
           + locale.toString(figures.pasCodes)
           + (figures.pasCodes == 1 ? QStringLiteral(" code)") : QStringLiteral(" codes)"));
}

QString TexteLsb(std::optional<double> lsb, const QLocale &locale)
{
    return lsb ? Deux(*lsb, locale) + QStringLiteral(" LSB") : SansFigure;
}

QString TexteExtremesLsb(std::optional<ExtremesLsb> extremes, const QLocale &locale)
{
    if (!extremes)
        return SansFigure;
    return DeuxSigne(extremes->min, locale) + QStringLiteral(" / ") + DeuxSigne(extremes->max, locale)
           + QStringLiteral(" LSB");
}

QString TextePourcent(std::optional<double> pourcent, const QLocale &locale)
{
    return pourcent ? Deux(*pourcent, locale) + QStringLiteral(" %") : SansFigure;
}

QString TexteCodesManquants(const std::vector<int> &codes, const QLocale &locale)
{
    QString texte = locale.toString(static_cast<int>(codes.size()));
    if (codes.empty())
        return texte;
    QStringList premiers;
    // Seven missing codes list the first five, then "…".
    const auto montres = std::min<std::size_t>(codes.size(), CodesManquantsMontres);
    for (std::size_t i = 0; i < montres; ++i)
        premiers << locale.toString(codes[i]);
    texte += QStringLiteral(" : ") + premiers.join(QStringLiteral(", "));
    if (codes.size() > montres)
        texte += QStringLiteral("…");
    return texte;
}
