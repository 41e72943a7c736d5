/*
 * Holds the one definition of the global EtatCommun, its type from the included header.
 */
#include "core/etat_commun.h"

EtatCommunType EtatCommun;
