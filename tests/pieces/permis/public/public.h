/*
 * Declares inline Public forwarding Bas's result; including it brings bas.h too.
 */
#pragma once

#include "bas/bas.h"

inline int Public() { return Bas(); }
