/*
 * Declares, for each of six window classes, an accessor returning a reference, a bool query and an
 * unload function; the classes are only forward-declared here, so using their members needs their
 * own headers.
 */
#pragma once

// The windows, each a single instance loaded on first touch.
class FenetreMenu;
class FenetreAcquis;
class FenetreCna;
class FenetreCaracteristique;
class FenetreMsg;
class FenetreValeur;

FenetreMenu &Menu();
FenetreAcquis &Acquis();
FenetreCna &Cna();
FenetreCaracteristique &Caracteristique();
FenetreMsg &Msg();
FenetreValeur &Valeur();

bool MenuCharge();
bool AcquisChargee();
bool CnaChargee();
bool CaracteristiqueChargee();
bool MsgCharge();
bool ValeurChargee();

void DechargerMenu();
void DechargerAcquis();
void DechargerCna();
void DechargerCaracteristique();
void DechargerMsg();
void DechargerValeur();
