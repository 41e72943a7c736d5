#  include "../haut/haut.h"
