#pragma once

#include "core/rendu_graphe.h"

#include <QRect>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Controls the two graph windows share.

// The green read-only status line, "TextPort".
QLineEdit *CreerLigneEtat(QWidget *parent, const QRect &zone);

// The bold title box, "TextTitre", hidden until a page is printed.
QLineEdit *CreerTitre(QWidget *parent, const QRect &zone);

// The title box as a picture of the graph carries it, in the graph's pixels:
// only once it holds a title of the user's, not its initial text.
std::optional<TitreGraphe> TitreDuGraphe(const QLineEdit &titre, const QWidget &graphe);

// The cursors' readout as a picture of the graph carries it: only while shown.
std::optional<TitreGraphe> LectureDuGraphe(const QPlainTextEdit &lecture, const QWidget &graphe);
