#pragma once

#include <QImage>

class QLineEdit;
class QWidget;

// What the screen holds where a box of a window stands, once the event loop
// has drawn what was pending.
QImage AEcran(QWidget &fenetre, const QWidget &boite);

// What the screen would hold there with a plain box in its place, showing
// the same text with the same settings and focus.
QImage CommeUneCaseOrdinaire(QWidget &fenetre, QLineEdit &boite);
