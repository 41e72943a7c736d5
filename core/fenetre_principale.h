#pragma once

// What start-up and the serial link ask of the main window, which lives
// outside the core.
class FenetrePrincipale {
public:
    virtual void Conversion() = 0;
    virtual void CocherPort(int numero) = 0;
    virtual void COM1_Click() = 0;
    virtual void Afficher() = 0;

protected:
    ~FenetrePrincipale() = default;
};

// The main window, loaded (hidden) on first touch.
FenetrePrincipale &MenuPrincipal();
