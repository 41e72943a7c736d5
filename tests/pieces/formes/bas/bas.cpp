/*
 * Defines Bas to return 1, reaching haut.h through an angle-bracket include.
 */
#include "bas/bas.h"

#include <haut/haut.h>

int Bas() { return 1; }
