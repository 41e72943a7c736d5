#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

// The converters' transfer characteristic, DAC looped back into the ADC
// through a divide-by-two: the ideal transfer is reading = code. Pure
// functions; readings and LSB are those of the box's 8-bit ADC.

// One step of a sweep: the code sent and the mean of its masked readings.
struct PointCaracteristique {
    int code = 0;
    double lecture = 0;
};

// What a datasheet gives, by the end-point method.
struct FiguresCaracteristique {
    double quantumVolts = 0;
    double quantumLsb = 0;
    double decalageLsb = 0;
    double erreurGainPourcent = 0;
    double nldMaxLsb = 0;
    double nliMaxLsb = 0;
    std::vector<int> codesManquants;
};

// The codes a sweep at nbBits sends, in increasing order: the 2^n codes
// whose low 8 - n bits are 0.
std::vector<int> CodesBalayes(int nbBits);

// Below this correlation the readings do not follow the codes.
constexpr double CorrelationBoucleMin = 0.9;

// Whether the readings follow the codes: not all the same, and correlated
// with them at CorrelationBoucleMin at least.
bool BoucleReliee(const std::vector<PointCaracteristique> &points);

// The ideal number of DAC codes per ADC code is one: each code swept at n
// bits reads its own n-bit code. The end codes are left out of the DNL: a
// clipped end gathers every code beyond it.
std::optional<FiguresCaracteristique> Figures(const std::vector<PointCaracteristique> &points, int nbBits);

// The ADC code a mean reading stands for at nbBits: the nearest multiple of
// its step.
int CodeLu(double lecture, int nbBits);

// Box texts, in the locale's form with 2 decimals ("0,020 V (1,00 LSB)",
// "2,00 LSB", "-3,00 %", "1 : 100"); the missing codes give their count and
// at most the first five.
QString TexteQuantum(const FiguresCaracteristique &figures, const QLocale &locale = QLocale());
QString TexteLsb(double lsb, const QLocale &locale = QLocale());
QString TextePourcent(double pourcent, const QLocale &locale = QLocale());
QString TexteCodesManquants(const std::vector<int> &codes, const QLocale &locale = QLocale());
