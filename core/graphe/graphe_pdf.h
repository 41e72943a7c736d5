#pragma once

#include "core/graphe/rendu_graphe.h"

#include <QByteArray>

// The graph in PDF, one page of its printed size: lines, points and texts as
// vectors. Empty when it could not be drawn.
QByteArray PdfGraphe(const SourceGraphe &source);
