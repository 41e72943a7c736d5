/*
 * Gives the acquisition window's controls accessible names and descriptions, matched by object
 * name, and lets its menus open from the keyboard.
 */
#include "core/dialogues/noms_accessibles.h"

#include "acquisition/fenetre_acquis.h"

const TableNomsAccessibles &TableAccessiblesAcquis()
{
    // Built once, on the first call. Each row holds an object name, a name and a description, with
    // {} where there is no description; the object names must match those the window sets on its
    // controls.
    static const TableNomsAccessibles table = {
        {QStringLiteral("ImageGraphe"), QStringLiteral("Graphe de la tension mesurée"),
         QStringLiteral("Courbe des lectures du convertisseur analogique-numérique en fonction du temps")},
        {QStringLiteral("TextTitre"), QStringLiteral("Titre du tracé"), {}},
        {QStringLiteral("TextPort"), QStringLiteral("Ligne d'état"),
         QStringLiteral("Port, résolution et base de temps")},
        {QStringLiteral("BoutonMesure"), QStringLiteral("Mesure"), QStringLiteral("Commencer une mesure")},
        {QStringLiteral("BoutonAnnulStop"), QStringLiteral("Arrêter"), QStringLiteral("Arrêter la mesure")},
        {QStringLiteral("BoutonImprimer"), QStringLiteral("Imprimer la courbe"), {}},
        {QStringLiteral("LectureCurseur"), QStringLiteral("Lecture du curseur"),
         QStringLiteral("Temps, valeur et tension sous le curseur A, puis les écarts jusqu'au curseur B")},
        {QStringLiteral("BoutonEnregistrer"), QStringLiteral("Enregistrer ou copier les mesures"), {}},
    };
    return table;
}

void NommerAccessibles(FenetreAcquis &fenetre)
{
    AppliquerNomsAccessibles(fenetre, TableAccessiblesAcquis());
    OuvrirMenusAuClavier(fenetre);
}
