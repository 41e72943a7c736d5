/*
 * Builds the widgets that graph windows share and turns some of them into what a picture or
 * printout of the graph carries. Widgets get fixed object names such as "Text<nom>" and
 * "Label<nom>", and TexteFigures relies on that pairing to find each box's caption.
 * CreerMenuExport needs the strip from CreerBandeauGraphe, since it places its button in the
 * strip's frame and sets Tab order between the strip's buttons. The title box is created hidden
 * with a placeholder; TitreDuGraphe ignores that placeholder and TexteSurGraphe maps the box into
 * the graph's pixels. ImprimerSousTitre shows the title in place of the strip only while printing,
 * and SourceDuGraphe gathers the surface's record and the title for a picture.
 */
#include "core/graphe/controles_graphe.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/fenetre_valeur.h"
#include "core/dialogues/twips.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/impression.h"
#include "core/graphe/surface_graphe.h"

#include <QAction>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// TitreDuGraphe compares against this text, so a title left as created is not carried into a
// picture.
const QString TexteInitialTitre = QStringLiteral("Titre du tracé");

QColor BordureTitre(const QPalette &palette)
{
    // Shared by StyleTitre and TexteSurGraphe, so the frame drawn in a picture matches the box's
    // frame on the page.
    return palette.window().color().darker(140);
}

// The title box is only ever seen on paper. The usual frame of a text box
// carries a faint translucent shadow, and a page with anything translucent is
// turned into one picture on its way to a PostScript printer: this frame is
// the same outline, opaque.
class StyleTitre : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *peintre,
                       const QWidget *controle) const override
    {
        // Only the line edit's frame is replaced; every other element goes to the base style.
        if (element != PE_FrameLineEdit) {
            QProxyStyle::drawPrimitive(element, option, peintre, controle);
            return;
        }
        peintre->save();
        peintre->setRenderHint(QPainter::Antialiasing);
        peintre->setPen(BordureTitre(option->palette));
        peintre->setBrush(Qt::NoBrush);
        // Insetting by half a pixel puts the one-pixel pen on pixel centres inside the rect, so
        // the outline stays whole and sharp.
        peintre->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        peintre->restore();
    }
};

} // namespace

TitreGraphe TexteSurGraphe(const QWidget &boite, const QString &texte, const QWidget &graphe)
{
    const QWidget *fenetre = graphe.window();
    // The box's corner goes through the common window into the graph's coordinates, less the
    // graph's contents offset, giving the position in the graph's own pixels.
    const QPoint coin = graphe.mapFrom(fenetre, boite.mapTo(fenetre, QPoint())) - graphe.contentsRect().topLeft();
    return TitreGraphe{texte, QRect(coin, boite.size()), boite.font(), BordureTitre(boite.palette())};
}

QLineEdit *CreerLigneEtat(QWidget *parent, const QRect &zone)
{
    auto *ligne = new QLineEdit(parent);
    ligne->setObjectName(QStringLiteral("TextPort"));
    ligne->setGeometry(zone);
    ligne->setEnabled(false);
    ligne->setToolTip(QStringLiteral("Adresse actuelle du Port"));
    // Disabled only so that it cannot be edited: it keeps its colours.
    QPalette vert = ligne->palette();
    vert.setColor(QPalette::Base, VertStatut);
    // A disabled widget draws with the Disabled colour group, so base and text are set there too,
    // keeping green on black.
    vert.setColor(QPalette::Disabled, QPalette::Base, VertStatut);
    vert.setColor(QPalette::Disabled, QPalette::Text, Noir);
    ligne->setPalette(vert);
    return ligne;
}

QLineEdit *CreerTitre(QWidget *parent, const QRect &zone)
{
    auto *titre = new QLineEdit(TexteInitialTitre, parent);
    titre->setObjectName(QStringLiteral("TextTitre"));
    titre->setGeometry(zone);
    QFont gras = titre->font();
    // Fixed at 12 points and bold, whatever the parent's font.
    gras.setPointSize(12);
    gras.setBold(true);
    titre->setFont(gras);
    auto *style = new StyleTitre;
    // Parented to the title so the style is deleted with it; setStyle does not take ownership.
    style->setParent(titre);
    titre->setStyle(style);
    titre->hide();
    return titre;
}

std::optional<TitreGraphe> TitreDuGraphe(const QLineEdit &titre, const QWidget &graphe)
{
    // An empty box or the untouched placeholder both mean no title.
    if (titre.text().isEmpty() || titre.text() == TexteInitialTitre)
        return std::nullopt;
    return TexteSurGraphe(titre, titre.text(), graphe);
}

namespace {

QVBoxLayout *DispositionFenetre(QWidget &fenetre, const QString &titre)
{
    fenetre.setWindowTitle(titre);
    fenetre.setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));
    auto *disposition = new QVBoxLayout(&fenetre);
    // No margins or spacing, so the zone fills the window's client area exactly.
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    return disposition;
}

// Asks for the whole zone it scrolls, so that the window opens at the size
// that shows it all with no bar, where the screen has room for it.
class DefilementZone : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return widget()->size(); }
};

} // namespace

QWidget *CreerZoneCliente(QWidget &fenetre, const QString &titre, int largeurTwips, int hauteurTwips)
{
    QVBoxLayout *disposition = DispositionFenetre(fenetre, titre);
    // SetFixedSize holds the window to its layout's hint, which is the zone's fixed size, so the
    // window cannot be resized.
    disposition->setSizeConstraint(QLayout::SetFixedSize);
    auto *zone = new QWidget(&fenetre);
    zone->setFixedSize(TailleTwips(largeurTwips, hauteurTwips));
    disposition->addWidget(zone);
    return zone;
}

QWidget *CreerZoneDefilante(QWidget &fenetre, const QString &titre, int largeurTwips, int hauteurTwips)
{
    QVBoxLayout *disposition = DispositionFenetre(fenetre, titre);
    // SetMinAndMaxSize lets the window shrink below the zone, which the scroll area then scrolls,
    // and never grow past it.
    disposition->setSizeConstraint(QLayout::SetMinAndMaxSize);
    auto *defilement = new DefilementZone(&fenetre);
    defilement->setObjectName(QStringLiteral("DefilementZone"));
    defilement->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control, each scrolled into view.
    defilement->setFocusPolicy(Qt::NoFocus);
    auto *zone = new QWidget;
    zone->setFixedSize(TailleTwips(largeurTwips, hauteurTwips));
    defilement->setWidget(zone);
    // Capping the scroll area at the zone's size stops the window from growing past it, leaving an
    // empty margin.
    defilement->setMaximumSize(zone->size());
    disposition->addWidget(defilement);
    return zone;
}

QLineEdit *CreerCaseFigure(QWidget *cadre, const QString &nom, const QString &legende, double x, double y,
                           double largeur)
{
    auto *etiquette = new QLabel(legende, cadre);
    etiquette->setObjectName(QStringLiteral("Label") + nom);
    // The caption is 255 twips high and the box, 360 high, starts right under it.
    etiquette->setGeometry(RectTwips(x, y, largeur, 255));
    auto *boite = new QLineEdit(cadre);
    boite->setObjectName(QStringLiteral("Text") + nom);
    boite->setGeometry(RectTwips(x, y + 255, largeur, 360));
    boite->setReadOnly(true);
    // A display: a screen reader reads it, Tab passes it by.
    boite->setFocusPolicy(Qt::ClickFocus);
    // Ties the caption to the box, so the box is what the caption names.
    etiquette->setBuddy(boite);
    return boite;
}

QString TexteFigures(const QWidget &cadre, const std::vector<QLineEdit *> &boites, int parLigne)
{
    QStringList lignes, ligne;
    for (std::size_t i = 0; i < boites.size(); ++i) {
        // Recovers nom by removing the "Text" prefix and looks up the matching "Label<nom>" in the
        // same frame, as CreerCaseFigure names them.
        const QString nom = boites[i]->objectName().mid(QStringLiteral("Text").size());
        const auto *etiquette = cadre.findChild<QLabel *>(QStringLiteral("Label") + nom);
        ligne << etiquette->text() + QStringLiteral(" : ") + boites[i]->text();
        // A line closes at parLigne figures or at the last box: 5 boxes at 2 a line give lines of
        // 2, 2 and 1, with four spaces between the figures of a line.
        if (ligne.size() == parLigne || i + 1 == boites.size()) {
            lignes << ligne.join(QStringLiteral("    "));
            ligne.clear();
        }
    }
    return lignes.join(u'\n');
}

BandeauGraphe CreerBandeauGraphe(QWidget *graphe, int hauteurTwips)
{
    auto *cadre = new QFrame(graphe);
    cadre->setObjectName(QStringLiteral("FrameImpression"));
    // Spans 9375 twips from the graph's top-left corner, over the graph.
    cadre->setGeometry(RectTwips(0, 0, 9375, hauteurTwips));
    cadre->setFrameStyle(QFrame::NoFrame);
    cadre->setAutoFillBackground(true);
    QPalette fond = cadre->palette();
    // Filled with the standard scheme's window background, so the strip is white like the graph.
    fond.setColor(QPalette::Window, CouleurSysteme(CouleurFondFenetre));
    cadre->setPalette(fond);

    QLineEdit *ligneEtat = CreerLigneEtat(cadre, RectTwips(240, 120, 9135, 285));

    auto *mesure = new QPushButton(QStringLiteral("Mesure"), cadre);
    mesure->setObjectName(QStringLiteral("BoutonMesure"));
    mesure->setGeometry(RectTwips(3120, 600, 1335, 375));
    // Default button: Enter in the window starts a measurement.
    mesure->setDefault(true);

    auto *arreter = new QPushButton(QStringLiteral("Arrêter"), cadre);
    arreter->setObjectName(QStringLiteral("BoutonAnnulStop"));
    arreter->setGeometry(RectTwips(4560, 600, 1335, 375));
    arreter->setEnabled(false);

    auto *imprimer = new QPushButton(cadre);
    imprimer->setObjectName(QStringLiteral("BoutonImprimer"));
    imprimer->setGeometry(RectTwips(8640, 600, 495, 495));
    imprimer->setIcon(QIcon(QStringLiteral(":/images/imprimante.png")));
    imprimer->setIconSize(QSize(16, 16));
    imprimer->setToolTip(QStringLiteral("Imprimer la courbe"));
    imprimer->setEnabled(false);
    return {cadre, ligneEtat, mesure, arreter, imprimer};
}

namespace {

QAction *AjouterExport(QWidget &fenetre, QMenu *menu, const QString &nom, const QString &texte)
{
    QAction *item = menu->addAction(texte);
    item->setObjectName(nom);
    // Also on the window, so that its shortcut works while the menu is closed.
    fenetre.addAction(item);
    return item;
}

} // namespace

MenuExport CreerMenuExport(QWidget &fenetre, const BandeauGraphe &bandeau)
{
    auto *bouton = new QPushButton(bandeau.cadre);
    bouton->setObjectName(QStringLiteral("BoutonEnregistrer"));
    bouton->setGeometry(RectTwips(8040, 600, 495, 495));
    bouton->setIcon(fenetre.style()->standardIcon(QStyle::SP_DialogSaveButton));
    bouton->setIconSize(QSize(16, 16));
    bouton->setToolTip(QStringLiteral("Enregistrer ou copier les mesures"));
    // Tab follows the strip from left to right.
    QWidget::setTabOrder(bandeau.arreter, bouton);
    QWidget::setTabOrder(bouton, bandeau.imprimer);

    auto *menu = new QMenu(bouton);
    menu->setObjectName(QStringLiteral("MenuEnregistrer"));
    QObject::connect(bouton, &QPushButton::clicked, menu,
                     [bouton, menu] { menu->popup(bouton->mapToGlobal(QPoint(0, bouton->height()))); });
    MenuExport menuExport{bouton, menu, nullptr, nullptr, nullptr, nullptr};
    menuExport.enregistrerMesures = AjouterExport(fenetre, menu, QStringLiteral("EnregistrerMesures"),
                                                  QStringLiteral("Enregistrer les mesures..."));
    menuExport.enregistrerMesures->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    menuExport.copierMesures =
        AjouterExport(fenetre, menu, QStringLiteral("CopierMesures"), QStringLiteral("Copier les mesures"));
    menuExport.copierMesures->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    menu->addSeparator();
    menuExport.enregistrerGraphique = AjouterExport(fenetre, menu, QStringLiteral("EnregistrerGraphique"),
                                                    QStringLiteral("Enregistrer le graphique..."));
    menuExport.copierGraphique =
        AjouterExport(fenetre, menu, QStringLiteral("CopierGraphique"), QStringLiteral("Copier le graphique"));
    // Starts disabled until a measurement gives something to keep.
    ActiverExport(menuExport, false);
    return menuExport;
}

void ActiverExport(const MenuExport &menuExport, bool actif)
{
    menuExport.bouton->setEnabled(actif);
    // Every action of the menu, separator included, follows the button's state.
    for (QAction *item : menuExport.menu->actions())
        item->setEnabled(actif);
}

void ImprimerSousTitre(QWidget &fenetre, QLineEdit &titre, QWidget &bandeau)
{
    Valeur().Texte->setText(QStringLiteral("Donner un titre..."));
    // The title is whatever EtatCommun.Reponse holds once the dialog returns.
    Valeur().exec();
    titre.setText(EtatCommun.Reponse);
    // The title is shown and the strip hidden only around the print, then the window is put back
    // as it was.
    titre.show();
    bandeau.hide();
    ImprimerFenetre(fenetre);
    titre.hide();
    bandeau.show();
}

SourceGraphe SourceDuGraphe(const SurfaceGraphe &surface, QWidget &fenetre, const QLineEdit *titre)
{
    SourceGraphe source;
    // The source holds the addresses of the surface's record and overlay, so it must be used while
    // the surface lives.
    source.enregistrement = &surface.Enregistrement();
    source.surimpression = &surface.Surimpression();
    source.taille = surface.Image().size();
    if (titre)
        source.titre = TitreDuGraphe(*titre, surface);
    source.poucesParPixel = PoucesParPixelImprime(fenetre);
    return source;
}
