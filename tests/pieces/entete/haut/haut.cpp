/*
 * Defines Haut to return 3, in a unit that also includes milieu.h.
 */
#include "haut/haut.h"

#include "milieu/milieu.h"

int Haut() { return 3; }
