#pragma once

#include "core/graphe/rendu_graphe.h"

#include <QByteArray>
#include <QString>
#include <optional>

enum class FormatImage { Png, Svg, Pdf };

// The format a file name asks for by its extension, whatever its case; none
// when it has no extension or one of a kind this build does not write (those
// the save dialog offers, FiltresGraphique).
std::optional<FormatImage> FormatDuFichier(const QString &chemin);
// The picture's bytes; empty when it could not be made.
QByteArray ContenuGraphe(FormatImage format, const SourceGraphe &source);

// Writes the picture in the format the file's name asks for. A name of no
// format written here, a picture that could not be made or a file that could
// not be written is told to the user, and nothing is written.
bool EcrireGraphique(const QString &chemin, const SourceGraphe &source);
