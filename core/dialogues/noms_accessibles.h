#pragma once

#include <QString>
#include <vector>

class QWidget;
class FenetreMenu;
class FenetreAcquis;
class FenetreCna;
class FenetreCaracteristique;
class FenetreEchantillonnage;
class FenetreMsg;
class FenetreValeur;

// What a screen reader says for one control, found by its objectName. An
// empty description leaves the control's tooltip as its description.
struct NomAccessible {
    QString objet;
    QString nom;
    QString description;
};
using TableNomsAccessibles = std::vector<NomAccessible>;

void AppliquerNomsAccessibles(QWidget &fenetre, const TableNomsAccessibles &table);

// One entry per element of a control array: objectName "TextBit(3)", name
// made from the pattern with %1 replaced by the index.
void AjouterTableau(TableNomsAccessibles &table, const QString &objet, int premier, int nombre,
                    const QString &modeleNom, int decalageIndex = 0);

// Alt then arrows and Enter work the window's menus.
void OuvrirMenusAuClavier(QWidget &fenetre);

// The table of each window, and the call that applies it at load (and opens
// the window's menus to the keyboard).
const TableNomsAccessibles &TableAccessiblesMenu();
const TableNomsAccessibles &TableAccessiblesAcquis();
const TableNomsAccessibles &TableAccessiblesCna();
const TableNomsAccessibles &TableAccessiblesCaracteristique();
const TableNomsAccessibles &TableAccessiblesEchantillonnage();
const TableNomsAccessibles &TableAccessiblesMsg();
const TableNomsAccessibles &TableAccessiblesValeur();

void NommerAccessibles(FenetreMenu &fenetre);
void NommerAccessibles(FenetreAcquis &fenetre);
void NommerAccessibles(FenetreCna &fenetre);
void NommerAccessibles(FenetreCaracteristique &fenetre);
void NommerAccessibles(FenetreEchantillonnage &fenetre);
void NommerAccessibles(FenetreMsg &fenetre);
void NommerAccessibles(FenetreValeur &fenetre);
