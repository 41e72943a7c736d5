/*
 * Turns each event of the link into the shared input value, then into OnComm for the windows,
 * through one dispatcher made on first use.
 */
#include "core/kestal/reception.h"

#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/ligne/port_serie.h"

void Reception::Recevoir()
{
    if (Liaison().CodeEvenement() == PortSerie::EvenementReception) {
        const int octet = Liaison().LireOctet();
        // On a negative read the previous input value stays as it was.
        if (octet >= 0)
            EtatCommun.ValeurEntree = octet;
    }
    emit OnComm();
}

Reception &Receptions()
{
    static Reception reception;
    return reception;
}
