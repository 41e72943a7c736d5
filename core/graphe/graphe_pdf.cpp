/*
 * Renders the graph as a one-page PDF held in memory. The page is exactly the graph's printed size
 * and has no margins. A painter on a QPdfWriter maps the page onto the graph's pixels and draws
 * through PeindreGraphe.
 */
#include "core/graphe/graphe_pdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Positions on the page, in dots per inch: finer than any printer.
constexpr int ResolutionPdf = 1200;

} // namespace

QByteArray PdfGraphe(const SourceGraphe &source)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        // The writer and painter live only in this block; destroying them finishes the PDF in the
        // buffer before the bytes are returned.
        QPdfWriter pdf(&tampon);
        pdf.setCreator(QStringLiteral("Mivor"));
        pdf.setResolution(ResolutionPdf);
        // ExactMatch keeps the custom size instead of snapping it to a nearby standard paper size.
        pdf.setPageSize(QPageSize(source.TaillePouces(), QPageSize::Inch, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter peintre(&pdf);
        if (!peintre.isActive())
            return {};
        // The window spans the graph's pixel size, so PeindreGraphe draws in surface pixels while
        // the output fills the whole page.
        peintre.setWindow(QRect(QPoint(), source.taille));
        PeindreGraphe(peintre, source);
    }
    return octets;
}
