#include "bas/bas.h"
