#include "core/graphe/graphe_png.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double MetresParPouce = 0.0254;

} // namespace

QImage ImageImprimable(const SourceGraphe &source)
{
    // Whole image pixels per surface pixel keep every point and line square.
    const int finesse = std::max(1, static_cast<int>(std::ceil(PointsParPouceImage * source.poucesParPixel)));
    QImage image(source.taille * finesse, QImage::Format_RGB32);
    // Nothing to draw on (no size, or no memory for it): left null, which
    // saves as nothing.
    if (image.isNull())
        return image;
    const int pointsParMetre = static_cast<int>(std::ceil(finesse / source.poucesParPixel / MetresParPouce));
    image.setDotsPerMeterX(pointsParMetre);
    image.setDotsPerMeterY(pointsParMetre);
    QPainter peintre(&image);
    peintre.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    peintre.scale(finesse, finesse);
    PeindreGraphe(peintre, source);
    peintre.end();
    return image;
}

QByteArray PngGraphe(const SourceGraphe &source)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    if (!ImageImprimable(source).save(&tampon, "PNG"))
        return {};
    return octets;
}
