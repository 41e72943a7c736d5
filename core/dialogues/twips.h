#pragma once

#include <QRect>
#include <QWidget>
#include <cmath>

// Window layouts are given in twips: 15 twips to the pixel.
constexpr double TwipsParPixel = 15.0;

inline int Pixels(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsParPixel));
}

inline QRect RectTwips(double x, double y, double largeur, double hauteur)
{
    return {Pixels(x), Pixels(y), Pixels(largeur), Pixels(hauteur)};
}

inline QSize TailleTwips(double largeur, double hauteur)
{
    return {Pixels(largeur), Pixels(hauteur)};
}

// Puts a top-level window in the middle of its screen, moved as far as
// needed to show whole in the screen's available area.
void CentrerFenetre(QWidget &fenetre);
