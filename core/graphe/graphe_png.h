#pragma once

#include "core/graphe/rendu_graphe.h"

#include <QByteArray>
#include <QImage>

// The lowest resolution of a picture at its printed size.
constexpr double PointsParPouceImage = 300;

// The graph as an image of at least 300 dots per inch at the size it has on
// the printed page, which the image carries as its resolution.
QImage ImageImprimable(const SourceGraphe &source);
QByteArray PngGraphe(const SourceGraphe &source);
