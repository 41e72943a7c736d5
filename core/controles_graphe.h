#pragma once

#include "core/rendu_graphe.h"

#include <QRect>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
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
// The printer button, "BoutonImprimer", disabled until there is a whole
// graph to print.
QPushButton *CreerBoutonImprimer(QWidget *parent, const QRect &zone);

// Asks for a title and prints the window with it in place of the strip of
// buttons, then puts the strip back.
void ImprimerSousTitre(QWidget &fenetre, QLineEdit &titre, QWidget &bandeau);
