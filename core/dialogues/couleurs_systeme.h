#pragma once

#include <QColor>

// System colours by index, as in the standard colour scheme: 9 caption text
// (white), 11 inactive border (light grey), 15 button face (light grey).
QColor CouleurSysteme(int index);

constexpr int CouleurTexteTitre = 9;
constexpr int CouleurBordureInactive = 11;
constexpr int CouleurFaceBouton = 15;

inline const QColor GrisClair{192, 192, 192};
inline const QColor Rouge{255, 0, 0};
inline const QColor Jaune{255, 255, 0};
inline const QColor Noir{0, 0, 0};
inline const QColor VertStatut{192, 255, 192};
