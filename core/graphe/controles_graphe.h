#pragma once

#include "core/graphe/rendu_graphe.h"

#include <QRect>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;
class SurfaceGraphe;

// Controls the graph windows share.

// Index of the window background in the standard colour scheme: a graph and
// its strip are white, as on paper.
constexpr int CouleurFondFenetre = 5;

// The green read-only status line, "TextPort".
QLineEdit *CreerLigneEtat(QWidget *parent, const QRect &zone);

// The bold title box, "TextTitre", hidden until a page is printed.
QLineEdit *CreerTitre(QWidget *parent, const QRect &zone);

// The title box as a picture of the graph carries it, in the graph's pixels:
// only once it holds a title of the user's, not its initial text.
std::optional<TitreGraphe> TitreDuGraphe(const QLineEdit &titre, const QWidget &graphe);

// A text laid over the graph where a widget of the window stands, as a
// picture of the graph carries it.
TitreGraphe TexteSurGraphe(const QWidget &zone, const QString &texte, const QWidget &graphe);
// The frame of a graph window: its title and icon, and the client zone of
// the given size in twips, the window held at that size under its menu bar.
QWidget *CreerZoneCliente(QWidget &fenetre, const QString &titre, int largeurTwips, int hauteurTwips);
// The same for a window that may be made smaller than its zone (a projector
// at a large scale): the zone then scrolls, and the window opens at its
// whole size wherever the screen has room for it.
QWidget *CreerZoneDefilante(QWidget &fenetre, const QString &titre, int largeurTwips, int hauteurTwips);

// A figure under a graph: its caption "Label<nom>" above its read-only box
// "Text<nom>", at (x, y) in the frame and of the given width, in twips.
QLineEdit *CreerCaseFigure(QWidget *cadre, const QString &nom, const QString &legende, double x, double y,
                           double largeur);
// The figures as a picture of the graph carries them: "caption : value",
// so many to a line.
QString TexteFigures(const QWidget &cadre, const std::vector<QLineEdit *> &boites, int parLigne);

// The strip over the graph of a measuring window, hidden on the printed
// page: its frame "FrameImpression" of the given height, the status line,
// "Mesure" (the default button), "Arrêter" and the printer, both disabled.
struct BandeauGraphe {
    QFrame *cadre;
    QLineEdit *ligneEtat;
    QPushButton *mesure;
    QPushButton *arreter;
    QPushButton *imprimer;
};
BandeauGraphe CreerBandeauGraphe(QWidget *graphe, int hauteurTwips);

// The strip's save button, "BoutonEnregistrer", left of the printer, and
// its menu: save and copy the measurements (Ctrl+S, Ctrl+C), then the graph.
// All disabled until there is something to keep.
struct MenuExport {
    QPushButton *bouton;
    QMenu *menu;
    QAction *enregistrerMesures;
    QAction *copierMesures;
    QAction *enregistrerGraphique;
    QAction *copierGraphique;
};
MenuExport CreerMenuExport(QWidget &fenetre, const BandeauGraphe &bandeau);
void ActiverExport(const MenuExport &menuExport, bool actif);

// Asks for a title and prints the window with it in place of the strip of
// buttons, then puts the strip back.
void ImprimerSousTitre(QWidget &fenetre, QLineEdit &titre, QWidget &bandeau);

// The picture of a window's graph as its printout shows it, with the title
// box when one is given and holds a title.
SourceGraphe SourceDuGraphe(const SurfaceGraphe &surface, QWidget &fenetre, const QLineEdit *titre = nullptr);
