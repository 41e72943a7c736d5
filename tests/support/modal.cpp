#include "support/modal.h"

#include "core/fenetre_msg.h"
#include "core/fenetre_valeur.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

void QuandModal(std::function<void(QWidget *)> action, int delaiMs)
{
    auto limite = std::make_shared<QDeadlineTimer>(delaiMs);
    auto sonde = std::make_shared<std::function<void()>>();
    *sonde = [action, limite, sonde]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            action(modal);
            return;
        }
        if (!limite->hasExpired())
            QTimer::singleShot(5, *sonde);
    };
    QTimer::singleShot(0, *sonde);
}

void RepondreValeur(const QString &reponse)
{
    QuandModal([reponse](QWidget *modal) {
        auto *valeur = qobject_cast<FenetreValeur *>(modal);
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
