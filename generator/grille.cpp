/*
 * Draws the empty plot for the output window and writes its status line. Grille clears the surface
 * first, then draws the axes with arrowheads, a grey frame, a dotted grid, tick marks, the voltage
 * labels and the time unit. LigneEtat builds the status text from shared state. Callers pass in
 * the time part, so the same line can show a time base or another mode.
 */
#include "generator/fenetre_cna.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "core/mesure/nombres.h"

#include <QLineEdit>

namespace {

const QColor GrisCadre(128, 128, 128);
// Colour value 7: practically black, yet not the pen colour.
const QColor CouleurPoints(7, 0, 0);
// Spacing of both the grid dots and the tick marks. Two steps, 25.4, is where the first tick sits,
// just below the frame top at 25.
constexpr double PasGrille = 12.7;

// The time axis runs along y = 280 from x = 30 to 370, with its arrowhead at the right end. The
// vertical axis runs at x = 51 from 295 up to 10, with its arrowhead at the top.
void Axes(SurfaceGraphe &surface)
{
    surface.Ligne(30, 280, 370, 280);
    surface.Ligne(365, 278, 370, 280);
    surface.Ligne(365, 282, 370, 280);
    surface.Ligne(51, 10, 51, 295);
    surface.Ligne(51, 10, 53, 15);
    surface.Ligne(51, 10, 49, 15);
}

// The positions advance by repeated addition, as the rows and ticks were
// always counted.
void Points(SurfaceGraphe &surface)
{
    // Rows 0, 12.7, … reach 304.8, since the next row, 317.5, is past 310. That gives 25 rows.
    // Columns stop at 393.7, which gives 32 columns.
    for (double ligne = 0; ligne <= 310; ligne += PasGrille)
        for (double colonne = 0; colonne <= 400; colonne += PasGrille)
            surface.Point(colonne, ligne, CouleurPoints);
}

void Graduations(SurfaceGraphe &surface)
{
    // Ticks run from 25.4 to 279.4, since 292.1 is past 290. That gives 21 ticks, each a short
    // line across the vertical axis.
    for (double y = 25.4; y <= 290; y += PasGrille)
        surface.Ligne(48, y, 55, y, CouleurPoints);
}

void EcrireA(SurfaceGraphe &surface, double x, double y, const QString &texte)
{
    surface.DefinirCourantX(x);
    surface.DefinirCourantY(y);
    surface.Ecrire(texte);
}

} // namespace

void FenetreCna::Grille()
{
    SurfaceGraphe &surface = *ImageGraphe;
    surface.Effacer();
    Axes(surface);
    // Grey frame top at y = 25 and right side at x = 350, enclosing the plot area.
    surface.Ligne(51, 25, 350, 25, GrisCadre);
    surface.Ligne(350, 25, 350, 281, GrisCadre);
    Points(surface);
    Graduations(surface);
    // 10V sits near the top at y = 15, 0V near the time axis at y = 265, and 5V midway.
    EcrireA(surface, 19, 143, QStringLiteral("5V"));
    EcrireA(surface, 19, 15, QStringLiteral("10V"));
    EcrireA(surface, 19, 265, QStringLiteral("0V"));
    EcrireA(surface, 370, 265, EtatCommun.UniteBaseCna);

    TextPort->setText(LigneEtat(QStringLiteral("    Base de Temps: ") + EtatCommun.LibelleBaseCna));
}

// The caller's piece goes between the resolution and the repetition count, so it must carry its
// own leading spaces.
QString FenetreCna::LigneEtat(const QString &morceauTemps)
{
    return QStringLiteral("Port: ") + EtatCommun.NomPort + QStringLiteral("    Résolution: ")
           + FormeNombre(EtatCommun.NbBitsCna) + EtatCommun.LibelleBitsCna + morceauTemps
           + QStringLiteral("    Répétition: ") + FormeNombre(EtatCommun.RepetitionsCna);
}
