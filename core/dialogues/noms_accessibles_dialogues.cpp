/*
 * Holds the accessible-name tables of the message and prompt windows, and the calls that apply
 * them. NommerAccessibles first gives the controls their objectNames, then applies the table. Each
 * window's Form_Load runs it once per instance. The tables are built on first use and shared by
 * every instance.
 */
#include "core/dialogues/noms_accessibles.h"

#include "core/dialogues/fenetre_msg.h"
#include "core/dialogues/fenetre_valeur.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The two dialogs build their controls without objectNames: they get their
// control names here, so that the tables can find them.

const TableNomsAccessibles &TableAccessiblesMsg()
{
    // Texte has no entry, so the table leaves its name alone, though its objectName is set.
    static const TableNomsAccessibles table = {
        {QStringLiteral("ImageStop"), QStringLiteral("Panneau stop"), {}},
        {QStringLiteral("BPOK"), QStringLiteral("OK"), QStringLiteral("Fermer le message")},
    };
    return table;
}

const TableNomsAccessibles &TableAccessiblesValeur()
{
    static const TableNomsAccessibles table = {
        {QStringLiteral("Image1"), QStringLiteral("Crayon"), {}},
        {QStringLiteral("TexteValeur"), QStringLiteral("Réponse"),
         QStringLiteral("Réponse à la question posée au-dessus")},
        {QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("Valider la réponse")},
        {QStringLiteral("Annuler"), QStringLiteral("Annuler"), QStringLiteral("Fermer sans répondre")},
    };
    return table;
}

void NommerAccessibles(FenetreMsg &fenetre)
{
    // The names must be in place before AppliquerNomsAccessibles, which finds controls only by
    // objectName.
    fenetre.ImageStop->setObjectName(QStringLiteral("ImageStop"));
    fenetre.Texte->setObjectName(QStringLiteral("Texte"));
    fenetre.BPOK->setObjectName(QStringLiteral("BPOK"));
    AppliquerNomsAccessibles(fenetre, TableAccessiblesMsg());
}

void NommerAccessibles(FenetreValeur &fenetre)
{
    fenetre.Image1->setObjectName(QStringLiteral("Image1"));
    fenetre.Texte->setObjectName(QStringLiteral("Texte"));
    fenetre.TexteValeur->setObjectName(QStringLiteral("TexteValeur"));
    fenetre.OK->setObjectName(QStringLiteral("OK"));
    fenetre.Annuler->setObjectName(QStringLiteral("Annuler"));
    // The prompt labels the answer field for a screen reader.
    fenetre.Texte->setBuddy(fenetre.TexteValeur);
    // Texte has no entry here either, so the prompt reaches the field through the buddy link.
    AppliquerNomsAccessibles(fenetre, TableAccessiblesValeur());
}
