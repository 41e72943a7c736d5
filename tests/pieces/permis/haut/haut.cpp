/*
 * Defines Haut as Bas plus Public, and Public returns Bas, so twice Bas.
 */
#include "haut/haut.h"

#include "bas/bas.h"
#include "public/public.h"

int Haut() { return Bas() + Public(); }
