#pragma once

#include <sys/types.h>
#include <vector>

// Child processes that spin on the processor for as long as this object
// lives: a classroom PC busy with other programs. They are killed when it
// goes, and die with this process if it is killed first.
class BouclesOccupees {
public:
    explicit BouclesOccupees(int nombre);
    ~BouclesOccupees();
    BouclesOccupees(const BouclesOccupees &) = delete;
    BouclesOccupees &operator=(const BouclesOccupees &) = delete;

    // All of them started.
    bool EnMarche() const;

private:
    std::vector<pid_t> m_enfants;
    int m_demandees;
};
