#pragma once

// Room core/kestal: the program's shared module, the one link to the box,
// the dispatcher of what it receives and the watch a measurement keeps on
// the readings (surveillance_lectures.h). It names no window.

class PortSerie;

// Start-up and the serial link to the interface box.
void Main();
void OuvrirPort();
void SignalerErreurPort(int numeroErreur);
void EnvoyerSortie();

// The one link to the box, created by the first touch (Main's).
PortSerie &Liaison();
