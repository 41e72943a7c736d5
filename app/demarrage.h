#pragma once

#include "app/echelle.h"

#include <optional>

// What mivor does around starting Qt, shared with the start-up benchmark so
// that it measures the program's own start.

// Before the application: the display scale asked (else the one remembered)
// capped to what the screen holds, given to Qt as its scale factor. Only a
// scale above 1 looks at the screen, through an application of Qt's made
// and dropped for it, so that a start at scale 1 costs nothing more.
EchelleEcran AppliquerEchelle(int argc, char *argv[], std::optional<double> demandee);

// Before the application: the window's id on Wayland, and its desktop
// entry's name, whose icon the dock shows.
void NommerApplication();

// Once the application exists, before any window: Qt's own texts in French,
// whatever the locale (which still sets how numbers are written), and the
// program kept running when its last window closes, as Quitter ends it.
void PreparerApplication();
