#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <memory>

// The box's end of the line, in process: a pseudo-terminal whose slave the
// program opens as a port. What the program sends is drained; what the bench
// queues for the program is written as fast as the line takes it.
class LigneBoitier : public QObject {
    Q_OBJECT
public:
    LigneBoitier();
    ~LigneBoitier() override;

    QString CheminEsclave() const { return m_esclave; }
    void Envoyer(const QByteArray &octets);

private:
    void Lire();
    void Ecrire();

    // Declared first: the master's opening fills it in.
    QString m_esclave;
    int m_maitre = -1;
    QByteArray m_aEnvoyer;
    qsizetype m_envoyes = 0;
    std::unique_ptr<QSocketNotifier> m_lecture;
    std::unique_ptr<QSocketNotifier> m_ecriture;
};
