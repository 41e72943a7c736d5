#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

// Faults of the loop-back, so that a test knows the characteristic it
// should measure.
struct PannesBoucle {
    // LSB added to the reading.
    int decalage = 0;
    // The looped voltage multiplied by it: the reading is round(gain x code).
    double gain = 1.0;
    // A code never read: the one below is read instead.
    std::optional<int> manquant;
    // Gaussian noise added before rounding, in LSB rms.
    double bruit = 0.0;
};

// The loop's noise, from a seeded generator so that a run can be repeated.
class Bruit {
public:
    explicit Bruit(std::uint32_t graine) : m_generateur(graine) {}
    // One draw of that rms; nothing is drawn for 0.
    double Tirer(double ecartType);

private:
    std::mt19937 m_generateur;
    std::normal_distribution<double> m_loi;
};

// The ADC's input range, 0 to this many volts, read 0 to 255.
constexpr double PleineEchelleVolts = 5.0;

// What the box's ADC input is wired to.
struct Entree {
    enum class Forme { Boucle, Fixe, Sinus, Carre, Triangle };

    Forme forme = Forme::Boucle;
    int valeurFixe = 0;
    double frequenceHz = 0.0;
    PannesBoucle pannes;
    // The sine's swing either side of its centre, in volts of the input: by
    // default the whole range.
    double amplitudeVolts = PleineEchelleVolts / 2;
    double centreVolts = PleineEchelleVolts / 2;
};

// "boucle", "boucle:" followed by faults separated by commas ("decalage=D",
// D in -255..255; "gain=G", G above 0; "manquant=C", C in 1..255; "bruit=S",
// S at least 0), "fixe:N" (0..255), "sinus:F", "carre:F" or "triangle:F" (F
// in Hz, above 0); the sine's F may be followed by ",amplitude=A" and
// ",centre=C", each once, in volts from 0 to 5. Nothing when the text is
// none of these.
std::optional<Entree> LireEntree(const QString &texte);

// The ADC reading at the given time since start. The loop feeds the 0..10 V
// DAC through a divide-by-two into the 0..5 V ADC, so it reads the DAC code,
// as its faults change it, clipped to 0..255; its noise is drawn from bruit.
// A sine that leaves 0..5 V is clipped there, as the converter saturates.
std::uint8_t Lecture(const Entree &entree, std::uint8_t valeurCna,
                     std::chrono::nanoseconds depuisDebut, Bruit &bruit);
