#pragma once

// Room core/dialogues: the small windows and dialogs the windows share
// (messages, value prompt, file dialogs, help, accessible names), their look
// (twips, system colours), and the pace of displays that follow the box.

#include <QDialog>

class QLabel;
class QPushButton;

// A beep, then the text in the message window captioned "Message d'erreur".
void SignalerErreur(const QString &texte);

// The message window: a caption, one text and OK. OK unloads it, so each
// message starts afresh and is centred again.
class FenetreMsg : public QDialog {
    Q_OBJECT
public:
    FenetreMsg();
    void Form_Load();
    void AvantDechargement() {}

    void DefinirTexte(const QString &texte);
    QString TexteAffiche() const;
    void BPOK_Click();

    QLabel *ImageStop = nullptr;
    QLabel *Texte = nullptr;
    QPushButton *BPOK = nullptr;

protected:
    void reject() override;

private:
    void AjusterAuTexte();
};

// The window, a single instance loaded on first touch.
FenetreMsg &Msg();
bool MsgCharge();
void DechargerMsg();
