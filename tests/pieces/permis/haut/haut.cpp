#include "haut/haut.h"

#include "bas/bas.h"

int Haut() { return Bas(); }
