#pragma once

#include "core/graphe/rendu_graphe.h"

#include <QByteArray>
#include <QString>
#include <optional>

enum class FormatImage { Png, Svg, Pdf };

// The format a file name asks for by its extension, whatever its case.
std::optional<FormatImage> FormatDuFichier(const QString &chemin);
QByteArray ContenuGraphe(FormatImage format, const SourceGraphe &source);

// Writes the picture in the format the file's name asks for, PNG when it
// names none; a failure is told to the user.
bool EcrireGraphique(const QString &chemin, const SourceGraphe &source);
