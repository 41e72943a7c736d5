#include "core/graphe/fichier_graphe.h"

#include "core/dialogues/exportation.h"
#include "core/graphe/graphe_pdf.h"
#include "core/graphe/graphe_png.h"
#ifdef MIVOR_SVG
#include "core/graphe/graphe_svg.h"
#endif

#include <QFileInfo>

std::optional<FormatImage> FormatDuFichier(const QString &chemin)
{
    const QString extension = QFileInfo(chemin).suffix().toLower();
    if (extension == u"png")
        return FormatImage::Png;
#ifdef MIVOR_SVG
    if (extension == u"svg")
        return FormatImage::Svg;
#endif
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
#ifdef MIVOR_SVG
        return SvgGraphe(source);
#else
        break;
#endif
    case FormatImage::Pdf:
        return PdfGraphe(source);
    }
    return {};
}

bool EcrireGraphique(const QString &chemin, const SourceGraphe &source)
{
    return EcrireOuSignaler(chemin, ContenuGraphe(FormatDuFichier(chemin).value_or(FormatImage::Png), source));
}
