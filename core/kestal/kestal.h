#pragma once

class PortSerie;

// Start-up and the serial link to the interface box.
void Main();
void OuvrirPort();
void SignalerErreurPort(int numeroErreur);
void EnvoyerSortie();

// The one link to the box, created by the first touch (Main's).
PortSerie &Liaison();
