#pragma once

// What start-up and the serial link ask of the main window. The core never
// names the window: the application gives, as it starts, how to reach it.
class FenetrePrincipale {
public:
    virtual void Conversion() = 0;
    virtual void CocherPort(int numero) = 0;
    virtual void COM1_Click() = 0;
    virtual void Afficher() = 0;

protected:
    ~FenetrePrincipale() = default;
};

// How to reach the main window: one function loads it (hidden) on first
// touch, the other tells whether it is loaded.
struct AccesFenetrePrincipale {
    FenetrePrincipale &(*charger)() = nullptr;
    bool (*chargee)() = nullptr;
};

void DefinirFenetrePrincipale(const AccesFenetrePrincipale &acces);

// The main window, loaded on first touch; fails loudly when no application
// has given it, as nothing could be shown.
FenetrePrincipale &MenuPrincipal();
bool MenuPrincipalCharge();
