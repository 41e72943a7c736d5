/*
 * Answers modal windows that a test's own action opens. QuandModal polls from a timer every 5 ms,
 * so it runs inside the modal's own event loop, and it hands the first visible modal widget to a
 * callback. RepondreValeur, AnnulerValeur and FermerMsg are such callbacks for the value and
 * message dialogs. TemoinMessages keeps polling for as long as it lives, closing and recording
 * each message window it finds.
 */
#include "support/modal.h"

#include "core/dialogues/fenetre_msg.h"
#include "core/dialogues/fenetre_valeur.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTimer>

void QuandModal(std::function<void(QWidget *)> action, int delaiMs)
{
    // Parented to the application so the timer outlives this call; it deletes itself once it has
    // acted or has given up.
    auto *sonde = new QTimer(QCoreApplication::instance());
    const QDeadlineTimer limite(delaiMs);
    QObject::connect(sonde, &QTimer::timeout, sonde, [sonde, action, limite] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool trouve = modal && modal->isVisible();
        // Keeps polling until a visible modal appears or delaiMs passes. On timeout the timer
        // stops without ever calling the action.
        if (!trouve && !limite.hasExpired())
            return;
        sonde->stop();
        sonde->deleteLater();
        if (trouve)
            action(modal);
    });
    sonde->start(5);
}

void RepondreValeur(const QString &reponse)
{
    QuandModal([reponse](QWidget *modal) {
        auto *valeur = qobject_cast<FenetreValeur *>(modal);
        // A modal of another type stays open: the timer has already stopped, so nothing will
        // answer it.
        if (!valeur)
            return;
        valeur->TexteValeur->setText(reponse);
        valeur->OK_Click();
    });
}

void AnnulerValeur()
{
    QuandModal([](QWidget *modal) {
        if (auto *valeur = qobject_cast<FenetreValeur *>(modal))
            valeur->Annuler_Click();
    });
}

void FermerMsg(QString *titre, QString *texte)
{
    QuandModal([titre, texte](QWidget *modal) {
        auto *msg = qobject_cast<FenetreMsg *>(modal);
        if (!msg)
            return;
        if (titre)
            *titre = msg->windowTitle();
        if (texte)
            *texte = msg->TexteAffiche();
        msg->BPOK_Click();
    });
}

TemoinMessages::TemoinMessages()
{
    QObject::connect(&m_sonde, &QTimer::timeout, [this] {
        auto *msg = qobject_cast<FenetreMsg *>(QApplication::activeModalWidget());
        // There is no deadline here: the check runs every 5 ms for as long as the object lives.
        if (!msg || !msg->isVisible())
            return;
        m_titres.append(msg->windowTitle());
        m_textes.append(msg->TexteAffiche());
        msg->BPOK_Click();
    });
    m_sonde.start(5);
}
