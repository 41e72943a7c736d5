#include "milieu/milieu.h"
