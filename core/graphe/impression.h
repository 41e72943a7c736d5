#pragma once

#include <QRect>
#include <QSizeF>
#include <QString>

class QWidget;

// Prints what the window shows inside its frame on the default printer, scaled
// to fit the page with its proportions kept. When nothing can be printed the
// user is told in the message window and false comes back.
bool ImprimerFenetre(QWidget &fenetre);

// Sends every following page to this PDF file instead of the printer; an
// empty path goes back to the printer.
void DefinirSortieImpressionPdf(const QString &chemin);

// What the printout shows of the window: inside its frame, less its menu bar;
// the whole client zone where the window scrolls it.
QRect ZoneImprimee(QWidget &fenetre);
// How many units of the page one unit of the zone takes when the zone is
// scaled to fit the page with its proportions kept.
double EchelleSurPage(const QSizeF &page, const QSizeF &zone);
// How wide one of the window's pixels comes out on the page the printout
// takes, in inches.
double PoucesParPixelImprime(QWidget &fenetre);
