/*
 * Turns each failure of LigneSerie::Ouvrir into the text shown after the port's name; Reussie and
 * Autre share the generic ending, as the switch falls through to it.
 */
#include "core/ligne/messages_port.h"

QString FinMessagePort(LigneSerie::Ouverture echec)
{
    switch (echec) {
    case LigneSerie::Ouverture::Inexistant:
        return QStringLiteral("n'existe pas sur cet ordinateur.");
    case LigneSerie::Ouverture::Occupe:
        return QStringLiteral("est déjà affecté à une autre tâche.");
    case LigneSerie::Ouverture::AccesRefuse:
        return QStringLiteral("n'est pas autorisé pour votre compte (groupe dialout).");
    case LigneSerie::Ouverture::Reussie:
    case LigneSerie::Ouverture::Autre:
        break;
    }
    return QStringLiteral("ne peut pas être ouvert.");
}
