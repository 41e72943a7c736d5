#pragma once

#include "core/graphe/rendu_graphe.h"

#include <QByteArray>
#include <QImage>

// The lowest resolution of a picture at its printed size.
constexpr double PointsParPouceImage = 300;

// The graph as an image of at least 300 dots per inch at the size it has on
// the printed page, which the image carries as its resolution; null when
// it could not be made.
QImage ImageImprimable(const SourceGraphe &source);
// Empty when the image could not be made or encoded.
QByteArray PngGraphe(const SourceGraphe &source);
