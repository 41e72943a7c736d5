#pragma once

#include <QRect>

class QLineEdit;
class QWidget;

// Controls the two graph windows share.

// The green read-only status line, "TextPort".
QLineEdit *CreerLigneEtat(QWidget *parent, const QRect &zone);

// The bold title box, "TextTitre", hidden until a page is printed.
QLineEdit *CreerTitre(QWidget *parent, const QRect &zone);
