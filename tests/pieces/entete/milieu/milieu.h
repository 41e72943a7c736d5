/*
 * Declares Milieu holding a Bas by value, so bas.h comes first.
 */
#pragma once

#include "bas/bas.h"

struct Milieu { Bas bas; };
