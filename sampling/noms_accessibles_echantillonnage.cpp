/*
 * Gives the sampling window's widgets accessible names and descriptions for assistive tools. A
 * static table pairs each widget's identifier with a spoken name and a longer description, some of
 * which are left empty. NommerAccessibles applies that table to a window and then makes its menus
 * open from the keyboard.
 */
#include "core/dialogues/noms_accessibles.h"

#include "sampling/fenetre_echantillonnage.h"

// The table is a function-local static, so it is built on the first call only, and every later
// call returns a reference to that same table. The first string of each entry is the name of one
// of the window's widget members.
const TableNomsAccessibles &TableAccessiblesEchantillonnage()
{
    // Each entry holds the widget, its accessible name, and its description, with {} leaving the
    // description empty. The descriptions carry the formulas behind the figures. For the ideal
    // SINAD, 6.02 n + 1.76 dB gives 49.92 dB for 8 bits. For the ideal error, q / √12 is the RMS
    // of a quantisation error spread evenly over one step.
    static const TableNomsAccessibles table = {
        {QStringLiteral("ImageGraphe"), QStringLiteral("Graphes de l'échantillonnage"),
         QStringLiteral("De haut en bas : les échantillons en fonction du temps, sur la durée écrite au-dessus, "
                        "leur spectre d'amplitude jusqu'à fe/2, et l'écart entre les échantillons et la sinusoïde "
                        "ajustée, en LSB")},
        {QStringLiteral("BoutonZoomAvant"), QStringLiteral("Durée affichée plus courte"),
         QStringLiteral("Moins d'échantillons sur le graphe du temps (touche +)")},
        {QStringLiteral("BoutonZoomArriere"), QStringLiteral("Durée affichée plus longue"),
         QStringLiteral("Plus d'échantillons sur le graphe du temps (touche -)")},
        {QStringLiteral("TextTitre"), QStringLiteral("Titre du tracé"), {}},
        {QStringLiteral("TextPort"), QStringLiteral("Ligne d'état"),
         QStringLiteral("Port, fréquence d'échantillonnage, nombre d'échantillons, résolution et mesures en "
                        "continu")},
        {QStringLiteral("BoutonMesure"), QStringLiteral("Mesure"), QStringLiteral("Enregistrer les échantillons")},
        {QStringLiteral("BoutonAnnulStop"), QStringLiteral("Arrêter"), QStringLiteral("Arrêter la mesure")},
        {QStringLiteral("BoutonEnregistrer"), QStringLiteral("Enregistrer ou copier les mesures"), {}},
        {QStringLiteral("BoutonImprimer"), QStringLiteral("Imprimer la courbe"), {}},
        {QStringLiteral("TextFe"), QStringLiteral("Fréquence d'échantillonnage"),
         QStringLiteral("Mesurée sur l'horloge du programme d'un relevé à l'autre, ou supposée et dite "
                        "non mesurée")},
        {QStringLiteral("TextResolutionFrequence"), QStringLiteral("Résolution en fréquence"),
         QStringLiteral("fe divisée par le nombre d'échantillons")},
        {QStringLiteral("TextFrequenceSignal"), QStringLiteral("Fréquence du signal"),
         QStringLiteral("Fréquence du générateur, en hertz")},
        {QStringLiteral("TextFrequenceApparente"), QStringLiteral("Fréquence apparente"),
         QStringLiteral("Fréquence à laquelle le signal apparaît une fois échantillonné")},
        {QStringLiteral("TextPic"), QStringLiteral("Pic principal"),
         QStringLiteral("Fréquence et amplitude du plus grand pic hors continu")},
        {QStringLiteral("TextAmplitude"), QStringLiteral("Amplitude"),
         QStringLiteral("Amplitude de la sinusoïde ajustée")},
        {QStringLiteral("TextSinad"), QStringLiteral("SINAD"),
         QStringLiteral("Rapport signal sur bruit et distorsion")},
        {QStringLiteral("TextSinadIdeal"), QStringLiteral("SINAD idéal"),
         QStringLiteral("6,02 n + 1,76 dB pour un convertisseur idéal de n bits et une sinusoïde pleine "
                        "échelle")},
        {QStringLiteral("TextEnob"), QStringLiteral("ENOB"), QStringLiteral("Nombre effectif de bits")},
        {QStringLiteral("TextErreurEfficace"), QStringLiteral("Erreur efficace"),
         QStringLiteral("Valeur efficace de l'écart à la sinusoïde ajustée")},
        {QStringLiteral("TextErreurIdeale"), QStringLiteral("Erreur efficace idéale"),
         QStringLiteral("q divisé par racine de 12")},
    };
    return table;
}

void NommerAccessibles(FenetreEchantillonnage &fenetre)
{
    // The names and descriptions are applied first, and only then are the menus made reachable
    // from the keyboard.
    AppliquerNomsAccessibles(fenetre, TableAccessiblesEchantillonnage());
    OuvrirMenusAuClavier(fenetre);
}
