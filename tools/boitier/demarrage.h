#pragma once

#include "journal.h"
#include "ligne.h"
#include "options.h"

// What a box program opens before it runs: its line, the link and the log
// the options ask for. Empty on success, otherwise what went wrong.
QString OuvrirBoitier(const Options &options, Ligne &ligne, Lien &lien, Journal &journal);

// Prints the slave's path on stdout: a program may open it the moment it
// reads it, so the box must be watching the line by then.
void AnnoncerEsclave(const Ligne &ligne);

// Prints the message on stderr under the program's name; returns the exit
// status of a failure.
int Echec(const QString &message);
