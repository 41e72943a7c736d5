/*
 * Wraps Qt's file dialogs and the clipboard for the windows that export measurements and graphs.
 * DossierRetenu holds the one folder every dialog of the session opens in, set by RetenirDossier
 * after each choice. The save path runs through DialogueEnregistrement, whose accept asks in
 * French before replacing a file, with Qt's own overwrite check switched off. A failed write goes
 * to SignalerNonEnregistre, which shows the reason in the message window.
 */
#include "core/dialogues/exportation.h"

#include "core/dialogues/fenetre_msg.h"
#include "core/fichiers/ecriture_fichier.h"
#include "core/fichiers/nom_fichier.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>

namespace {

QString TexteFiltre(const FiltreFichier &filtre)
{
    return QStringLiteral("%1 (*.%2)").arg(filtre.libelle, filtre.extension);
}

// Empty until a file is first chosen, then the folder of the last file chosen in either dialog; it
// lives for the session only.
QString &DossierRetenu()
{
    static QString dossier;
    return dossier;
}

// Asks before replacing the file it is about to return, its default suffix
// included, in the program's own words: Qt's question is in English here.
class DialogueEnregistrement : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QFileInfo fichier(selectedFiles().value(0));
        // Only an existing regular file brings the question. A new name, or a folder, goes
        // straight to the base accept.
        if (fichier.isFile() && !RemplacementAccepte(fichier.fileName()))
            return;
        QFileDialog::accept();
    }

private:
    bool RemplacementAccepte(const QString &nom)
    {
        QMessageBox question(QMessageBox::Warning, windowTitle(),
                             QStringLiteral("%1 existe déjà.\nVoulez-vous le remplacer ?").arg(nom),
                             QMessageBox::NoButton, this);
        // A file name is never markup.
        question.setTextFormat(Qt::PlainText);
        QPushButton *oui = question.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
        // Non is the default button, so Enter alone never replaces a file.
        question.setDefaultButton(question.addButton(QStringLiteral("Non"), QMessageBox::NoRole));
        question.exec();
        // Anything but a click on Oui, Escape included, gives false and leaves the dialog open.
        return question.clickedButton() == oui;
    }
};

} // namespace

QString DossierFichiers()
{
    if (!DossierRetenu().isEmpty())
        return DossierRetenu();
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // A documents location that does not exist falls back to the home folder.
    return documents.exists() ? documents.path() : QDir::homePath();
}

void RetenirDossier(const QString &chemin)
{
    // The folder of the file, not the file itself, so the next dialog opens beside it.
    DossierRetenu() = QFileInfo(chemin).absolutePath();
}

QString DemanderCheminEnregistrement(QWidget *parent, const QString &titre, const QString &nomPropose,
                                     const QList<FiltreFichier> &filtres)
{
    QStringList textes;
    for (const FiltreFichier &filtre : filtres)
        textes << TexteFiltre(filtre);
    const QDir dossier(DossierFichiers());
    DialogueEnregistrement dialogue(parent, titre, dossier.path());
    // Qt's own dialog everywhere: a native one closes before the question.
    dialogue.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setNameFilters(textes);
    const auto suffixeDuFiltre = [&](const QString &texte) {
        // The suffix follows the filter text's position in the list: "Texte (*.txt)" in
        // FiltresMesures is index 1, giving "txt". An unknown text gives −1, clamped to 0, the
        // first kind.
        dialogue.setDefaultSuffix(filtres.value(std::max<qsizetype>(0, textes.indexOf(texte))).extension);
    };
    QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue, suffixeDuFiltre);
    // Sets the suffix for the filter shown at first, before any filterSelected arrives.
    suffixeDuFiltre(textes.value(0));
    // NomLibre gets a test of whether a name is taken in the folder. A dangling symbolic link
    // counts as taken, since exists() follows the link and would miss it.
    dialogue.selectFile(NomLibre(nomPropose, [&](const QString &nom) {
        const QFileInfo fichier(dossier.filePath(nom));
        return fichier.exists() || fichier.isSymLink();
    }));
    if (dialogue.exec() != QDialog::Accepted)
        return {};
    const QString chemin = dialogue.selectedFiles().value(0);
    // Remembered only once the user accepts; a cancel leaves the folder as it was.
    RetenirDossier(chemin);
    return chemin;
}

QString DemanderCheminOuverture(QWidget *parent, const QString &titre, const QStringList &filtres)
{
    QFileDialog dialogue(parent, titre, DossierFichiers());
    dialogue.setFileMode(QFileDialog::ExistingFile);
    dialogue.setNameFilters(filtres);
    // Guards against an accepted dialog that returns no file.
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    const QString chemin = dialogue.selectedFiles().constFirst();
    RetenirDossier(chemin);
    return chemin;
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
    // On failure EcrireFichier fills raison, which goes into the message.
    if (EcrireFichier(chemin, contenu, raison))
        return true;
    SignalerNonEnregistre(raison);
    return false;
}

void SignalerNonEnregistre(const QString &raison)
{
    SignalerErreur(QStringLiteral("Fichier non enregistré : %1.").arg(raison));
}

void CopierTexte(const QString &texte)
{
    QApplication::clipboard()->setText(texte);
}

void CopierImage(const QImage &image)
{
    QApplication::clipboard()->setImage(image);
}
