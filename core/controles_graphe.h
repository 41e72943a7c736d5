#pragma once

#include <QRect>

class QLineEdit;
class QPushButton;
class QWidget;

// Controls the two graph windows share.

// The green read-only status line, "TextPort".
QLineEdit *CreerLigneEtat(QWidget *parent, const QRect &zone);

// The bold title box, "TextTitre", hidden until a page is printed.
QLineEdit *CreerTitre(QWidget *parent, const QRect &zone);

// The printer button, "BoutonImprimer", disabled until there is a whole
// graph to print.
QPushButton *CreerBoutonImprimer(QWidget *parent, const QRect &zone);

// Asks for a title and prints the window with it in place of the strip of
// buttons, then puts the strip back.
void ImprimerSousTitre(QWidget &fenetre, QLineEdit &titre, QWidget &bandeau);
