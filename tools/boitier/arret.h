#pragma once

#include <chrono>
#include <csignal>
#include <ctime>

// Set by SIGTERM, SIGINT or SIGHUP.
extern volatile std::sig_atomic_t arretDemande;

// The stop signals stay blocked except inside ppoll(), so one that arrives
// between the flag check and the wait still wakes the loop. Returns the mask
// to wait with.
sigset_t InstallerArret();

// A wait of that length for ppoll(); none when it is already over.
timespec EnTimespec(std::chrono::nanoseconds duree);
