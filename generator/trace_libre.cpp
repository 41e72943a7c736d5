/*
 * Lets the user draw the signal by hand on the graph. Tracer_Click clears the graph and arms
 * drawing. A press starts a red line, and moves extend it only to the right inside the plot area.
 * A release in the end zone reads the red curve back into the sample table, repainting each red
 * pixel found in yellow.
 */
#include "generator/fenetre_cna.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"

namespace {

// Rows scanned for red pixels, just above the frame top at 25 down to the time axis at 280.
constexpr int HautLecture = 24;
constexpr int BasLecture = 280;

// The curve only advances to the right, within the plot area and a little
// past its right border.
bool PointAccepte(double x, double y)
{
    // x must strictly exceed the last accepted x, so the curve never turns back. The 51 to 360
    // range lets it reach slightly past the frame edge at 350.
    return x >= 51 && x <= 360 && y >= 25 && y <= 280 && x > EtatCommun.DernierX;
}

bool DansZoneDeFin(double x)
{
    // A release counts as finishing only from x = 350 to 379, just right of the frame.
    return x > 349 && x < 380;
}

// Each column keeps its lowest red pixel; a column without one keeps its
// entry. Every find is repainted yellow as it is read.
void LireCourbe(SurfaceGraphe &surface)
{
    // Only the colour bits are compared, so the alpha of the surface pixel does not matter.
    const QRgb rouge = Rouge.rgb() & RGB_MASK;
    for (int x = PremierEchantillon; x <= DernierEchantillon; ++x) {
        // Scanning top to bottom and overwriting keeps the last, lowest red pixel. With red at y =
        // 100 and 102, the entry becomes 102.
        for (int y = HautLecture; y <= BasLecture; ++y) {
            if (surface.Couleur(x, y) != rouge)
                continue;
            surface.Point(x, y, Jaune);
            EtatCommun.Echantillons[x] = static_cast<std::int16_t>(y);
        }
    }
}

} // namespace

void FenetreCna::Tracer_Click()
{
    Init();
    ImageGraphe->Effacer();
    Grille();
    // Starting DernierX at PremierEchantillon means the first accepted point lies to its right.
    EtatCommun.DernierX = PremierEchantillon;
    EtatCommun.TraceAutorise = true;
    EtatCommun.PremierPointPose = false;
    ImageGraphe->setToolTip(QStringLiteral("Tracer la courbe avec la souris dans cette zone"));
}

void FenetreCna::ImageGraphe_MouseDown(Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y)
{
    if (!EtatCommun.TraceAutorise || !PointAccepte(x, y))
        return;
    ImageGraphe->DefinirCourantX(EtatCommun.DernierX);
    // The first press starts the line at the press height. Later presses join from the last point,
    // so the curve stays continuous.
    if (EtatCommun.PremierPointPose) {
        ImageGraphe->DefinirCourantY(EtatCommun.DernierY);
    } else {
        ImageGraphe->DefinirCourantY(y);
        EtatCommun.PremierPointPose = true;
    }
    ImageGraphe->LigneVers(x, y, Rouge);
    EtatCommun.DernierX = x;
    EtatCommun.DernierY = y;
    EtatCommun.TraceEnCours = true;
}

void FenetreCna::ImageGraphe_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y)
{
    if (!EtatCommun.TraceEnCours || !PointAccepte(x, y))
        return;
    ImageGraphe->Ligne(EtatCommun.DernierX, EtatCommun.DernierY, x, y, Rouge);
    EtatCommun.DernierX = x;
    EtatCommun.DernierY = y;
}

void FenetreCna::ImageGraphe_MouseUp(Qt::MouseButtons, Qt::KeyboardModifiers, double x, double)
{
    // Drawing stops on every release. Outside the end zone, drawing stays armed, so the next press
    // continues the curve.
    EtatCommun.TraceEnCours = false;
    if (!EtatCommun.TraceAutorise || !DansZoneDeFin(x))
        return;
    ImageGraphe->DefinirDessinPersistant(false);
    ImageGraphe->setToolTip(QString());
    LireCourbe(*ImageGraphe);
    ImageGraphe->DefinirDessinPersistant(true);
    Init();
}
