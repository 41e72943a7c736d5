#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// Sampling: the amplitude spectrum of a record, its main peak, the sine that
// fits it and the dynamic figures a datasheet gives. Pure functions; times
// in seconds, frequencies in hertz, samples in volts.

// The one-sided amplitude spectrum from 0 to fe/2. Bin 0 holds the mean (the
// DC component); the others are read through a Hann window after the mean is
// taken out, scaled so that a sine of amplitude A on a bin reads A.
struct Spectre {
    double fe = 0;
    std::size_t nombreEchantillons = 0;
    std::vector<double> amplitudes;

    // fe / N, the width of a bin.
    double Resolution() const;
    double Frequence(std::size_t rang) const;
};
Spectre SpectreAmplitude(const std::vector<double> &echantillons, double fe);

// The largest peak other than DC, its frequency and amplitude refined
// between bins from the Hann window's shape. None for a record without any
// variation or fewer than four samples.
struct Pic {
    double frequence = 0;
    double amplitude = 0;
};
std::optional<Pic> PicPrincipal(const Spectre &spectre);

// decalage + amplitude · cos(2π frequence t + phase), amplitude >= 0.
struct Sinus {
    double amplitude = 0;
    double frequence = 0;
    double phase = 0;
    double decalage = 0;

    double Valeur(double t) const;
};

// The four-parameter least-squares sine fit of IEEE 1057, seeded at the
// given frequency. Sample i is taken at i / fe. None when the record is too
// short or the fit does not settle.
std::optional<Sinus> AjusterSinus(const std::vector<double> &echantillons, double fe, double frequenceDepart);

// The samples minus the fitted sine, in the unit given (one LSB in volts).
std::vector<double> Residus(const std::vector<double> &echantillons, double fe, const Sinus &sinus, double unite);

double ValeurEfficace(const std::vector<double> &valeurs);

// Signal to noise and distortion of a sine of the given amplitude whose
// residue has the given rms value, in dB, as measured: the same converter
// gives a smaller sine a lower SINAD.
double SinadDb(double amplitude, double erreurEfficace);
// 6.02 n + 1.76 dB, the SINAD of an ideal n-bit converter reading a
// full-scale sine.
double SinadIdealDb(int nbBits);
// q/√12, the rms error of an ideal converter of quantum q.
double ErreurQuantificationIdeale(double quantum);
// The effective number of bits of an n-bit converter of quantum q whose
// residue has the given rms value, as IEEE 1241 defines it:
// n − log₂(erreur / (q/√12)). It compares the error with the ideal
// converter's, whatever the sine's amplitude; for a full-scale sine it is
// (SINAD − 1.76) / 6.02.
double BitsEffectifs(int nbBits, double erreurEfficace, double quantum);

// The frequency a sine of frequency f shows once sampled at fe:
// |f − round(f / fe) · fe|, in 0..fe/2.
double FrequenceApparente(double f, double fe);

// The level of a sine of the given peak amplitude in dBV, decibels relative
// to 1 V rms: 20 log₁₀(amplitude / √2 / 1 V), with a floor for zero. A 1 V rms
// sine, 1.414 V peak, reads 0 dBV.
double DecibelsVolt(double amplitude);
// The level of a constant voltage, the spectrum's bin 0, in dBV: its rms
// value is itself.
double DecibelsVoltContinu(double tension);
constexpr double PlancherDecibels = -100;

// The span of the samples' graph, a count of samples from the first. By
// default a few periods of the main peak, so that a sine reads as one and
// its samples do not crowd into a moiré; the first hundred samples when
// there is no peak. Each step wider or narrower doubles or halves it, never
// below a few samples nor beyond the record.
constexpr std::size_t EtendueMin = 10;
constexpr std::size_t EtendueSansPic = 100;
std::size_t EtendueParDefaut(const std::optional<Pic> &pic, double fe, std::size_t nombre);
std::size_t EtendueElargie(std::size_t etendue, std::size_t nombre);
std::size_t EtendueResserree(std::size_t etendue, std::size_t nombre);

// The rate of a stream of readings measured on a monotonic clock, from
// notes of how many readings had arrived by an instant. A note can be late
// (the readings came before it was taken), never early. Plotted as time
// against count, the notes lie on or above the stream's own line; the rate
// is the slope of the edge of their lower convex hull over the notes' mean
// count, the line under every note that touches them in their middle. Late
// notes lie above it and do not tilt it: a few notes near either end, taken
// soon after their readings came, hold it to the stream's.
class Cadence {
public:
    // Counts are those of the whole stream, never decreasing.
    void Noter(std::int64_t nombreLectures, std::int64_t instantNs);
    // Forgets the notes whose count is below the given one.
    void OublierAvant(std::int64_t nombreLectures);
    void Vider();
    std::optional<double> LecturesParSeconde() const;

private:
    struct Lot {
        std::int64_t nombreLectures;
        std::int64_t instantNs;
    };
    std::deque<Lot> m_lots;
};
