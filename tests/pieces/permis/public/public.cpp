#include "public/public.h"
