/*
 * Builds the one-line prompt window, loaded once through FenetreUnique. The caller sets caption
 * and prompt, then shows it. OK or Annuler stores the answer in EtatCommun.Reponse and hides the
 * window. The instance stays loaded, so caption, prompt and typed text remain for the next
 * question until DechargerValeur.
 */
#include "core/dialogues/fenetre_valeur.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/fenetre_unique.h"
#include "core/dialogues/noms_accessibles.h"
#include "core/dialogues/twips.h"
#include "core/etat/etat_commun.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FenetreValeur &Valeur() { return FenetreUnique<FenetreValeur>::Instance(); }
bool ValeurChargee() { return FenetreUnique<FenetreValeur>::EstChargee(); }
void DechargerValeur() { FenetreUnique<FenetreValeur>::Decharger(); }

FenetreValeur::FenetreValeur()
{
    setFixedSize(TailleTwips(2850, 2355));
    setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, GrisClair);
    setPalette(fond);

    Image1 = new QLabel(this);
    Image1->setGeometry(RectTwips(240, 0, 1200, 900));
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/question.png")));

    auto *frameTexte = new QFrame(this);
    frameTexte->setGeometry(RectTwips(120, 960, 1455, 855));
    Texte = new QLabel(frameTexte);
    Texte->setGeometry(RectTwips(0, 120, 1455, 615));
    Texte->setWordWrap(true);
    Texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Texte->setTextFormat(Qt::PlainText);

    TexteValeur = new QLineEdit(this);
    TexteValeur->setGeometry(RectTwips(120, 1920, 2655, 375));
    // Answers are cut at 50 characters as they are typed.
    TexteValeur->setMaxLength(50);

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setGeometry(RectTwips(1680, 240, 1095, 495));
    OK->setDefault(true);
    Annuler = new QPushButton(QStringLiteral("Annuler"), this);
    Annuler->setGeometry(RectTwips(1680, 1320, 1095, 495));

    // Tab goes field, OK, Annuler, and the field has the focus at first.
    setTabOrder(TexteValeur, OK);
    setTabOrder(OK, Annuler);
    TexteValeur->setFocus();

    connect(OK, &QPushButton::clicked, this, &FenetreValeur::OK_Click);
    connect(Annuler, &QPushButton::clicked, this, &FenetreValeur::Annuler_Click);
}

void FenetreValeur::Form_Load()
{
    CentrerFenetre(*this);
    NommerAccessibles(*this);
}

void FenetreValeur::OK_Click()
{
    // While shown, the focus goes back to the field, so the next showing starts with it.
    if (isVisible())
        TexteValeur->setFocus();
    // The caller reads the answer from the shared state after the window hides.
    EtatCommun.Reponse = TexteValeur->text();
    hide();
}

void FenetreValeur::Annuler_Click()
{
    if (isVisible())
        TexteValeur->setFocus();
    // Cleared to empty, so a cancel and an empty answer look the same to the caller.
    EtatCommun.Reponse.clear();
    hide();
}

void FenetreValeur::reject()
{
    // The title-bar close box and Escape act as Annuler.
    Annuler_Click();
}
