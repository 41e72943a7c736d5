#pragma once

#include <QImage>

class MesuresAcquis;

// Figures of the guide, drawn for it at three times screen resolution so that
// they stay sharp on paper. Their logical size is that of a 96 dpi screen.
QImage FigureEchelles();
QImage FigureBits();
QImage FigureSchemaBlocs();
QImage FigureSchemaCna();
QImage FigureEntreeProtegee();
QImage FigureCable();
QImage FigureBouclage();
QImage FigureBoucleControleur();

// A run's samples as a spreadsheet shows them, the first rows beside the
// chart of U against t.
QImage DessinerMesuresTableur(const MesuresAcquis &mesures);
QImage FigureCaracteristique();

// Sampling: a sine sampled too slowly, the apparent frequency against the
// real one, and the function generator wired to the input.
QImage FigureSousEchantillonnage();
QImage FigureRepliement();
QImage FigureBranchementGenerateur();
