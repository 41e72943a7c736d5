#pragma once

#include <QImage>
#include <QList>
#include <QString>

class SurfaceGraphe;

// The graphs as a user sees them on screen, each set up on its own window.
enum class ScenarioGraphe { SinusParDefaut, AcquisitionTerminee, TraceEnCours, TraceTermine };

// Every scenario with its name, for data-driven tests.
QList<QPair<QString, ScenarioGraphe>> ScenariosGraphe();

// Loads and shows the window of the scenario, draws it and returns its graph.
SurfaceGraphe &PreparerGraphe(ScenarioGraphe scenario);

// Unloads both graph windows.
void FermerGraphes();

// The drawing area of the surface as the screen gets it, at the screen's
// device pixel ratio, without the controls that lie over it.
QImage SaisieGraphe(SurfaceGraphe &surface);
