#pragma once

#include "core/mesure/echantillonnage.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// A sampling record: every k-th reading of the box's stream, the latest N,
// without any filtering, so that a signal above fe/2 aliases.
class ReleveEchantillons {
public:
    ReleveEchantillons(std::size_t taille, int pas);

    // One reading of the stream, kept when its rank is a multiple of k.
    void Lire(int lecture);
    bool Complet() const { return m_gardees.size() == m_taille; }
    // The readings kept, oldest first.
    std::vector<int> Lectures() const { return {m_gardees.begin(), m_gardees.end()}; }
    // Readings of the stream seen so far, and the rank among them of the
    // oldest reading kept.
    std::int64_t LecturesVues() const { return m_vues; }
    std::int64_t RangPremiereGardee() const { return m_rangPremiere; }

private:
    std::size_t m_taille;
    int m_pas;
    std::deque<int> m_gardees;
    std::int64_t m_vues = 0;
    std::int64_t m_rangPremiere = 0;
};

// The readings masked to their top nbBits bits, as the other windows do, in
// volts.
std::vector<double> Tensions(const std::vector<int> &lectures, int nbBits);

// What the sampling window shows of a record: the samples in volts, their
// spectrum, its main peak, the sine fitted from that peak, the error left in
// LSB of an nbBits converter, and the dynamic figures.
struct AnalyseEchantillons {
    double fe = 0;
    int nbBits = 8;
    // One LSB of the nbBits converter, in volts.
    double quantum = 0;
    // The readings as they came, so that another resolution reads them again.
    std::vector<int> lectures;
    std::vector<double> tensions;
    Spectre spectre;
    std::optional<Pic> pic;
    std::optional<Sinus> sinus;
    std::vector<double> erreursLsb;
    std::optional<double> erreurEfficace;
    std::optional<double> sinadDb;
    std::optional<double> bitsEffectifs;
};

AnalyseEchantillons Analyser(const std::vector<int> &lectures, double fe, int nbBits);

// The figures as the window writes them, in the locale's form; "–" where a
// record gives none.
QString TexteHertz(std::optional<double> hertz, const QLocale &locale = QLocale());
QString TexteTension(std::optional<double> volts, const QLocale &locale = QLocale());
QString TexteDecibels(std::optional<double> decibels, const QLocale &locale = QLocale());
QString TexteBitsEffectifs(std::optional<double> bits, const QLocale &locale = QLocale());
QString TextePic(std::optional<Pic> pic, const QLocale &locale = QLocale());

// A time axis in the unit that reads best: milliseconds below a second.
struct UniteTemps {
    double parSeconde;
    QString symbole;
};
UniteTemps UniteDuree(double secondes);
// The span of a time axis, "0 – 84,4 ms", in the unit its end reads best in.
QString TexteEtendue(double debut, double fin, const QLocale &locale = QLocale());
