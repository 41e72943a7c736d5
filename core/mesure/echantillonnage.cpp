#include "core/mesure/echantillonnage.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/FFT>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numeric>
#include <utility>

namespace {

constexpr double Pi = 3.14159265358979323846;

// A fit that has not settled after this many steps is refused.
constexpr int EtapesAjustementMax = 50;
constexpr double ConvergenceRelative = 1e-10;
// Two bins that differ by less than this, relative, read the same: rounding.
constexpr double EgaliteRelative = 1e-9;

double Moyenne(const std::vector<double> &valeurs)
{
    return std::accumulate(valeurs.begin(), valeurs.end(), 0.0) / static_cast<double>(valeurs.size());
}

// The periodic Hann window, whose bins fall on the record's harmonics.
double Hann(std::size_t i, std::size_t n)
{
    return 0.5 - 0.5 * std::cos(2 * Pi * static_cast<double>(i) / static_cast<double>(n));
}

// The Hann window's gain at a sine delta bins off a bin's centre, relative
// to its gain on the centre.
double GainHann(double delta)
{
    if (std::abs(delta) < 1e-12)
        return 1;
    const double sinc = std::sin(Pi * delta) / (Pi * delta);
    return sinc / (1 - delta * delta);
}

// Where the peak of bin k lies, in bins, from the larger of its neighbours:
// for a Hann window, the ratio r of that neighbour to the peak gives the
// offset (2r − 1) / (r + 1).
double DecalageHann(double gauche, double centre, double droite)
{
    if (droite >= gauche)
        return std::clamp((2 * droite - centre) / (centre + droite), 0.0, 0.5);
    return -std::clamp((2 * gauche - centre) / (centre + gauche), 0.0, 0.5);
}

struct AjustementLineaire {
    double cosinus, sinus, decalage;
};

// The three-parameter fit at a known frequency: linear least squares.
std::optional<AjustementLineaire> AjusterATrois(const std::vector<double> &echantillons, double fe, double frequence)
{
    const Eigen::Index n = static_cast<Eigen::Index>(echantillons.size());
    Eigen::MatrixXd modele(n, 3);
    const Eigen::Map<const Eigen::VectorXd> y(echantillons.data(), n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double angle = 2 * Pi * frequence * static_cast<double>(i) / fe;
        modele(i, 0) = std::cos(angle);
        modele(i, 1) = std::sin(angle);
        modele(i, 2) = 1;
    }
    const Eigen::Vector3d x = modele.colPivHouseholderQr().solve(y);
    if (!x.allFinite())
        return std::nullopt;
    return AjustementLineaire{x(0), x(1), x(2)};
}

} // namespace

double Spectre::Resolution() const
{
    return nombreEchantillons == 0 ? 0 : fe / static_cast<double>(nombreEchantillons);
}

double Spectre::Frequence(std::size_t rang) const
{
    return Resolution() * static_cast<double>(rang);
}

Spectre SpectreAmplitude(const std::vector<double> &echantillons, double fe)
{
    Spectre spectre;
    spectre.fe = fe;
    spectre.nombreEchantillons = echantillons.size();
    const std::size_t n = echantillons.size();
    if (n < 2)
        return spectre;

    // A constant record's mean is its level, exactly: summed, it would be
    // rounded, and the rounding would leak into bin 1 as a peak.
    const bool constant = std::adjacent_find(echantillons.begin(), echantillons.end(), std::not_equal_to<>())
                          == echantillons.end();
    const double moyenne = constant ? echantillons.front() : Moyenne(echantillons);
    std::vector<double> fenetre(n);
    double sommeFenetre = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double poids = Hann(i, n);
        fenetre[i] = poids * (echantillons[i] - moyenne);
        sommeFenetre += poids;
    }
    Eigen::FFT<double> fft;
    fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    std::vector<std::complex<double>> frequences;
    fft.fwd(frequences, fenetre);

    spectre.amplitudes.resize(n / 2 + 1);
    spectre.amplitudes[0] = moyenne;
    for (std::size_t k = 1; k <= n / 2; ++k) {
        // Half of a sine's amplitude lies in the negative frequencies, except
        // at fe/2, which is its own image.
        const double facteur = (2 * k == n) ? 1.0 : 2.0;
        spectre.amplitudes[k] = facteur * std::abs(frequences[k]) / sommeFenetre;
    }
    return spectre;
}

std::optional<Pic> PicPrincipal(const Spectre &spectre)
{
    const auto &a = spectre.amplitudes;
    if (a.size() < 3)
        return std::nullopt;
    const auto plusHaut = std::max_element(a.begin() + 1, a.end());
    if (*plusHaut <= 0)
        return std::nullopt;
    std::size_t k = static_cast<std::size_t>(plusHaut - a.begin());
    // A sine at fe/2 lands both its halves on the top bin and leaks as much
    // into the bin below: that bin's equal reading is not a peak of its own.
    const std::size_t demiFe = a.size() - 1;
    if (2 * demiFe == spectre.nombreEchantillons && k + 1 == demiFe && a[demiFe] >= a[k] * (1 - EgaliteRelative))
        k = demiFe;
    // Bin 0 holds the mean, not the window's leakage, and fe/2 has no
    // neighbour above it: there the peak stays on its bin.
    const bool auBord = k + 1 >= a.size();
    const double gauche = k == 1 ? 0.0 : a[k - 1];
    const double delta = auBord ? 0.0 : DecalageHann(gauche, a[k], a[k + 1]);
    return Pic{spectre.Frequence(k) + delta * spectre.Resolution(), a[k] / GainHann(delta)};
}

double Sinus::Valeur(double t) const
{
    return decalage + amplitude * std::cos(2 * Pi * frequence * t + phase);
}

// Gauss-Newton on the frequency from the three-parameter fit at the seed:
// each step solves for the cosine, sine and offset terms and a correction
// of the angular frequency together.
std::optional<Sinus> AjusterSinus(const std::vector<double> &echantillons, double fe, double frequenceDepart)
{
    const Eigen::Index n = static_cast<Eigen::Index>(echantillons.size());
    if (n < 4 || !(fe > 0) || !std::isfinite(frequenceDepart))
        return std::nullopt;
    auto depart = AjusterATrois(echantillons, fe, frequenceDepart);
    if (!depart)
        return std::nullopt;

    double omega = 2 * Pi * frequenceDepart;
    double a = depart->cosinus, b = depart->sinus, c = depart->decalage;
    const Eigen::Map<const Eigen::VectorXd> y(echantillons.data(), n);
    Eigen::MatrixXd modele(n, 4);
    bool stable = false;
    for (int etape = 0; etape < EtapesAjustementMax && !stable; ++etape) {
        for (Eigen::Index i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / fe;
            const double cosinus = std::cos(omega * t), sinus = std::sin(omega * t);
            modele(i, 0) = cosinus;
            modele(i, 1) = sinus;
            modele(i, 2) = 1;
            modele(i, 3) = t * (b * cosinus - a * sinus);
        }
        const Eigen::Vector4d x = modele.colPivHouseholderQr().solve(y);
        if (!x.allFinite())
            return std::nullopt;
        a = x(0);
        b = x(1);
        c = x(2);
        omega += x(3);
        stable = std::abs(x(3)) <= ConvergenceRelative * std::max(std::abs(omega), 2 * Pi * fe / static_cast<double>(n));
    }
    if (!stable || !std::isfinite(omega))
        return std::nullopt;
    // a·cos + b·sin = R·cos(ωt + φ), with φ = atan2(−b, a); a negative
    // frequency is the same sine seen the other way.
    Sinus sinus{std::hypot(a, b), omega / (2 * Pi), std::atan2(-b, a), c};
    if (sinus.frequence < 0) {
        sinus.frequence = -sinus.frequence;
        sinus.phase = -sinus.phase;
    }
    return sinus;
}

std::vector<double> Residus(const std::vector<double> &echantillons, double fe, const Sinus &sinus, double unite)
{
    std::vector<double> residus(echantillons.size());
    for (std::size_t i = 0; i < echantillons.size(); ++i)
        residus[i] = (echantillons[i] - sinus.Valeur(static_cast<double>(i) / fe)) / unite;
    return residus;
}

double ValeurEfficace(const std::vector<double> &valeurs)
{
    if (valeurs.empty())
        return 0;
    const double carres = std::inner_product(valeurs.begin(), valeurs.end(), valeurs.begin(), 0.0);
    return std::sqrt(carres / static_cast<double>(valeurs.size()));
}

double SinadDb(double amplitude, double erreurEfficace)
{
    return 20 * std::log10(amplitude / std::sqrt(2.0) / erreurEfficace);
}

double SinadIdealDb(int nbBits)
{
    return 6.02 * nbBits + 1.76;
}

double ErreurQuantificationIdeale(double quantum)
{
    return quantum / std::sqrt(12.0);
}

double BitsEffectifs(int nbBits, double erreurEfficace, double quantum)
{
    return nbBits - std::log2(erreurEfficace / ErreurQuantificationIdeale(quantum));
}

double FrequenceApparente(double f, double fe)
{
    return std::abs(f - std::round(f / fe) * fe);
}

double DecibelsVolt(double amplitude)
{
    if (!(amplitude > 0))
        return PlancherDecibels;
    return std::max(PlancherDecibels, 20 * std::log10(amplitude / std::sqrt(2.0)));
}

double DecibelsVoltContinu(double tension)
{
    return DecibelsVolt(std::abs(tension) * std::sqrt(2.0));
}

namespace {

// Periods of the main peak the samples' graph shows at first: the shape of
// a sine, and at the highest frequencies still a few samples a period.
constexpr double PeriodesMontrees = 4;

std::size_t DansLeReleve(std::size_t etendue, std::size_t nombre)
{
    return std::clamp(etendue, std::min(EtendueMin, nombre), nombre);
}

} // namespace

std::size_t EtendueParDefaut(const std::optional<Pic> &pic, double fe, std::size_t nombre)
{
    if (!pic || !(pic->frequence > 0) || !(fe > 0))
        return DansLeReleve(EtendueSansPic, nombre);
    const double echantillons = std::ceil(PeriodesMontrees * fe / pic->frequence);
    if (!(echantillons < static_cast<double>(nombre)))
        return nombre;
    return DansLeReleve(static_cast<std::size_t>(echantillons), nombre);
}

std::size_t EtendueElargie(std::size_t etendue, std::size_t nombre)
{
    return DansLeReleve(etendue * 2, nombre);
}

std::size_t EtendueResserree(std::size_t etendue, std::size_t nombre)
{
    return DansLeReleve(etendue / 2, nombre);
}

void Cadence::Noter(std::int64_t nombreLectures, std::int64_t instantNs)
{
    m_lots.push_back({nombreLectures, instantNs});
}

void Cadence::OublierAvant(std::int64_t nombreLectures)
{
    while (!m_lots.empty() && m_lots.front().nombreLectures < nombreLectures)
        m_lots.pop_front();
}

void Cadence::Vider()
{
    m_lots.clear();
}

std::optional<double> Cadence::LecturesParSeconde() const
{
    if (m_lots.size() < 2)
        return std::nullopt;
    // A burst is handled when it comes or later, never before: the stream's
    // own line runs under every burst, through the earliest. That line is the
    // edge of the lower hull (time against count) over the mean count, the
    // one that leaves the least delay in all; however late some bursts are
    // handled, they do not tilt it.
    const Lot &premier = m_lots.front();
    const auto point = [&premier](const Lot &lot) {
        return std::pair<double, double>(static_cast<double>(lot.nombreLectures - premier.nombreLectures),
                                         static_cast<double>(lot.instantNs - premier.instantNs));
    };
    std::vector<std::pair<double, double>> bord;
    double sommeN = 0;
    for (const Lot &lot : m_lots) {
        const auto p = point(lot);
        sommeN += p.first;
        while (bord.size() >= 2) {
            const auto &a = bord[bord.size() - 2], &b = bord.back();
            if ((b.first - a.first) * (p.second - a.second) - (b.second - a.second) * (p.first - a.first) > 0)
                break;
            bord.pop_back();
        }
        bord.push_back(p);
    }
    const double moyenneN = sommeN / static_cast<double>(m_lots.size());
    std::size_t i = 1;
    while (i + 1 < bord.size() && bord[i].first <= moyenneN)
        ++i;
    const double lectures = bord[i].first - bord[i - 1].first;
    const double dureeNs = bord[i].second - bord[i - 1].second;
    if (!(dureeNs > 0))
        return std::nullopt;
    return lectures * 1e9 / dureeNs;
}
