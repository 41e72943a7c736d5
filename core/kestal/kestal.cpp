#include "core/kestal/kestal.h"

#include "core/dialogues/fenetre_msg.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/fenetre_principale.h"
#include "core/kestal/reception.h"
#include "core/ligne/messages_port.h"
#include "core/ligne/port_serie.h"

#include <QApplication>
#include <QTimer>

namespace {

PortSerie *s_liaison = nullptr;
AccesFenetrePrincipale s_fenetrePrincipale;
constexpr int ReessaiMessageMs = 200;

// Closed and freed while the event loop's machinery still exists.
void LibererLiaison()
{
    delete s_liaison;
    s_liaison = nullptr;
}

void AfficherErreur(const QString &fin)
{
    SignalerErreur(EtatCommun.NomPort + QStringLiteral("  ") + fin);
}

// The device the port had open, opened again: a box that restarts as its
// port opens (Uno-class boards) comes back with its DAC at rest, and loses
// what was sent while it started. Once it answers, it gets the last value
// sent since the opening (a sweep or a playback may have begun), else the
// one the window shows, 0 included, as a box that kept its power across an
// unplug still holds its old output. A 0 already sent needs no repeat: a box
// that kept it has it, one that restarted rests at 0.
void RetablirSortie()
{
    const std::optional<quint8> envoye = Liaison().DernierOctetEcrit();
    if (envoye != 0)
        Liaison().EcrireOctet(envoye.value_or(static_cast<quint8>(EtatCommun.ValeurSortie)));
}

// Once per loss: not when a port was chosen meanwhile, nor over a message
// about the same loss still on screen. Another message on screen (the
// about text) is left to the user, and this one follows it.
void SignalerDeconnexion()
{
    static bool affiche = false;
    if (affiche || !Liaison().SurveilleRetour())
        return;
    if (MsgCharge() && Msg().isVisible()) {
        QTimer::singleShot(ReessaiMessageMs, SignalerDeconnexion);
        return;
    }
    affiche = true;
    AfficherErreur(QStringLiteral("n'est plus connecté."));
    affiche = false;
}

} // namespace

PortSerie &Liaison()
{
    if (!s_liaison) {
        s_liaison = new PortSerie;
        qAddPostRoutine(LibererLiaison);
        QObject::connect(s_liaison, &PortSerie::OnComm, &Receptions(), &Reception::Recevoir);
        QObject::connect(s_liaison, &PortSerie::SortieARetablir, RetablirSortie);
        // Shown from the event loop, not from inside the port's error report.
        QObject::connect(s_liaison, &PortSerie::Deconnecte, s_liaison, SignalerDeconnexion,
                         Qt::QueuedConnection);
    }
    return *s_liaison;
}

void DefinirFenetrePrincipale(const AccesFenetrePrincipale &acces)
{
    s_fenetrePrincipale = acces;
}

FenetrePrincipale &MenuPrincipal()
{
    if (!s_fenetrePrincipale.charger)
        qFatal("Mivor: no main window was given before start-up");
    return s_fenetrePrincipale.charger();
}

bool MenuPrincipalCharge()
{
    return s_fenetrePrincipale.chargee && s_fenetrePrincipale.chargee();
}

void Main()
{
    Liaison();
    EtatCommun.ParametresPort = QStringLiteral("9600,N,8,1");
    EtatCommun.NumeroPort = 1;
    EtatCommun.NomPort = QStringLiteral("Com1");
    // The main window loads, hidden, before the port opens: its load handler
    // marks the port before any report of a failure.
    MenuPrincipal();
    OuvrirPort();
    EtatCommun.ValeurSortie = 0;
    MenuPrincipal().Conversion();
    EnvoyerSortie();
    MenuPrincipal().CocherPort(EtatCommun.NumeroPort);
    MenuPrincipal().Afficher();
}

void OuvrirPort()
{
    PortSerie &port = Liaison();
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
    port.Fermer();
}

void SignalerErreurPort(int numeroErreur)
{
    switch (numeroErreur) {
    case PortSerie::ErreurPortInexistant:
        AfficherErreur(FinMessagePort(LigneSerie::Ouverture::Inexistant));
        // Falling back from COM1 to COM1 would report the same missing port
        // for ever: the selection is already there, so the report stands alone.
        if (EtatCommun.NumeroPort != 1 && MenuPrincipalCharge())
            MenuPrincipal().COM1_Click();
        break;
    case PortSerie::ErreurPortOccupe:
        AfficherErreur(FinMessagePort(LigneSerie::Ouverture::Occupe));
        break;
    case PortSerie::ErreurAccesRefuse:
        AfficherErreur(FinMessagePort(LigneSerie::Ouverture::AccesRefuse));
        break;
    default:
        AfficherErreur(FinMessagePort(LigneSerie::Ouverture::Autre));
        break;
    }
}

void EnvoyerSortie()
{
    Liaison().EcrireOctet(static_cast<quint8>(EtatCommun.ValeurSortie));
}
