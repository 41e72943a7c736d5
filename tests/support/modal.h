#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs the action on the next modal window that opens, from inside its own
// event loop. The action must close it.
void QuandModal(std::function<void(QWidget *)> action, int delaiMs = 5000);

// Answers the input window with a text (OK) or cancels it (nullptr).
void RepondreValeur(const QString &reponse);
void AnnulerValeur();
// Closes the message window with OK, keeping its caption and text.
void FermerMsg(QString *titre = nullptr, QString *texte = nullptr);

// Closes every message window that opens while it lives, keeping their
// captions and texts.
class TemoinMessages {
public:
    TemoinMessages();
    const QStringList &Titres() const { return m_titres; }
    const QStringList &Textes() const { return m_textes; }

private:
    QTimer m_sonde;
    QStringList m_titres;
    QStringList m_textes;
};
