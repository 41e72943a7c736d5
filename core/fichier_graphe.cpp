/*
 * Maps a file name's extension, in any case, to a picture format, and a format to the graph's
 * bytes in it; an unknown extension gives no format, so the caller can refuse the name before
 * anything is drawn.
 */
#include "core/fichier_graphe.h"

#include "core/graphe_pdf.h"
#include "core/graphe_png.h"
#include "core/graphe_svg.h"

#include <QFileInfo>

std::optional<FormatImage> FormatDuFichier(const QString &chemin)
{
    const QString extension = QFileInfo(chemin).suffix().toLower();
    if (extension == u"png")
        return FormatImage::Png;
    if (extension == u"svg")
        return FormatImage::Svg;
    if (extension == u"pdf")
        return FormatImage::Pdf;
    return std::nullopt;
}

QByteArray ContenuGraphe(FormatImage format, const SourceGraphe &source)
{
    switch (format) {
    case FormatImage::Png:
        return PngGraphe(source);
    case FormatImage::Svg:
        return SvgGraphe(source);
    case FormatImage::Pdf:
        return PdfGraphe(source);
    }
    return {};
}
