#pragma once

#include <QString>
#include <QStringList>

// The two boards the firmware is built for, each its own image.
enum class CarteCible { Uno16MHz, Microcontroleur11MHz };

// "boitier-16mhz.hex" or "boitier-11_0592mhz.hex".
QString NomImage(CarteCible carte);

// Where a program in that folder looks for an image, in this order:
// installed (Debian's share/mivor/micrologiciel), beside the program
// (Windows' installation and zip), then the build tree (the program at its
// top, a test one folder below, a tool two).
QStringList EmplacementsImage(const QString &dossierProgramme, CarteCible carte);

// The first of those that exists for this program; empty when none does.
QString TrouverImage(CarteCible carte);
