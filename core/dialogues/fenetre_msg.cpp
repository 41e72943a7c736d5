/*
 * Builds the one message window and the calls that show errors in it. It is reached through
 * FenetreUnique: Msg loads it on first touch. OK, Escape and the close box all unload it, so the
 * next message gets a fresh, centred window. DefinirTexte resizes the window to its text before
 * exec shows it.
 */
#include "core/dialogues/fenetre_msg.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/fenetre_unique.h"
#include "core/dialogues/noms_accessibles.h"
#include "core/dialogues/twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The layout, in twips, for a text of up to two lines.
QSize TailleFenetre() { return TailleTwips(4170, 1275); }
QRect ZoneTexte() { return RectTwips(840, 120, 3255, 495); }
QRect ZoneOK() { return RectTwips(1680, 720, 1095, 495); }

} // namespace

// Each call to Msg while loaded returns the same window; after DechargerMsg the next call builds a
// new one.
FenetreMsg &Msg() { return FenetreUnique<FenetreMsg>::Instance(); }
bool MsgCharge() { return FenetreUnique<FenetreMsg>::EstChargee(); }
void DechargerMsg() { FenetreUnique<FenetreMsg>::Decharger(); }

void SignalerErreur(const QString &texte)
{
    Msg().setWindowTitle(QStringLiteral("Message d'erreur"));
    Msg().DefinirTexte(texte);
    QApplication::beep();
    // Modal; returns once OK has unloaded the window, whose deletion waits for the event loop.
    Msg().exec();
}

FenetreMsg::FenetreMsg()
{
    setFixedSize(TailleFenetre());
    setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, GrisClair);
    setPalette(fond);

    ImageStop = new QLabel(this);
    ImageStop->setGeometry(RectTwips(120, 120, 480, 480));
    ImageStop->setPixmap(QPixmap(QStringLiteral(":/images/stop.png")));

    auto *frame1 = new QFrame(this);
    frame1->setGeometry(ZoneTexte());
    Texte = new QLabel(frame1);
    Texte->setGeometry(0, 0, frame1->width(), frame1->height());
    Texte->setWordWrap(true);
    Texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so an error reason holding angle brackets shows as written.
    Texte->setTextFormat(Qt::PlainText);

    BPOK = new QPushButton(QStringLiteral("OK"), this);
    BPOK->setGeometry(ZoneOK());
    BPOK->setDefault(true);
    // OK has the focus and is the default, so Enter or Space closes the message.
    BPOK->setFocus();
    connect(BPOK, &QPushButton::clicked, this, &FenetreMsg::BPOK_Click);
}

void FenetreMsg::Form_Load()
{
    CentrerFenetre(*this);
    NommerAccessibles(*this);
}

void FenetreMsg::DefinirTexte(const QString &texte)
{
    Texte->setText(texte);
    AjusterAuTexte();
}

// A text longer than the layout holds pushes OK down and the window grows by
// as much, everything else in place; a shorter one keeps the layout.
void FenetreMsg::AjusterAuTexte()
{
    // If the label needs 40 px more than the zone at its width, the frame, OK and window all grow
    // by 40 px; a text that fits gives 0 and the layout of TailleFenetre.
    const int depassement = std::max(0, Texte->heightForWidth(ZoneTexte().width()) - ZoneTexte().height());
    QWidget *cadre = Texte->parentWidget();
    cadre->setGeometry(ZoneTexte().adjusted(0, 0, 0, depassement));
    Texte->setGeometry(0, 0, cadre->width(), cadre->height());
    BPOK->setGeometry(ZoneOK().translated(0, depassement));
    const QSize taille = TailleFenetre() + QSize(0, depassement);
    // An unchanged size keeps the window where it is, with no centring again.
    if (taille == size())
        return;
    setFixedSize(taille);
    CentrerFenetre(*this);
}

QString FenetreMsg::TexteAffiche() const
{
    return Texte->text();
}

void FenetreMsg::BPOK_Click()
{
    // Unloads rather than hides, so the next SignalerErreur gets a new window sized to its own
    // text.
    DechargerMsg();
}

void FenetreMsg::reject()
{
    // The title-bar close box and Escape act as OK.
    BPOK_Click();
}
