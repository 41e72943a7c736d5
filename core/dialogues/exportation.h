#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// A kind of file offered by the save dialog.
struct FiltreFichier {
    QString libelle;
    QString extension;
};

// The kinds of file measurements and graph pictures are saved as.
const QList<FiltreFichier> &FiltresMesures();
const QList<FiltreFichier> &FiltresGraphique();

// Asks where to save, in the folder of the last file chosen (the user's
// documents at first), with the name proposed, or the first free one after
// it (NomLibre) when a file there has it. A name without an extension gets
// that of the kind chosen before the dialog checks it, so that replacing any
// existing file asks first. Empty when the user cancels.
QString DemanderCheminEnregistrement(QWidget *parent, const QString &titre, const QString &nomPropose,
                                     const QList<FiltreFichier> &filtres);

// Asks for an existing file to open, in the same folder as the save dialog.
// Empty when the user cancels.
QString DemanderCheminOuverture(QWidget *parent, const QString &titre, const QStringList &filtres);

// The folder the file dialogs open in: the user's documents, then that of the
// last file chosen in any of them, for the rest of the session.
QString DossierFichiers();
void RetenirDossier(const QString &chemin);

// Writes the file; when it cannot be written the user is told why in the
// message window, and false comes back. What the window holds stays there, to
// be saved under another name.
bool EcrireOuSignaler(const QString &chemin, const QByteArray &contenu);
// The message every file not saved gives, with the reason in a few words.
void SignalerNonEnregistre(const QString &raison);

void CopierTexte(const QString &texte);
void CopierImage(const QImage &image);
