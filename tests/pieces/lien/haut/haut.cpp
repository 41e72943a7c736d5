/*
 * Defines Haut, declared in haut.h, to return the constant 2.
 */
#include "haut/haut.h"

int Haut() { return 2; }
