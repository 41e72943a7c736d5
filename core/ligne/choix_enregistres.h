#pragma once

#include <QString>

// The devices the user assigned to Com1 to Com4, kept between sessions in
// $XDG_CONFIG_HOME/mivor/mivor.conf (on Windows %APPDATA%\mivor\mivor.ini),
// group [ports], keys com1 to com4.

QString FichierReglages();

// The saved device of Com<numero>; empty when none is, or when what is saved
// cannot be a device (empty, a regular file, a folder) or cannot be read.
QString ChoixEnregistre(int numero);

// An empty path, or one that cannot be a device, removes the choice.
// False when the file could not be written.
bool EnregistrerChoix(int numero, const QString &chemin);

// What a saved or typed path must be to count as a device.
bool PeutEtrePeripherique(const QString &chemin);

// A bare name such as "ttyUSB0" names a device of /dev, as it does for the
// serial port, never a file of the current folder. Trimmed.
QString CheminPeripherique(const QString &texte);
