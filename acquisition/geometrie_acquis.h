#pragma once

// Where the acquisition graph lies, in its user units.

// The x of the first sample; sample n is plotted at PremierX + n.
constexpr double PremierX = 51;
constexpr double DernierX = 550;
// The time axis: a value v is plotted at AxeTemps - v.
constexpr double AxeTemps = 390;
// The top of the plot, just below the strip of buttons.
constexpr double HautGraphe = 117;
