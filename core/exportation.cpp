/*
 * Gathers the save and copy steps the windows share: a save dialog built from a list of file kinds
 * that also fixes the extension of the chosen path, the fixed lists of those kinds, a file write
 * whose failure is shown to the user, clipboard copies of text or a picture, and a SourceGraphe
 * filled from a window's graph surface. An empty path from DemanderCheminEnregistrement means the
 * user cancelled, so it is checked before anything is written.
 */
#include "core/exportation.h"

#include "core/controles_graphe.h"
#include "core/ecriture_fichier.h"
#include "core/fenetre_msg.h"
#include "core/fenetres.h"
#include "core/impression.h"
#include "core/surface_graphe.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The dialog's filter text: {"Texte", "txt"} gives "Texte (*.txt)".
QString TexteFiltre(const FiltreFichier &filtre)
{
    return QStringLiteral("%1 (*.%2)").arg(filtre.libelle, filtre.extension);
}

// True when the path's last suffix matches any offered extension in any case, so "a.CSV" passes
// against "csv"; a path with no suffix never matches.
bool ExtensionOfferte(const QString &chemin, const QList<FiltreFichier> &filtres)
{
    const QString extension = QFileInfo(chemin).suffix();
    return std::any_of(filtres.begin(), filtres.end(), [&extension](const FiltreFichier &filtre) {
        return extension.compare(filtre.extension, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QString DemanderCheminEnregistrement(QWidget *parent, const QString &titre, const QString &nomPropose,
                                     const QList<FiltreFichier> &filtres)
{
    QStringList textes;
    for (const FiltreFichier &filtre : filtres)
        textes << TexteFiltre(filtre);
    // Start in the documents folder, or in home when that folder does not exist.
    QDir dossier(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!dossier.exists())
        dossier = QDir::home();
    // The first kind is preselected; the dialog writes the filter the user picked back into
    // choisi.
    QString choisi = textes.value(0);
    QString chemin = QFileDialog::getSaveFileName(parent, titre, dossier.filePath(nomPropose),
                                                  textes.join(QStringLiteral(";;")), &choisi);
    // A cancel (empty path) or a path already carrying an offered extension comes back as is.
    if (chemin.isEmpty() || ExtensionOfferte(chemin, filtres))
        return chemin;
    // indexOf gives -1 when choisi matches no filter text, clamped to the first kind; "mesure.dat"
    // saved with "Texte (*.txt)" chosen becomes "mesure.dat.txt".
    const auto indice = std::max<qsizetype>(0, textes.indexOf(choisi));
    return chemin + QLatin1Char('.') + filtres.value(indice).extension;
}

const QList<FiltreFichier> &FiltresMesures()
{
    static const QList<FiltreFichier> filtres = {
        {QStringLiteral("Mesures CSV"), QStringLiteral("csv")},
        {QStringLiteral("Texte"), QStringLiteral("txt")},
    };
    return filtres;
}

const QList<FiltreFichier> &FiltresGraphique()
{
    // The SVG entry exists only when MIVOR_SVG is defined, so positions in this list differ
    // between builds.
    static const QList<FiltreFichier> filtres = {
        {QStringLiteral("Image PNG"), QStringLiteral("png")},
#ifdef MIVOR_SVG
        {QStringLiteral("Image SVG"), QStringLiteral("svg")},
#endif
        {QStringLiteral("Document PDF"), QStringLiteral("pdf")},
    };
    return filtres;
}

bool EcrireOuSignaler(const QString &chemin, const QByteArray &contenu)
{
    QString raison;
    if (EcrireFichier(chemin, contenu, raison))
        return true;
    SignalerErreur(QStringLiteral("Fichier non enregistré : %1.").arg(raison));
    return false;
}

void CopierTexte(const QString &texte)
{
    QApplication::clipboard()->setText(texte);
}

void CopierImage(const QImage &image)
{
    QApplication::clipboard()->setImage(image);
}

SourceGraphe SourceDuGraphe(const SurfaceGraphe &surface, QWidget &fenetre, const QLineEdit *titre)
{
    SourceGraphe source;
    // The source keeps the addresses of the surface's own objects, so it must not outlive the
    // surface.
    source.enregistrement = &surface.Enregistrement();
    source.surimpression = &surface.Surimpression();
    source.taille = surface.Image().size();
    // Without a title box the title keeps the default SourceGraphe gives it.
    if (titre)
        source.titre = TitreDuGraphe(*titre, surface);
    source.poucesParPixel = PoucesParPixelImprime(fenetre);
    return source;
}
