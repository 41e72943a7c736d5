#pragma once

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
