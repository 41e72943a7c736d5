// Waveform files: how long opening a saved 300-row table takes, read alone
// and drawn in the generator, and how big the file is.
#include "core/fichiers/lecture_signal.h"
#include "generator/fenetre_cna.h"
#include "support/banc.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace {

// Each way of opening the file is timed this many times.
constexpr int Ouvertures = 50;
// Under a tenth of a second a response feels immediate.
constexpr double ReponseMs = 100;

// A failed action is recorded as −1 ms rather than stopping the loop, so the caller can still tell
// that it failed.
std::vector<double> Chronometrer(const std::function<bool()> &action)
{
    std::vector<double> durees;
    for (int i = 0; i < Ouvertures; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        const bool reussi = action();
        durees.push_back(reussi ? static_cast<double>(chrono.nsecsElapsed()) / 1e6 : -1);
    }
    return durees;
}

void ImprimerDurees(const QString &figure, const std::vector<double> &durees)
{
    // A single negative duration marks the whole line "failed" and fails the objective, whatever
    // the median works out to.
    const bool reussi = std::none_of(durees.begin(), durees.end(), [](double ms) { return ms < 0; });
    const double mediane = Mediane(durees);
    ImprimerLigne({figure.arg(Ouvertures),
                   reussi ? Chiffres(mediane, 3) + QStringLiteral(" (max %1)").arg(Chiffres(Centile(durees, 100), 3))
                          : QStringLiteral("failed"),
                   QStringLiteral("%1 ms").arg(Chiffres(ReponseMs)), mediane / ReponseMs,
                   Objectif(QStringLiteral("< 100 ms"), reussi && mediane < ReponseMs)});
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    // The file a French classroom writes: ';' and decimal commas.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("signal.csv"));
    FenetreCna &cna = Cna();
    // The file is written by the generator itself. If the temporary folder or the save fails, the
    // program exits with 1 and prints no line.
    if (!dossier.isValid() || !cna.EnregistrerFichierSignal(chemin))
        return 1;

    ImprimerDurees(QStringLiteral("Waveform file, reading a 300-row table (ms, median of %1)"),
                   Chronometrer([&] { return LireFichierSignal(chemin).Reussie(); }));
    ImprimerDurees(QStringLiteral("Waveform file, opening it in the generator, drawn (ms, median of %1)"),
                   Chronometrer([&] { return cna.OuvrirFichierSignal(chemin); }));
    // The ratio compares this file with TailleMaxSignal, the largest file the reader accepts, as
    // the reference text says.
    const qint64 taille = QFileInfo(chemin).size();
    ImprimerLigne({QStringLiteral("Waveform file, size of a 300-row table (bytes)"), Chiffres(taille),
                   QStringLiteral("1 MiB, the largest file read"), static_cast<double>(taille) / TailleMaxSignal,
                   QString()});
    return 0;
}
