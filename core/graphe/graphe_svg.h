#pragma once

#include "core/graphe/rendu_graphe.h"

#include <QByteArray>

// The graph in SVG: lines, points and texts as vectors, at its printed size.
// Empty when it could not be drawn.
QByteArray SvgGraphe(const SourceGraphe &source);
