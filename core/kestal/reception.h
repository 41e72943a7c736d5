#pragma once

#include <QObject>

// Every byte the box sends, told in one order: the shared state first
// (EtatCommun.ValeurEntree), then every window listening, so that no window
// depends on when another began to listen.
class Reception : public QObject {
    Q_OBJECT
public:
    // Takes the byte the link announces, if it is a reception, and tells it.
    void Recevoir();

signals:
    // The link's event code is still readable meanwhile.
    void OnComm();
};

// The one dispatcher, listening to Liaison() from its first touch.
Reception &Receptions();
