/*
 * Saves and copies what a run recorded: the measurements as text, and the graph as a picture
 * painted from the record. Each save item's handler asks for a path and hands it to an ...Sous
 * method, which does the writing. Graphique builds the one picture source that both saving and
 * copying the graph use.
 */
#include "acquisition/fenetre_acquis.h"

#include "core/dialogues/exportation.h"
#include "core/dialogues/twips.h"
#include "core/fichiers/nom_fichier.h"
#include "core/fichiers/tableau_mesures.h"
#include "core/graphe/controles_graphe.h"
#include "core/graphe/fichier_graphe.h"
#include "core/graphe/graphe_png.h"
#include "core/graphe/image_rapport.h"
#include "core/graphe/impression.h"
#include "core/graphe/surface_graphe.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

void FenetreAcquis::CreerBoutonEnregistrer(const BandeauGraphe &bandeau)
{
    // m_export keeps the whole set, so that ActiverEnregistrement can switch it in one call; the
    // separate members give each action a slot of its own.
    m_export = CreerMenuExport(*this, bandeau);
    BoutonEnregistrer = m_export.bouton;
    MenuEnregistrer = m_export.menu;
    EnregistrerMesures = m_export.enregistrerMesures;
    CopierMesures = m_export.copierMesures;
    EnregistrerGraphique = m_export.enregistrerGraphique;
    CopierGraphique = m_export.copierGraphique;
    connect(EnregistrerMesures, &QAction::triggered, this, &FenetreAcquis::EnregistrerMesures_Click);
    connect(CopierMesures, &QAction::triggered, this, &FenetreAcquis::CopierMesures_Click);
    connect(EnregistrerGraphique, &QAction::triggered, this, &FenetreAcquis::EnregistrerGraphique_Click);
    connect(CopierGraphique, &QAction::triggered, this, &FenetreAcquis::CopierGraphique_Click);
}

void FenetreAcquis::ActiverEnregistrement(bool actif)
{
    ActiverExport(m_export, actif);
}

void FenetreAcquis::EnregistrerMesures_Click()
{
    // The suggested name comes from the run's start time.
    const QString chemin = DemanderCheminEnregistrement(this, QStringLiteral("Enregistrer les mesures"),
                                                        NomFichierMesures(m_mesures.Reglages().debut),
                                                        FiltresMesures());
    // An empty path writes nothing.
    if (!chemin.isEmpty())
        EnregistrerMesuresSous(chemin);
}

bool FenetreAcquis::EnregistrerMesuresSous(const QString &chemin)
{
    // The same table as the clipboard copy, in the file's format, encoded as UTF-8.
    return EcrireOuSignaler(chemin, TexteMesures(m_mesures, FormatFichier()).toUtf8());
}

void FenetreAcquis::CopierMesures_Click()
{
    // The same table as the saved file, in the clipboard's format.
    CopierTexte(TexteMesures(m_mesures, FormatPressePapiers()));
}

SourceGraphe FenetreAcquis::Graphique()
{
    OptionsRapport options;
    // Without a title on the graph, options.titre keeps its default.
    if (const auto titre = TitreDuGraphe(*TextTitre, *ImageGraphe))
        options.titre = titre->texte;
    // The cursors placed on the record are drawn in the picture too.
    options.curseurs = m_curseurs;
    SourceGraphe source;
    source.taille = ImageGraphe->Image().size();
    source.poucesParPixel = PoucesParPixelImprime(*this);
    // The init-capture copies the record and options, so the picture shows this run even if the
    // window clears it or starts another before the source is drawn.
    source.dessin = [mesures = m_mesures, options](QPainter &peintre, const QRectF &zone) {
        PeindreRapport(peintre, zone, mesures, options);
    };
    return source;
}

void FenetreAcquis::EnregistrerGraphique_Click()
{
    // Only a suggestion: the user may pick another path.
    const QString nom = NomFichierDate(QStringLiteral("graphique"), m_mesures.Reglages().debut, QStringLiteral("png"));
    const QString chemin =
        DemanderCheminEnregistrement(this, QStringLiteral("Enregistrer le graphique"), nom, FiltresGraphique());
    if (!chemin.isEmpty())
        EnregistrerGraphiqueSous(chemin);
}

bool FenetreAcquis::EnregistrerGraphiqueSous(const QString &chemin)
{
    return EcrireGraphique(chemin, Graphique());
}

void FenetreAcquis::CopierGraphique_Click()
{
    CopierImage(ImageImprimable(Graphique()));
}
