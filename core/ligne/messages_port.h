#pragma once

#include "core/ligne/ligne_serie.h"

#include <QString>

// What the user is told when a port does not open, after its name: "Com1  "
// then this. One text a failure, wherever a port is opened.
QString FinMessagePort(LigneSerie::Ouverture echec);
