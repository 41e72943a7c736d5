/*
 * Gives the transfer-characteristic window's controls their accessible names and descriptions. A
 * table keyed by each control's object name is built once and passed with the window to
 * AppliquerNomsAccessibles; the window's menus are then made to open from the keyboard.
 */
#include "core/dialogues/noms_accessibles.h"

#include "characteristic/fenetre_caracteristique.h"

const TableNomsAccessibles &TableAccessiblesCaracteristique()
{
    // A function-local static, so the table is built on the first call and the same one is
    // returned after that. Each key must equal a widget's objectName: "TextPort" and "TextTitre"
    // are the names CreerLigneEtat and CreerTitre give. An entry ending in {} has a name but no
    // description.
    static const TableNomsAccessibles table = {
        {QStringLiteral("ImageGraphe"), QStringLiteral("Graphe de la caractéristique de transfert"),
         QStringLiteral("Lecture du convertisseur analogique-numérique en fonction du code envoyé au "
                        "convertisseur numérique-analogique ; en dessous, les non-linéarités différentielle "
                        "et intégrale de chaque code")},
        {QStringLiteral("TextTitre"), QStringLiteral("Titre du tracé"), {}},
        {QStringLiteral("TextPort"), QStringLiteral("Ligne d'état"),
         QStringLiteral("Port, résolution, lectures moyennées et avancement de la mesure")},
        {QStringLiteral("BoutonMesure"), QStringLiteral("Mesure"), QStringLiteral("Mesurer la caractéristique")},
        {QStringLiteral("BoutonAnnulStop"), QStringLiteral("Arrêter"), QStringLiteral("Arrêter la mesure")},
        {QStringLiteral("BoutonEnregistrer"), QStringLiteral("Enregistrer ou copier les mesures"), {}},
        {QStringLiteral("BoutonImprimer"), QStringLiteral("Imprimer la courbe"), {}},
        {QStringLiteral("TextQuantum"), QStringLiteral("Quantum"), {}},
        {QStringLiteral("TextDecalage"), QStringLiteral("Décalage"), {}},
        {QStringLiteral("TextErreurGain"), QStringLiteral("Erreur de gain"), {}},
        {QStringLiteral("TextNld"), QStringLiteral("NLD"),
         QStringLiteral("Non-linéarité différentielle : la plus petite et la plus grande, en LSB")},
        {QStringLiteral("TextNli"), QStringLiteral("NLI"),
         QStringLiteral("Non-linéarité intégrale : la plus petite et la plus grande, en LSB")},
        {QStringLiteral("TextCodesManquants"), QStringLiteral("Codes manquants"), {}},
    };
    return table;
}

// Takes the window by reference, so the controls named in the table must already exist when this
// runs.
void NommerAccessibles(FenetreCaracteristique &fenetre)
{
    AppliquerNomsAccessibles(fenetre, TableAccessiblesCaracteristique());
    OuvrirMenusAuClavier(fenetre);
}
