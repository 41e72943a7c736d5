/*
 * Gives the shared EtatCommun record its single definition, fields at their defaults.
 */
#include "core/etat/etat_commun.h"

EtatCommunType EtatCommun;
