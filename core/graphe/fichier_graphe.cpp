/*
 * Turns a file name into a picture format and writes the graph in it. EcrireGraphique asks
 * FormatDuFichier for the format, ContenuGraphe has the PNG, SVG or PDF renderer make the bytes,
 * and EcrireOuSignaler writes them. An extension is accepted only when the save dialog's filters
 * (FiltresGraphique) list it and FormatDeLExtension maps it. Each refusal or failure is told to
 * the user through SignalerNonEnregistre, and false comes back.
 */
#include "core/graphe/fichier_graphe.h"

#include "core/dialogues/exportation.h"
#include "core/graphe/graphe_pdf.h"
#include "core/graphe/graphe_png.h"
#ifdef MIVOR_SVG
#include "core/graphe/graphe_svg.h"
#endif

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace {

// Compares exactly, so the extension must already be lowercased, as FormatDuFichier does.
std::optional<FormatImage> FormatDeLExtension(const QString &extension)
{
    if (extension == u"png")
        return FormatImage::Png;
    if (extension == u"svg")
        return FormatImage::Svg;
    if (extension == u"pdf")
        return FormatImage::Pdf;
    return std::nullopt;
}

// Why a picture of that extension is refused, naming those written here:
// "Mivor n'enregistre pas les images en .jpg, seulement en .png, .svg ou .pdf".
QString RaisonFormatRefuse(const QString &extension)
{
    QStringList ecrits;
    for (const FiltreFichier &filtre : FiltresGraphique())
        ecrits << QStringLiteral(".") + filtre.extension;
    // With two filters, say png and pdf, the joined part holds only ".png" and the message reads
    // "seulement en .png ou .pdf".
    const QString dernier = ecrits.takeLast();
    const QString refuse = extension.isEmpty() ? QStringLiteral("sans extension") : QStringLiteral("en .") + extension;
    return QStringLiteral("Mivor n'enregistre pas les images %1, seulement en %2 ou %3")
        .arg(refuse, ecrits.join(QStringLiteral(", ")), dernier);
}

} // namespace

std::optional<FormatImage> FormatDuFichier(const QString &chemin)
{
    const QString extension = QFileInfo(chemin).suffix().toLower();
    const QList<FiltreFichier> &ecrits = FiltresGraphique();
    // Either check alone is not enough: an extension the filters list but FormatDeLExtension
    // cannot map, or the reverse, yields none.
    const bool ecrit = std::any_of(ecrits.begin(), ecrits.end(),
                                   [&](const FiltreFichier &filtre) { return filtre.extension == extension; });
    return ecrit ? FormatDeLExtension(extension) : std::nullopt;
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
        // In a build without MIVOR_SVG the Svg case falls to the empty result, which
        // EcrireGraphique reports as a picture that could not be made.
        break;
#endif
    case FormatImage::Pdf:
        return PdfGraphe(source);
    }
    return {};
}

bool EcrireGraphique(const QString &chemin, const SourceGraphe &source)
{
    const std::optional<FormatImage> format = FormatDuFichier(chemin);
    if (!format) {
        // The suffix is passed as typed, not lowercased, so the message repeats the user's own
        // case.
        SignalerNonEnregistre(RaisonFormatRefuse(QFileInfo(chemin).suffix()));
        return false;
    }
    const QByteArray contenu = ContenuGraphe(*format, source);
    // Each renderer signals failure only by returning empty bytes, so this is the one check needed
    // here.
    if (contenu.isEmpty()) {
        SignalerNonEnregistre(QStringLiteral("l'image n'a pas pu être produite"));
        return false;
    }
    return EcrireOuSignaler(chemin, contenu);
}
