#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// How the windows fit a screen, a classroom projector's first: the display
// scale a screen allows and where a window opens. Sizes are in the screen's
// pixels at scale 1.

// What a window manager usually adds around a window: a title bar about
// 30 px tall and thin borders. A taskbar is already out of a screen's
// available area.
constexpr QSize CadreHabituel(8, 30);

// The tallest a window may be at scale 1, so that with its frame it fits a
// 1024 × 768 screen whose taskbar takes 48 px.
constexpr int HauteurFenetreMaximale = 690;

// The smallest size every one of the program's windows can take at scale 1,
// frame excluded, with room for a taller menu bar: the main window, 638 ×
// 469 px here, is the largest. The scale a screen allows follows from it.
constexpr QSize TailleFenetresMaximale(640, 480);

// The largest scale up to the one asked at which a window of that size with
// its usual frame fits the available area: the one asked when it fits, else
// a tenth below what fits, never below 1 (the windows' own size).
double EchelleApplicable(double demandee, const QSize &zoneDisponible,
                         const QSize &fenetre = TailleFenetresMaximale);

// Where a window, frame included, opens: centred on the screen, then moved
// into the available area as far as needed to show whole; a window larger
// than the area shows its top left corner, where its title bar is.
QPoint PositionVisible(const QSize &tailleAvecCadre, const QRect &ecran, const QRect &zoneDisponible);
