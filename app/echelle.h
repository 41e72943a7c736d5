#pragma once

#include <QSize>
#include <QString>

#include <optional>

// The display scale: asked with --echelle, remembered until another is
// asked, and applied as Qt's scale factor before the application exists.

// The scale remembered, none when none was or what is kept does not read as
// one, in the settings file beside the ports' ([affichage], key echelle).
std::optional<double> EchelleRetenue();

// False when the settings file could not be written.
bool RetenirEchelle(double echelle);

// The scale asked and the one the screen allowed, with the screen's
// available area when it was looked at.
struct EchelleEcran {
    double demandee = 1.0;
    double appliquee = 1.0;
    QSize zone;
};

// What the user is told when the screen holds less than asked; empty
// otherwise.
QString AvisEchelle(const EchelleEcran &echelle);
