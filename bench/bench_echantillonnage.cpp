// The sampling figures of a record: how long the amplitude spectrum of 4096
// samples takes, and the sine fit seeded by its peak over 4096 and 1024
// samples, on a noisy sine as the box reads it.
#include "core/mesure/conversions.h"
#include "core/mesure/echantillonnage.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QElapsedTimer>
#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr int Repetitions = 201;
constexpr double Fe = 960;
constexpr double Frequence = 47.3;
constexpr double Amplitude = 2.0;
// Refreshed while a record comes in, the figures are worked out on the
// user-interface thread: each must fit in a frame at 60 Hz.
constexpr double ImageMs = 1000.0 / 60;

std::vector<double> SinusBruite(int n)
{
    std::mt19937 generateur(1057);
    std::normal_distribution<double> bruit(0, 2 * PleineEchelleEntree / CodeMax);
    std::vector<double> echantillons;
    for (int i = 0; i < n; ++i)
        echantillons.push_back(2.5 + Amplitude * std::cos(2 * 3.14159265358979323846 * Frequence * i / Fe + 0.4)
                               + bruit(generateur));
    return echantillons;
}

// The median time of the calculation, in µs.
double MedianeUs(const std::function<void()> &calcul)
{
    std::vector<double> durees;
    for (int i = 0; i < Repetitions; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        calcul();
        durees.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e3);
    }
    return Mediane(durees);
}

void Ligne(const QString &figure, double us, const QString &resultat, bool juste)
{
    ImprimerLigne({QStringLiteral("%1 (µs, median of %2)").arg(figure).arg(Repetitions),
                   QStringLiteral("%1 (%2)").arg(Chiffres(us, 1), resultat),
                   QStringLiteral("a 60 Hz frame: %1 µs").arg(Chiffres(ImageMs * 1000)), us / (ImageMs * 1000),
                   Objectif(QStringLiteral("≤ 1 frame"), juste && us <= ImageMs * 1000)});
}

void MesurerSpectre(int n)
{
    const std::vector<double> echantillons = SinusBruite(n);
    std::optional<Pic> pic;
    const double us = MedianeUs([&] { pic = PicPrincipal(SpectreAmplitude(echantillons, Fe)); });
    const bool juste = pic && std::abs(pic->frequence - Frequence) <= 0.05 * Fe / n;
    Ligne(QStringLiteral("Hann amplitude spectrum and its peak, %1 samples").arg(n), us,
          QStringLiteral("peak at %1 Hz").arg(pic ? Chiffres(pic->frequence, 2) : QStringLiteral("–")), juste);
}

void MesurerAjustement(int n)
{
    const std::vector<double> echantillons = SinusBruite(n);
    const std::optional<Pic> pic = PicPrincipal(SpectreAmplitude(echantillons, Fe));
    if (!pic)
        return Ligne(QStringLiteral("Sine fit, %1 samples").arg(n), 0, QStringLiteral("no peak"), false);
    std::optional<Sinus> sinus;
    const double us = MedianeUs([&] { sinus = AjusterSinus(echantillons, Fe, pic->frequence); });
    const bool juste = sinus && std::abs(sinus->frequence / Frequence - 1) <= 1e-3
                       && std::abs(sinus->amplitude / Amplitude - 1) <= 5e-3;
    Ligne(QStringLiteral("IEEE 1057 sine fit seeded by the peak, %1 samples").arg(n), us,
          sinus ? QStringLiteral("%1 V at %2 Hz").arg(Chiffres(sinus->amplitude, 3), Chiffres(sinus->frequence, 3))
                : QStringLiteral("did not settle"),
          juste);
}

} // namespace

int main()
{
    MesurerSpectre(4096);
    MesurerAjustement(4096);
    MesurerAjustement(1024);
    return 0;
}
