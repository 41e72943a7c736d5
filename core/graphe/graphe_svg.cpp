/*
 * Renders the graph as SVG bytes, using a QSvgGenerator that writes into a memory buffer.
 */
#include "core/graphe/graphe_svg.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

QByteArray SvgGraphe(const SourceGraphe &source)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    QSvgGenerator svg;
    svg.setOutputDevice(&tampon);
    svg.setSize(source.taille);
    svg.setViewBox(QRect(QPoint(), source.taille));
    // The document's physical size is the printed one.
    svg.setResolution(static_cast<int>(std::lround(1.0 / source.poucesParPixel)));
    QPainter peintre(&svg);
    if (!peintre.isActive())
        return {};
    PeindreGraphe(peintre, source);
    peintre.end();
    return octets;
}
