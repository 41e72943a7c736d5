#pragma once

#include "core/rendu_graphe.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class QLineEdit;
class QWidget;
class SurfaceGraphe;

// A kind of file offered by the save dialog.
struct FiltreFichier {
    QString libelle;
    QString extension;
};

// The kinds of file measurements and graph pictures are saved as.
const QList<FiltreFichier> &FiltresMesures();
const QList<FiltreFichier> &FiltresGraphique();

// Asks where to save, starting in the user's documents folder with the name
// proposed. A name without one of the offered extensions gets that of the
// kind chosen. Empty when the user cancels.
QString DemanderCheminEnregistrement(QWidget *parent, const QString &titre, const QString &nomPropose,
                                     const QList<FiltreFichier> &filtres);

// Writes the file; when it cannot be written the user is told why in the
// message window, and false comes back. What the window holds stays there, to
// be saved under another name.
bool EcrireOuSignaler(const QString &chemin, const QByteArray &contenu);

void CopierTexte(const QString &texte);
void CopierImage(const QImage &image);

// The picture of a window's graph as its printout shows it, with the title
// box when one is given and holds a title.
SourceGraphe SourceDuGraphe(const SurfaceGraphe &surface, QWidget &fenetre, const QLineEdit *titre = nullptr);
