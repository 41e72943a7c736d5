#include "core/kestal/fenetre_principale.h"
#include "main_window/fenetre_menu.h"

#include <QCoreApplication>

namespace {

FenetrePrincipale &ChargerMenu()
{
    return Menu();
}

// The windows the core reaches without naming them, given before anything
// can run: every program that starts Qt and links this file has them.
void AssemblerFenetres()
{
    DefinirFenetrePrincipale({ChargerMenu, MenuCharge});
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(AssemblerFenetres)
