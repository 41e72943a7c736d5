#pragma once

// Start-up and the serial link to the interface box.
void Main();
void OuvrirPort();
void SignalerErreurPort(int numeroErreur);
void EnvoyerSortie();
