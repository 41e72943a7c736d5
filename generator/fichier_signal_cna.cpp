#include "generator/fenetre_cna.h"

#include "core/ecriture_signal.h"
#include "core/etat_commun.h"
#include "core/exportation.h"
#include "core/fenetre_msg.h"
#include "core/lecture_signal.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The folder of the last file opened or saved, for the rest of the session.
QString &DernierDossier()
{
    static QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dossier;
}

ValeursSignal ValeursTable()
{
    ValeursSignal valeurs{};
    for (int x = PremierEchantillon; x <= DernierEchantillon; ++x)
        valeurs[static_cast<std::size_t>(x - PremierEchantillon)] =
            ValeurDePosition(EtatCommun.Echantillons[static_cast<std::size_t>(x)]);
    return valeurs;
}

} // namespace

QString FenetreCna::DemanderFichierSignal(bool enregistrer)
{
    QFileDialog dialogue(this);
    dialogue.setDirectory(DernierDossier());
    if (enregistrer) {
        dialogue.setWindowTitle(QStringLiteral("Enregistrer le signal"));
        dialogue.setAcceptMode(QFileDialog::AcceptSave);
        dialogue.setNameFilter(QStringLiteral("Signal (*.csv)"));
        dialogue.setDefaultSuffix(QStringLiteral("csv"));
        dialogue.selectFile(
            QDateTime::currentDateTime().toString(QStringLiteral("'signal-'yyyy-MM-dd-HH'h'mm'.csv'")));
    } else {
        dialogue.setWindowTitle(QStringLiteral("Ouvrir un signal"));
        dialogue.setFileMode(QFileDialog::ExistingFile);
        dialogue.setNameFilters({QStringLiteral("Signaux (*.csv *.txt)"), QStringLiteral("Tous les fichiers (*)")});
    }
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    const QString chemin = dialogue.selectedFiles().constFirst();
    DernierDossier() = QFileInfo(chemin).absolutePath();
    return chemin;
}

void FenetreCna::OuvrirSignal_Click()
{
    const QString chemin = DemanderFichierSignal(false);
    if (!chemin.isEmpty())
        OuvrirFichierSignal(chemin);
}

void FenetreCna::EnregistrerSignal_Click()
{
    const QString chemin = DemanderFichierSignal(true);
    if (!chemin.isEmpty())
        EnregistrerFichierSignal(chemin);
}

bool FenetreCna::OuvrirFichierSignal(const QString &chemin)
{
    const LectureSignal lecture = LireFichierSignal(chemin);
    if (!lecture.Reussie()) {
        SignalerErreur(lecture.erreur);
        return false;
    }
    AfficherForme(FormeDeValeurs(lecture.valeurs));
    return true;
}

bool FenetreCna::EnregistrerFichierSignal(const QString &chemin)
{
    return EcrireOuSignaler(chemin, TexteSignal(ValeursTable(), FormatFichier()));
}
