// The record of what a graph surface draws, kept to draw it again at any
// resolution: its size for the usual pictures and for the two that draw the
// most, and what keeping it bounded costs.
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "generator/fenetre_cna.h"
#include "support/banc.h"
#include "support/graphes.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

// A day of graduation ticks at the one-second base.
constexpr int TicksJournee = 24 * 3600;
// The record may take a few times the retained image, never more.
constexpr double FoisImageAuPlus = 20;

QString Taille(const SurfaceGraphe &surface)
{
    const EnregistrementDessin &enregistrement = surface.Enregistrement();
    return QStringLiteral("%1 operations, %2 KiB%3")
        .arg(enregistrement.NombreOperations())
        .arg(Chiffres(static_cast<double>(enregistrement.Octets()) / 1024, 0))
        .arg(enregistrement.ContientAplati() ? QStringLiteral(" with a flattened part") : QString());
}

void LigneTaille(const QString &figure, const SurfaceGraphe &surface)
{
    const double image = static_cast<double>(surface.Image().sizeInBytes());
    const double rapport = static_cast<double>(surface.Enregistrement().Octets()) / image;
    ImprimerLigne({figure, Taille(surface),
                   QStringLiteral("retained image, %1 KiB").arg(Chiffres(image / 1024, 0)), rapport,
                   Objectif(QStringLiteral("≤ %1×").arg(Chiffres(FoisImageAuPlus, 0)), rapport <= FoisImageAuPlus)});
}

// The steepest curve the mouse can draw: every column from the top of the
// plot to its bottom and back, so that the scan finds the most red pixels.
double ZigzagMs(FenetreCna &cna)
{
    cna.Tracer_Click();
    cna.ImageGraphe_MouseDown(Qt::LeftButton, Qt::NoModifier, 52, 25);
    for (int x = 53; x <= 355; ++x)
        cna.ImageGraphe_MouseMove(Qt::LeftButton, Qt::NoModifier, x, x % 2 ? 280 : 25);
    LigneTaille(QStringLiteral("Record of the steepest freehand curve, before release"), *cna.ImageGraphe);
    QElapsedTimer chrono;
    chrono.start();
    cna.ImageGraphe_MouseUp(Qt::LeftButton, Qt::NoModifier, 355, 150);
    return static_cast<double>(chrono.nsecsElapsed()) / 1e6;
}

// A run stopped by a settings change leaves the graduation timer marking the
// same place: the case that would grow without end.
void GraduationsLaissees(FenetreCna &cna)
{
    EtatCommun.IndexSortie = 200;
    EtatCommun.GraduationSortie = 1;
    EtatCommun.PasGraduation = 1;
    cna.Init();
    qint64 plusGros = 0;
    double tickLePlusLongMs = 0;
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < TicksJournee; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        cna.TimerEchelle_Timer();
        tickLePlusLongMs = std::max(tickLePlusLongMs, static_cast<double>(chrono.nsecsElapsed()) / 1e6);
        plusGros = std::max(plusGros, cna.ImageGraphe->Enregistrement().Octets());
    }
    const double moyenneUs = static_cast<double>(total.nsecsElapsed()) / 1e3 / TicksJournee;
    const double image = static_cast<double>(cna.ImageGraphe->Image().sizeInBytes());
    ImprimerLigne({QStringLiteral("Record after a day of graduation ticks at one place, largest on the way"),
                   Taille(*cna.ImageGraphe) + QStringLiteral("; largest %1 KiB").arg(Chiffres(plusGros / 1024.0, 0)),
                   QStringLiteral("retained image, %1 KiB").arg(Chiffres(image / 1024, 0)), plusGros / image,
                   Objectif(QStringLiteral("≤ %1×").arg(Chiffres(FoisImageAuPlus, 0)),
                            plusGros / image <= FoisImageAuPlus)});
    ImprimerLigne({QStringLiteral("Graduation tick with the record: mean (µs) and longest, a flattening (ms)"),
                   Chiffres(moyenneUs, 1) + QStringLiteral(" µs; longest ") + Chiffres(tickLePlusLongMs, 1)
                       + QStringLiteral(" ms"),
                   QStringLiteral("1000 ms between ticks"), tickLePlusLongMs / 1000, QString()});
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    EtatCommun.NomPort = QStringLiteral("Com1");

    LigneTaille(QStringLiteral("Record of a finished acquisition"),
                PreparerGraphe(ScenarioGraphe::AcquisitionTerminee));
    FermerGraphes();
    LigneTaille(QStringLiteral("Record of the generator's default sine"),
                PreparerGraphe(ScenarioGraphe::SinusParDefaut));
    FenetreCna &cna = Cna();
    const double zigzagMs = ZigzagMs(cna);
    ImprimerLigne({QStringLiteral("Freehand scan of the steepest curve (ms)"), Chiffres(zigzagMs, 1),
                   QStringLiteral("10 ms"), zigzagMs / 10, QString()});
    GraduationsLaissees(cna);
    const qint64 memoire = MemoireResidenteMax();
    ImprimerLigne({QStringLiteral("Peak resident memory of this benchmark (MiB)"),
                   Chiffres(static_cast<double>(memoire) / 1024 / 1024, 1), QString(), std::nullopt, QString()});
    return 0;
}
