/*
 * Connects the output window's open and save commands to signal files. Each click asks for a path;
 * an empty path ends the click, and any other path goes to OuvrirFichierSignal or
 * EnregistrerFichierSignal. Opening reads the file, reports a failed read and returns false, or
 * else shows the values read. Saving converts the shared sample table into values and writes them
 * as text in the chosen file format.
 */
#include "generator/fenetre_cna.h"

#include "core/dialogues/exportation.h"
#include "core/dialogues/fenetre_msg.h"
#include "core/etat/etat_commun.h"
#include "core/fichiers/ecriture_signal.h"
#include "core/fichiers/lecture_signal.h"
#include "core/fichiers/nom_fichier.h"

#include <QDateTime>

namespace {

// Entry PremierEchantillon goes to index 0, and each later entry to its offset from it. Each entry
// passes through ValeurDePosition before it is stored.
ValeursSignal ValeursTable()
{
    ValeursSignal valeurs{};
    for (int x = PremierEchantillon; x <= DernierEchantillon; ++x)
        valeurs[static_cast<std::size_t>(x - PremierEchantillon)] =
            ValeurDePosition(EtatCommun.Echantillons[static_cast<std::size_t>(x)]);
    return valeurs;
}

} // namespace

void FenetreCna::OuvrirSignal_Click()
{
    const QString chemin = DemanderCheminOuverture(
        this, QStringLiteral("Ouvrir un signal"),
        {QStringLiteral("Signaux (*.csv *.txt)"), QStringLiteral("Tous les fichiers (*)")});
    if (!chemin.isEmpty())
        OuvrirFichierSignal(chemin);
}

void FenetreCna::EnregistrerSignal_Click()
{
    const QString chemin = DemanderCheminEnregistrement(
        this, QStringLiteral("Enregistrer le signal"),
        NomFichierDate(QStringLiteral("signal"), QDateTime::currentDateTime(), QStringLiteral("csv")),
        {{QStringLiteral("Signal"), QStringLiteral("csv")}});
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
    // AfficherForme resets the window and redraws the grid before it draws and stores the shape
    // read.
    AfficherForme(FormeDeValeurs(lecture.valeurs));
    return true;
}

bool FenetreCna::EnregistrerFichierSignal(const QString &chemin)
{
    // The result is whatever EcrireOuSignaler reports, so a failed write returns false after being
    // reported.
    return EcrireOuSignaler(chemin, TexteSignal(ValeursTable(), FormatFichier()));
}
