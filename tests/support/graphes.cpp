/*
 * Sets up the graph scenarios that the tests compare: the CNA window's default sine, an
 * acquisition fed 501 simulated readings, and a drawing that is either left unfinished or
 * completed. PreparerGraphe loads and shows the scenario's window and returns its surface.
 * SaisieGraphe renders that surface without its child widgets, and FermerGraphes unloads both
 * windows and runs the deletions left pending.
 */
#include "support/graphes.h"

#include "acquisition/fenetre_acquis.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "generator/fenetre_cna.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTest>
#include <cmath>

QList<QPair<QString, ScenarioGraphe>> ScenariosGraphe()
{
    return {{QStringLiteral("sinus par défaut"), ScenarioGraphe::SinusParDefaut},
            {QStringLiteral("acquisition terminée"), ScenarioGraphe::AcquisitionTerminee},
            {QStringLiteral("tracé en cours"), ScenarioGraphe::TraceEnCours},
            {QStringLiteral("tracé terminé"), ScenarioGraphe::TraceTermine}};
}

namespace {

SurfaceGraphe &Acquisition()
{
    FenetreAcquis &acquis = Acquis();
    acquis.show();
    acquis.BoutonMesure_Click();
    for (int i = 0; i <= 500; ++i) {
        // Feeds a sine centred on 128 with amplitude 100. i = 0 gives 128, and near i = 47 the
        // value peaks at 227 after truncation.
        EtatCommun.ValeurEntree = static_cast<int>(128 + 100 * std::sin(i / 30.0));
        acquis.Timer_Timer();
        // The scale timer fires once every 100 readings, at i = 99, 199, and so on up to 499.
        if (i % 100 == 99)
            acquis.TimerEchelle_Timer();
    }
    return *acquis.ImageGraphe;
}

// A steep zigzag and a gentle slope, with the button released on the way
// unless the drawing is to be completed.
SurfaceGraphe &Trace(bool termine)
{
    FenetreCna &cna = Cna();
    cna.show();
    cna.Tracer_Click();
    cna.ImageGraphe_MouseDown(Qt::LeftButton, Qt::NoModifier, 60, 200);
    // The steps of 20 alternate in height: an x that is a multiple of 40 goes to y 240 and any
    // other x to 60. So x = 80 gives 240 and x = 100 gives 60.
    for (int x = 80; x <= 200; x += 20)
        cna.ImageGraphe_MouseMove(Qt::LeftButton, Qt::NoModifier, x, x % 40 ? 60 : 240);
    // Moves one pixel at a time while y climbs a third of a pixel per step, from about 100 up to
    // 146.7 at x = 340.
    for (int x = 201; x <= 340; ++x)
        cna.ImageGraphe_MouseMove(Qt::LeftButton, Qt::NoModifier, x, 100 + (x - 200) / 3.0);
    // The two tracing scenarios differ only in where the button is released: at 355 or at 340.
    cna.ImageGraphe_MouseUp(Qt::LeftButton, Qt::NoModifier, termine ? 355 : 340, 100);
    return *cna.ImageGraphe;
}

} // namespace

SurfaceGraphe &PreparerGraphe(ScenarioGraphe scenario)
{
    switch (scenario) {
    case ScenarioGraphe::AcquisitionTerminee:
        return Acquisition();
    case ScenarioGraphe::TraceEnCours:
        return Trace(false);
    case ScenarioGraphe::TraceTermine:
        return Trace(true);
    case ScenarioGraphe::SinusParDefaut:
        // The default sine needs no input, so this case only shows the CNA window.
        break;
    }
    Cna().show();
    return *Cna().ImageGraphe;
}

void FermerGraphes()
{
    DechargerAcquis();
    DechargerCna();
    // Runs the deferred deletions now rather than waiting for an event loop to turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage SaisieGraphe(SurfaceGraphe &surface)
{
    // As QWidget::grab does, less the children: the acquisition's strip of
    // buttons lies over its graph.
    const qreal ratio = surface.devicePixelRatioF();
    // The pixmap is sized in device pixels and tagged with the ratio, so rendering in logical
    // coordinates fills it at screen resolution.
    QPixmap saisie(surface.contentsRect().size() * ratio);
    saisie.setDevicePixelRatio(ratio);
    saisie.fill(Qt::transparent);
    // Passing DrawWindowBackground without DrawChildren is what leaves the overlapping buttons out
    // of the capture.
    surface.render(&saisie, QPoint(), QRegion(surface.contentsRect()), QWidget::DrawWindowBackground);
    return saisie.toImage();
}
