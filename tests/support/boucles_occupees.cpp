/*
 * Forks busy child processes to load the processor. The number actually forked tells EnMarche
 * whether all of them started, and the destructor kills the children and then reaps them.
 */
#include "support/boucles_occupees.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

BouclesOccupees::BouclesOccupees(int nombre) : m_demandees(nombre)
{
    const pid_t parent = ::getpid();
    for (int i = 0; i < nombre; ++i) {
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // If the parent died before prctl took effect, the death signal would never come, so
            // the child leaves at once.
            if (::getppid() != parent)
                ::_exit(0);
            for (volatile unsigned long tour = 0;; tour = tour + 1) {
            }
        }
        // A failed fork is not recorded, which makes EnMarche return false.
        if (enfant > 0)
            m_enfants.push_back(enfant);
    }
}

BouclesOccupees::~BouclesOccupees()
{
    for (const pid_t enfant : m_enfants)
        ::kill(enfant, SIGKILL);
    for (const pid_t enfant : m_enfants)
        ::waitpid(enfant, nullptr, 0);
}

bool BouclesOccupees::EnMarche() const
{
    return static_cast<int>(m_enfants.size()) == m_demandees;
}
