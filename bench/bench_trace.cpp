// Freehand drawing: how long the window is held by the scan that reads the
// red curve back into the table on release.
#include "core/etat/etat_commun.h"
#include "generator/fenetre_cna.h"
#include "support/banc.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int Traces = 20;
// The scan runs without yielding; kept under 10 ms, the release never feels
// held up.
constexpr double ReponseMs = 10;

double TracerEtMesurer(FenetreCna &cna, int numero)
{
    cna.Tracer_Click();
    cna.ImageGraphe_MouseDown(Qt::LeftButton, Qt::NoModifier, 52, 150);
    for (int x = 53; x <= 355; ++x)
        cna.ImageGraphe_MouseMove(Qt::LeftButton, Qt::NoModifier, x,
                                  150 + 100 * std::sin((x + numero) / 20.0));
    QElapsedTimer chrono;
    chrono.start();
    cna.ImageGraphe_MouseUp(Qt::LeftButton, Qt::NoModifier, 355, 150);
    const double ms = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    // A completed drawing ends drawing mode; otherwise no scan was timed.
    return EtatCommun.TraceAutorise ? -1 : ms;
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    FenetreCna &cna = Cna();
    std::vector<double> durees;
    for (int i = 0; i < Traces; ++i)
        durees.push_back(TracerEtMesurer(cna, i));
    const bool complet = std::none_of(durees.begin(), durees.end(), [](double ms) { return ms < 0; });
    const double mediane = Mediane(durees);
    ImprimerLigne({QStringLiteral("Freehand scan on release (ms, median of %1)").arg(Traces),
                   Chiffres(mediane, 2) + QStringLiteral(" (max %1)").arg(Chiffres(Centile(durees, 100), 2))
                       + (complet ? QString() : QStringLiteral(", a drawing did not complete")),
                   QStringLiteral("%1 ms").arg(Chiffres(ReponseMs)), mediane / ReponseMs,
                   Objectif(QStringLiteral("< 10 ms"), complet && mediane < ReponseMs)});
    return 0;
}
