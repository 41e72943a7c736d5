#include "acquisition/fenetre_acquis.h"

#include "core/fenetre_unique.h"
#include "core/fenetres.h"

FenetreAcquis &Acquis() { return FenetreUnique<FenetreAcquis>::Instance(); }
bool AcquisChargee() { return FenetreUnique<FenetreAcquis>::EstChargee(); }
void DechargerAcquis() { FenetreUnique<FenetreAcquis>::Decharger(); }

FenetreAcquis::FenetreAcquis() = default;
void FenetreAcquis::Form_Load() {}
void FenetreAcquis::AvantDechargement() {}
