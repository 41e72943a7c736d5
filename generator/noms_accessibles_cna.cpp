/*
 * Gives the output window's controls their accessible names and optional descriptions. A table
 * keyed by object name holds them. It is built on the first call and kept for the rest of the
 * program. NommerAccessibles applies the table to the window, then lets its menus be opened from
 * the keyboard.
 */
#include "core/dialogues/noms_accessibles.h"

#include "generator/fenetre_cna.h"

const TableNomsAccessibles &TableAccessiblesCna()
{
    // A function-local static initialised by a lambda is built once, on first use, and the same
    // reference is returned after that.
    static const TableNomsAccessibles table = [] {
        // Empty braces as the third item leave that control without a description.
        TableNomsAccessibles t = {
            {QStringLiteral("TextPort"), QStringLiteral("Ligne d'état"),
             QStringLiteral("Port, résolution, base de temps et répétitions")},
            {QStringLiteral("TextTitre"), QStringLiteral("Titre du tracé"), {}},
            {QStringLiteral("Moins"), QStringLiteral("Diminuer la tension d'un demi-volt"), {}},
            {QStringLiteral("Plus"), QStringLiteral("Augmenter la tension d'un demi-volt"), {}},
            {QStringLiteral("TexteTension"), QStringLiteral("Tension de sortie (V)"), {}},
            {QStringLiteral("BpDecMoins"), QStringLiteral("Diminuer la valeur décimale d'une unité"), {}},
            {QStringLiteral("BPDecPlus"), QStringLiteral("Augmenter la valeur décimale d'une unité"), {}},
            {QStringLiteral("TextSimul"), QStringLiteral("Valeur décimale de sortie"), {}},
            {QStringLiteral("ImageGraphe"), QStringLiteral("Graphe du signal à envoyer"),
             QStringLiteral("Table de 300 échantillons; en mode Tracer, dessiner à la souris")},
            {QStringLiteral("BoutonSortir"), QStringLiteral("Envoyer"), {}},
            {QStringLiteral("BoutonArreter"), QStringLiteral("Arrêter"), QStringLiteral("Arrêter l'envoi du graphe")},
            {QStringLiteral("BoutonImprimer"), QStringLiteral("Imprimer la courbe"), {}},
        };
        // The numbered TextBit and Text1 controls get entries from a pattern, with %1 replaced by
        // each index over the range given by 0 and 8.
        AjouterTableau(t, QStringLiteral("TextBit"), 0, 8, QStringLiteral("Bit %1 de la sortie"));
        AjouterTableau(t, QStringLiteral("Text1"), 0, 8, QStringLiteral("Poids du bit %1 de la sortie"));
        return t;
    }();
    return table;
}

void NommerAccessibles(FenetreCna &fenetre)
{
    AppliquerNomsAccessibles(fenetre, TableAccessiblesCna());
    OuvrirMenusAuClavier(fenetre);
}
