#include "generator/fenetre_cna.h"

#include "core/fenetre_unique.h"
#include "core/fenetres.h"

FenetreCna &Cna() { return FenetreUnique<FenetreCna>::Instance(); }
bool CnaChargee() { return FenetreUnique<FenetreCna>::EstChargee(); }
void DechargerCna() { FenetreUnique<FenetreCna>::Decharger(); }

FenetreCna::FenetreCna() = default;
FenetreCna::~FenetreCna() = default;
void FenetreCna::Form_Load() {}
void FenetreCna::AvantDechargement() { m_dechargee = true; }
void FenetreCna::reject() { DechargerCna(); }
