#pragma once

#include <QString>

class QWidget;

// Prints what the window shows inside its frame on the default printer, scaled
// to fit the page with its proportions kept. When nothing can be printed the
// user is told in the message window and false comes back.
bool ImprimerFenetre(QWidget &fenetre);

// Sends every following page to this PDF file instead of the printer; an
// empty path goes back to the printer.
void DefinirSortieImpressionPdf(const QString &chemin);
