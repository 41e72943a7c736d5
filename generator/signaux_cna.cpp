/*
 * Puts a signal shape on the output graph and copies the graph to the clipboard as an image.
 * AfficherForme resets the window, clears the surface, redraws the grid and then draws and stores
 * the shape. The six shape buttons use it, and so does opening a file.
 */
#include "generator/fenetre_cna.h"

#include "core/dialogues/exportation.h"
#include "core/graphe/controles_graphe.h"
#include "core/graphe/graphe_png.h"
#include "core/graphe/surface_graphe.h"

void FenetreCna::AfficherForme(const FormeSignal &forme)
{
    Init();
    ImageGraphe->Effacer();
    Grille();
    // The shape comes last so it lies over the grid, and storing it replaces the sample table.
    TracerEtStocker(forme);
}

void FenetreCna::ChoisirSignal(Signal signal)
{
    AfficherForme(CalculerSignal(signal));
}

void FenetreCna::Sinus_Click() { ChoisirSignal(Signal::Sinus); }
void FenetreCna::Carre_Click() { ChoisirSignal(Signal::Carre); }
void FenetreCna::Triangle_Click() { ChoisirSignal(Signal::Triangle); }
void FenetreCna::Rampe_Click() { ChoisirSignal(Signal::Rampe); }
void FenetreCna::Echelon_Click() { ChoisirSignal(Signal::Echelon); }
void FenetreCna::Impulsion_Click() { ChoisirSignal(Signal::Impulsion); }

void FenetreCna::CopierGraphique_Click()
{
    CopierImage(ImageImprimable(SourceDuGraphe(*ImageGraphe, *this)));
}
