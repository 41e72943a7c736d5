/*
 * Keeps a sliding window of decimated readings and analyses a record. Analyser masks the readings
 * to the resolution and converts them to volts, takes the spectrum and finds its main peak. It
 * then fits a sine seeded at that peak and derives the residue, its rms value, SINAD and effective
 * bits, stopping at the first step that yields nothing. The Texte functions write each figure in
 * the locale's form, with a dash for an empty one.
 */
#include "core/mesure/releve_echantillons.h"

#include "core/mesure/conversions.h"

#include <cmath>

ReleveEchantillons::ReleveEchantillons(std::size_t taille, int pas) : m_taille(taille), m_pas(pas) {}

void ReleveEchantillons::Lire(int lecture)
{
    // Every reading advances the rank, kept or not, so ranks count the whole stream: with pas 4,
    // ranks 0, 4, 8… are kept. pas must be at least 1 for the modulo.
    const std::int64_t rang = m_vues++;
    if (rang % m_pas != 0)
        return;
    m_gardees.push_back(lecture);
    // Once the window is full, each kept reading drops the oldest; its successor sits pas readings
    // later in the stream, hence the step in the rank.
    if (m_gardees.size() > m_taille) {
        m_gardees.pop_front();
        m_rangPremiere += m_pas;
    }
}

std::vector<double> Tensions(const std::vector<int> &lectures, int nbBits)
{
    std::vector<double> tensions;
    tensions.reserve(lectures.size());
    for (const int lecture : lectures)
        tensions.push_back(VoltsEntree(lecture & MasqueResolution(nbBits)));
    return tensions;
}

AnalyseEchantillons Analyser(const std::vector<int> &lectures, double fe, int nbBits)
{
    AnalyseEchantillons analyse;
    analyse.fe = fe;
    analyse.nbBits = nbBits;
    // The quantum is the voltage of one resolution step: residues divided by it read in LSB, and
    // their rms multiplied by it is back in volts.
    analyse.quantum = VoltsEntree(PasResolution(nbBits));
    analyse.lectures = lectures;
    analyse.tensions = Tensions(lectures, nbBits);
    analyse.spectre = SpectreAmplitude(analyse.tensions, fe);
    analyse.pic = PicPrincipal(analyse.spectre);
    // Without a peak there is no frequency to seed the fit, so the analysis holds only the samples
    // and the spectrum.
    if (!analyse.pic)
        return analyse;
    analyse.sinus = AjusterSinus(analyse.tensions, fe, analyse.pic->frequence);
    if (!analyse.sinus)
        return analyse;
    analyse.erreursLsb = Residus(analyse.tensions, fe, *analyse.sinus, analyse.quantum);
    // Residus returns LSB, so the rms is scaled by the quantum back to volts before SINAD and
    // effective bits use it.
    analyse.erreurEfficace = ValeurEfficace(analyse.erreursLsb) * analyse.quantum;
    // A record fitted exactly leaves a zero residue; the dB and bit figures, which are ratios
    // against that error, are then left empty.
    if (*analyse.erreurEfficace > 0) {
        analyse.sinadDb = SinadDb(analyse.sinus->amplitude, *analyse.erreurEfficace);
        analyse.bitsEffectifs = BitsEffectifs(nbBits, *analyse.erreurEfficace, analyse.quantum);
    }
    return analyse;
}

namespace {

const QString SansFigure = QStringLiteral("–");

// Hertz to the hundredth below 100 Hz, where an alias sits a few hertz from
// its neighbour, to the tenth above.
int DecimalesHertz(double hertz)
{
    return std::abs(hertz) < 100 ? 2 : 1;
}

} // namespace

QString TexteHertz(std::optional<double> hertz, const QLocale &locale)
{
    if (!hertz)
        return SansFigure;
    return locale.toString(*hertz, 'f', DecimalesHertz(*hertz)) + QStringLiteral(" Hz");
}

// Volts below one as millivolts, so that a quantum's error keeps three
// significant digits.
QString TexteTension(std::optional<double> volts, const QLocale &locale)
{
    if (!volts)
        return SansFigure;
    // Example: 0.019608 V reads "19,61 mV" in a French locale rather than "0,020 V".
    if (std::abs(*volts) < 1)
        return locale.toString(*volts * 1000, 'f', 2) + QStringLiteral(" mV");
    return locale.toString(*volts, 'f', 3) + QStringLiteral(" V");
}

QString TexteDecibels(std::optional<double> decibels, const QLocale &locale)
{
    return decibels ? locale.toString(*decibels, 'f', 1) + QStringLiteral(" dB") : SansFigure;
}

QString TexteBitsEffectifs(std::optional<double> bits, const QLocale &locale)
{
    return bits ? locale.toString(*bits, 'f', 2) + QStringLiteral(" bits") : SansFigure;
}

QString TextePic(std::optional<Pic> pic, const QLocale &locale)
{
    if (!pic)
        return SansFigure;
    return TexteHertz(pic->frequence, locale) + QStringLiteral(" ; ") + TexteTension(pic->amplitude, locale);
}

UniteTemps UniteDuree(double secondes)
{
    // The unit depends only on the value passed in; TexteEtendue passes the axis end, so both ends
    // of the axis share one unit.
    if (std::abs(secondes) < 1)
        return {1000, QStringLiteral("ms")};
    return {1, QStringLiteral("s")};
}

// To the tenth of a millisecond, or the millisecond once in seconds.
QString TexteEtendue(double debut, double fin, const QLocale &locale)
{
    const UniteTemps unite = UniteDuree(fin);
    const int decimales = unite.parSeconde == 1 ? 3 : 1;
    const auto texte = [&](double secondes) {
        // Zero is written bare so the start reads "0" rather than "0,0"; 0.0012 to 0.5 s gives
        // "1,2 – 500,0 ms".
        return secondes == 0 ? QStringLiteral("0") : locale.toString(secondes * unite.parSeconde, 'f', decimales);
    };
    return texte(debut) + QStringLiteral(" – ") + texte(fin) + u' ' + unite.symbole;
}
