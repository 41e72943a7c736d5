/*
 * Gives the benches their measures: memory from /proc/self/status, CPU time from the process
 * clock, and summaries of a list of samples. Mediane is the nearest-rank 50th percentile, so it is
 * always one of the samples and never an average of two.
 */
#include "support/mesures.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <numeric>

namespace {

qint64 ChampStatus(const char *nom)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixe = QByteArray(nom) + ':';
    for (const QByteArray &ligne : status.readAll().split('\n')) {
        if (ligne.startsWith(prefixe))
            return ligne.mid(prefixe.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

qint64 MemoireResidente() { return ChampStatus("VmRSS"); }
qint64 MemoireResidenteMax() { return ChampStatus("VmHWM"); }

qint64 TempsProcesseur()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double Mediane(std::vector<double> valeurs)
{
    return Centile(std::move(valeurs), 50);
}

double Centile(std::vector<double> valeurs, double p)
{
    if (valeurs.empty())
        return 0;
    std::sort(valeurs.begin(), valeurs.end());
    // Nearest rank is ceil(p/100 × n), clamped to 1..n. With 20 values, p = 50 gives rank 10 and p
    // = 100 gives rank 20, the maximum; p = 0 clamps to 1, the minimum. An empty list gives 0.
    const auto rang = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(valeurs.size())));
    return valeurs[std::clamp<std::size_t>(rang, 1, valeurs.size()) - 1];
}

double EcartType(const std::vector<double> &valeurs)
{
    if (valeurs.size() < 2)
        return 0;
    const double moyenne = std::accumulate(valeurs.begin(), valeurs.end(), 0.0) / static_cast<double>(valeurs.size());
    double somme = 0;
    for (const double v : valeurs)
        somme += (v - moyenne) * (v - moyenne);
    // This is the sample deviation, dividing by n − 1, and fewer than two values give 0.
    return std::sqrt(somme / static_cast<double>(valeurs.size() - 1));
}
