#pragma once

// The five windows, each a single instance loaded on first touch.
class FenetreMenu;
class FenetreAcquis;
class FenetreCna;
class FenetreMsg;
class FenetreValeur;

FenetreMenu &Menu();
FenetreAcquis &Acquis();
FenetreCna &Cna();
FenetreMsg &Msg();
FenetreValeur &Valeur();

bool MenuCharge();
bool AcquisChargee();
bool CnaChargee();
bool MsgCharge();
bool ValeurChargee();

void DechargerMenu();
void DechargerAcquis();
void DechargerCna();
void DechargerMsg();
void DechargerValeur();
