#pragma once

class QLineEdit;

// A display box redrawn up to once a frame, drawn on its own: the window
// beneath it is not painted again each time, and its frame is drawn once and
// kept. It looks exactly as a plain box would, provided nothing but the
// window's background lies under its rectangle, or nothing that a frame's
// edge covering whole pixels would let show: on a screen of fractional
// density the box is left as it is.
void RendreCaseOpaque(QLineEdit &boite);
