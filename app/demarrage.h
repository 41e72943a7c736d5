#pragma once

// What mivor does around starting Qt, shared with the start-up benchmark so
// that it measures the program's own start.

// Before the application: the window's id on Wayland, and its desktop
// entry's name, whose icon the dock shows.
void NommerApplication();

// Once the application exists, before any window: Qt's own texts in French,
// whatever the locale (which still sets how numbers are written), and the
// program kept running when its last window closes, as Quitter ends it.
void PreparerApplication();
