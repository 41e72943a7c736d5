/*
 * Defines Bas, declared in bas.h, to return the constant 1.
 */
#include "bas/bas.h"

int Bas() { return 1; }
