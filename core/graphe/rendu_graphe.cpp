#include "core/graphe/rendu_graphe.h"

#include "core/graphe/enregistrement_dessin.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace {

// On paper a line is as wide as a pixel of the surface, as in the printout.
constexpr double TraitPapier = 1.0;
// Text sits inside a title box as a text box places it.
constexpr int MargeTitre = 4;

// Fonts are sized in points, which a device turns into its own pixels: the
// retained image the surface shows is at the default resolution of an image.
double EchellePolices(const QPainter &peintre)
{
    return double(QImage(1, 1, QImage::Format_RGB32).logicalDpiY()) / peintre.device()->logicalDpiY();
}

void PeindreTitre(QPainter &peintre, const TitreGraphe &titre, double echellePolices)
{
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(titre.bordure);
    peintre.setBrush(Qt::white);
    peintre.drawRoundedRect(QRectF(titre.zone).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    QFont police = titre.police;
    if (police.pointSizeF() > 0)
        police.setPointSizeF(police.pointSizeF() * echellePolices);
    peintre.setFont(police);
    peintre.setPen(Qt::black);
    peintre.drawText(titre.zone.adjusted(MargeTitre, 0, -MargeTitre, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     titre.texte);
    peintre.restore();
}

} // namespace

void PeindreGraphe(QPainter &peintre, const SourceGraphe &source)
{
    const QRect zone(QPoint(), source.taille);
    if (source.dessin) {
        source.dessin(peintre, zone);
        return;
    }
    const double echellePolices = EchellePolices(peintre);
    peintre.fillRect(zone, Qt::white);
    for (const EnregistrementDessin *enregistrement : {source.enregistrement, source.surimpression}) {
        if (enregistrement)
            enregistrement->Rejouer(peintre, zone, TraitPapier, echellePolices);
    }
    for (const std::optional<TitreGraphe> &boite : {source.titre, source.legende}) {
        if (boite)
            PeindreTitre(peintre, *boite, echellePolices);
    }
}
