#include "core/kestal.h"

#include "core/etat_commun.h"
#include "core/fenetre_msg.h"
#include "core/fenetres.h"
#include "core/port_serie.h"
#include "main_window/fenetre_menu.h"

#include <QApplication>

void Main()
{
    EtatCommun.ParametresPort = QStringLiteral("9600,N,8,1");
    EtatCommun.NumeroPort = 1;
    EtatCommun.NomPort = QStringLiteral("Com1");
    OuvrirPort();
    EtatCommun.ValeurSortie = 0;
    Menu().Conversion();
    EnvoyerSortie();
    Menu().CocherPort(EtatCommun.NumeroPort);
    Menu().show();
}

void OuvrirPort()
{
    PortSerie &port = Menu().MSComm1;
    port.Fermer();
    port.DefinirNumeroPort(EtatCommun.NumeroPort);
    int erreur = port.DefinirParametres(EtatCommun.ParametresPort) ? 0 : PortSerie::ErreurAutre;
    if (erreur == 0)
        erreur = port.Ouvrir();
    if (erreur == 0)
        return;
    SignalerErreurPort(erreur);
    // The report may have re-opened COM1 through the fallback; a failed
    // opening always ends with the port closed.
    if (MenuCharge())
        Menu().MSComm1.Fermer();
}

namespace {

void AfficherErreur(const QString &fin)
{
    Msg().setWindowTitle(QStringLiteral("Message d'erreur"));
    Msg().DefinirTexte(EtatCommun.NomPort + QStringLiteral("  ") + fin);
    QApplication::beep();
    Msg().exec();
}

} // namespace

void SignalerErreurPort(int numeroErreur)
{
    switch (numeroErreur) {
    case PortSerie::ErreurPortInexistant:
        AfficherErreur(QStringLiteral("n'existe pas sur cet ordinateur."));
        // Falling back from COM1 to COM1 would report the same missing port
        // for ever: the selection is already there, so the report stands alone.
        if (EtatCommun.NumeroPort != 1 && MenuCharge())
            Menu().COM1_Click();
        break;
    case PortSerie::ErreurPortOccupe:
        AfficherErreur(QStringLiteral("est déjà affecté à une autre tâche."));
        break;
    default:
        break;
    }
}

void EnvoyerSortie()
{
    // Once the program has quit, nothing may load the main window again.
    if (!MenuCharge())
        return;
    Menu().MSComm1.EcrireOctet(static_cast<quint8>(EtatCommun.ValeurSortie));
}
