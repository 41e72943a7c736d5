#include "acquisition/fenetre_acquis.h"

#include "core/controles_graphe.h"
#include "core/exportation.h"
#include "core/fichier_graphe.h"
#include "core/graphe_png.h"
#include "core/image_rapport.h"
#include "core/impression.h"
#include "core/surface_graphe.h"
#include "core/tableau_mesures.h"
#include "core/twips.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

namespace {

const QList<FiltreFichier> FiltresMesures = {
    {QStringLiteral("Mesures CSV"), QStringLiteral("csv")},
    {QStringLiteral("Texte"), QStringLiteral("txt")},
};

const QList<FiltreFichier> FiltresGraphique = {
    {QStringLiteral("Image PNG"), QStringLiteral("png")},
#ifdef MIVOR_SVG
    {QStringLiteral("Image SVG"), QStringLiteral("svg")},
#endif
    {QStringLiteral("Document PDF"), QStringLiteral("pdf")},
};

QString NomGraphique(const QDateTime &debut)
{
    return debut.toString(QStringLiteral("'graphique-'yyyy-MM-dd-HH'h'mm'.png'"));
}

} // namespace

void FenetreAcquis::CreerBoutonEnregistrer()
{
    BoutonEnregistrer = new QPushButton(FrameImpression);
    BoutonEnregistrer->setObjectName(QStringLiteral("BoutonEnregistrer"));
    BoutonEnregistrer->setGeometry(RectTwips(8040, 600, 495, 495));
    BoutonEnregistrer->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BoutonEnregistrer->setIconSize(QSize(16, 16));
    BoutonEnregistrer->setToolTip(QStringLiteral("Enregistrer ou copier les mesures"));
    connect(BoutonEnregistrer, &QPushButton::clicked, this, &FenetreAcquis::BoutonEnregistrer_Click);
    // Tab follows the strip from left to right.
    setTabOrder(BoutonAnnulStop, BoutonEnregistrer);
    setTabOrder(BoutonEnregistrer, BoutonImprimer);

    MenuEnregistrer = new QMenu(BoutonEnregistrer);
    MenuEnregistrer->setObjectName(QStringLiteral("MenuEnregistrer"));
    EnregistrerMesures = AjouterExport(QStringLiteral("EnregistrerMesures"),
                                       QStringLiteral("Enregistrer les mesures..."),
                                       &FenetreAcquis::EnregistrerMesures_Click);
    EnregistrerMesures->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    CopierMesures = AjouterExport(QStringLiteral("CopierMesures"), QStringLiteral("Copier les mesures"),
                                  &FenetreAcquis::CopierMesures_Click);
    CopierMesures->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    MenuEnregistrer->addSeparator();
    EnregistrerGraphique = AjouterExport(QStringLiteral("EnregistrerGraphique"),
                                         QStringLiteral("Enregistrer le graphique..."),
                                         &FenetreAcquis::EnregistrerGraphique_Click);
    CopierGraphique = AjouterExport(QStringLiteral("CopierGraphique"), QStringLiteral("Copier le graphique"),
                                    &FenetreAcquis::CopierGraphique_Click);
    ActiverEnregistrement(false);
}

QAction *FenetreAcquis::AjouterExport(const QString &nom, const QString &texte,
                                      void (FenetreAcquis::*gestionnaire)())
{
    QAction *item = MenuEnregistrer->addAction(texte, this, gestionnaire);
    item->setObjectName(nom);
    // Also on the window, so that its shortcut works while the menu is closed.
    addAction(item);
    return item;
}

void FenetreAcquis::ActiverEnregistrement(bool actif)
{
    BoutonEnregistrer->setEnabled(actif);
    for (QAction *item : MenuEnregistrer->actions())
        item->setEnabled(actif);
}

void FenetreAcquis::BoutonEnregistrer_Click()
{
    MenuEnregistrer->popup(BoutonEnregistrer->mapToGlobal(QPoint(0, BoutonEnregistrer->height())));
}

void FenetreAcquis::EnregistrerMesures_Click()
{
    const QString chemin = DemanderCheminEnregistrement(this, QStringLiteral("Enregistrer les mesures"),
                                                        NomFichierMesures(m_mesures.Reglages().debut),
                                                        FiltresMesures);
    if (!chemin.isEmpty())
        EnregistrerMesuresSous(chemin);
}

bool FenetreAcquis::EnregistrerMesuresSous(const QString &chemin)
{
    return EcrireOuSignaler(chemin, TexteMesures(m_mesures, FormatFichier()).toUtf8());
}

void FenetreAcquis::CopierMesures_Click()
{
    CopierTexte(TexteMesures(m_mesures, FormatPressePapiers()));
}

SourceGraphe FenetreAcquis::Graphique()
{
    OptionsRapport options;
    if (const auto titre = TitreDuGraphe(*TextTitre, *ImageGraphe))
        options.titre = titre->texte;
    options.curseurs = m_curseurs;
    SourceGraphe source;
    source.taille = ImageGraphe->Image().size();
    source.poucesParPixel = PoucesParPixelImprime(*this);
    source.dessin = [mesures = m_mesures, options](QPainter &peintre, const QRectF &zone) {
        PeindreRapport(peintre, zone, mesures, options);
    };
    return source;
}

void FenetreAcquis::EnregistrerGraphique_Click()
{
    const QString chemin = DemanderCheminEnregistrement(this, QStringLiteral("Enregistrer le graphique"),
                                                        NomGraphique(m_mesures.Reglages().debut),
                                                        FiltresGraphique);
    if (!chemin.isEmpty())
        EnregistrerGraphiqueSous(chemin);
}

bool FenetreAcquis::EnregistrerGraphiqueSous(const QString &chemin)
{
    const FormatImage format = FormatDuFichier(chemin).value_or(FormatImage::Png);
    return EcrireOuSignaler(chemin, ContenuGraphe(format, Graphique()));
}

void FenetreAcquis::CopierGraphique_Click()
{
    CopierImage(ImageImprimable(Graphique()));
}
