/*
 * Stop signals only raise a flag, and are then kept blocked; the mask from before is handed back
 * so that ppoll can unblock them for the length of each wait. EnTimespec turns a duration into
 * ppoll's timeout.
 */
#include "arret.h"

#include <algorithm>
#include <cstdint>

volatile std::sig_atomic_t arretDemande = 0;

namespace {

void DemanderArret(int)
{
    arretDemande = 1;
}

} // namespace

sigset_t InstallerArret()
{
    struct sigaction action {};
    action.sa_handler = DemanderArret;
    sigemptyset(&action.sa_mask);
    sigset_t arrets;
    sigemptyset(&arrets);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&arrets, signal);
    }
    // Ignored, so that a write with no reader returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t avant;
    sigprocmask(SIG_BLOCK, &arrets, &avant);
    return avant;
}

timespec EnTimespec(std::chrono::nanoseconds duree)
{
    constexpr std::int64_t NanosParSeconde = 1'000'000'000;
    // Negative durations become zero, so an overdue wake-up gives an immediate return; 1.5 s gives
    // {1, 500000000}.
    const auto n = std::max<std::int64_t>(duree.count(), 0);
    return {static_cast<time_t>(n / NanosParSeconde), static_cast<long>(n % NanosParSeconde)};
}
