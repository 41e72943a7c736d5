#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

// The converters' transfer characteristic as a datasheet measures it. The
// DAC is looped back into the ADC through a divide-by-two, so one DAC code is
// one 8-bit LSB of the ADC: the 256 DAC codes are the input axis at every
// resolution, and an n-bit converter reads the top n bits of the ADC. Pure
// functions.

// Readings that may have been converted before a code reached the DAC are
// left out for this long once the line has carried it: the longest latency
// of a USB serial bridge (an FTDI chip's latency timer).
constexpr int StabilisationMs = 20;

// Every DAC code is swept, in order.
constexpr int CodesBalayes = 256;

// One code of a sweep: the code sent, the mean 8-bit reading, the mean
// n-bit output code, and the n-bit output code of each of its readings in
// increasing order: the means draw the staircase, the spread of the
// readings places the transitions.
struct PointCaracteristique {
    int code = 0;
    double lecture = 0;
    double sortie = 0;
    std::vector<int> sortiesLues;
};

// The readings of one code, averaged as the ADC gives them and as the n-bit
// converter reads them, and counted by the output code each gives.
class MoyenneCode {
public:
    MoyenneCode(int code, int nbBits) : m_code(code), m_nbBits(nbBits) {}
    void Ajouter(int lecture);
    int Nombre() const { return static_cast<int>(m_sorties.size()); }
    PointCaracteristique Point() const;

private:
    int m_code;
    int m_nbBits;
    long m_somme = 0;
    std::vector<int> m_sorties;
};

// The part of a code's readings that give the output code k or more. A
// point known only by its means (no readings kept) counts as one reading of
// its mean output rounded half up.
double PartAuMoins(const PointCaracteristique &point, int k);

// A figure against an n-bit output code, in LSB of that resolution.
struct EcartCode {
    int code = 0;
    double lsb = 0;
};

// The smallest and the largest of a figure over the codes, signed, in LSB:
// a datasheet's "-1,00 / +0,31 LSB".
struct ExtremesLsb {
    double min = 0;
    double max = 0;
    // The largest in size, whichever its sign.
    double PlusGrand() const;
};

// What a datasheet gives, by the transitions and the end-point line. Gain,
// DNL and INL need two transitions inside the sweep; the offset one. A code
// is missing when its width, from its transition to the next, is zero (or
// less, where the readings go back down).
struct FiguresCaracteristique {
    double quantumVolts = 0;
    int pasCodes = 1;
    std::optional<double> decalageLsb;
    std::optional<double> erreurGainPourcent;
    std::optional<ExtremesLsb> nldLsb;
    std::optional<ExtremesLsb> nliLsb;
    // As the program shows codes at that resolution: k times the step.
    std::vector<int> codesManquants;
    std::vector<EcartCode> nld;
    std::vector<EcartCode> nli;
};

// Below this correlation the readings do not follow the codes.
constexpr double CorrelationBoucleMin = 0.9;

// Whether the 8-bit readings follow the codes: not all the same, and
// correlated with them at CorrelationBoucleMin at least.
bool BoucleReliee(const std::vector<PointCaracteristique> &points);

// Where an ideal n-bit converter, s DAC codes a step, goes to output code k:
// k x s - 1/2.
double TransitionIdeale(int k, int pasCodes);

// The transition to output code k, in DAC codes: where half of the readings
// give k or more. It is interpolated linearly between the last code where
// fewer than half do and the first where half or more do, which is the next
// one when the readings rise with the codes; with one reading a code it is
// half-way between them. Nothing when it lies outside the sweep (half the
// readings already at k at its start, or never).
std::optional<double> Transition(const std::vector<PointCaracteristique> &points, int k);

// The figures of a sweep at nbBits, points in the order of the codes;
// nothing when the readings do not follow the codes.
std::optional<FiguresCaracteristique> Figures(const std::vector<PointCaracteristique> &points, int nbBits);

// A figure as the boxes show it and the graphs draw it: to the hundredth, a
// figure that rounds to zero without a sign.
double AuCentieme(double x);

// The DNL bars a graph draws: each code's DNL as the boxes show it, and no
// bar where that is 0,00.
std::vector<EcartCode> BarresNld(const FiguresCaracteristique &figures);

// Box texts, in the locale's form with 2 decimals ("0,314 V (16 codes)",
// "2,00 LSB", "-3,00 %", "1 : 100"); extremes with their signs, the
// smallest first ("-1,00 / +0,31 LSB", "0,00 / 0,00 LSB"); a figure the
// sweep cannot give shows "–"; the missing codes give their count and at
// most the first five.
QString TexteQuantum(const FiguresCaracteristique &figures, const QLocale &locale = QLocale());
QString TexteLsb(std::optional<double> lsb, const QLocale &locale = QLocale());
QString TexteExtremesLsb(std::optional<ExtremesLsb> extremes, const QLocale &locale = QLocale());
QString TextePourcent(std::optional<double> pourcent, const QLocale &locale = QLocale());
QString TexteCodesManquants(const std::vector<int> &codes, const QLocale &locale = QLocale());
