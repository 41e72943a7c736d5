#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The box's end of the line, in process: a pseudo-terminal whose slave the
// program opens as a port. Whatever the program sends is read as soon as it
// arrives and timed; what the bench queues for the program is written as
// fast as the line takes it.
class LigneBoitier : public QObject {
    Q_OBJECT
public:
    LigneBoitier();
    ~LigneBoitier() override;

    bool EstPrete() const { return m_maitre >= 0; }
    QString CheminEsclave() const { return m_esclave; }

    // Every byte received from the program, and when (ns since construction).
    const QByteArray &Recus() const { return m_recus; }
    const std::vector<qint64> &Instants() const { return m_instants; }
    void OublierRecus();
    // Reads whatever the kernel already holds, without the event loop.
    void LireMaintenant();

    void Envoyer(const QByteArray &octets);
    qint64 EnAttenteEnvoi() const { return m_aEnvoyer.size() - m_envoyes; }

    // Called after each read with the count of new bytes.
    std::function<void(qsizetype)> quandRecu;

    qint64 Horloge() const { return m_horloge.nsecsElapsed(); }

private:
    void Lire();
    void Ecrire();

    int m_maitre = -1;
    QString m_esclave;
    QElapsedTimer m_horloge;
    QByteArray m_recus;
    std::vector<qint64> m_instants;
    QByteArray m_aEnvoyer;
    qsizetype m_envoyes = 0;
    std::unique_ptr<QSocketNotifier> m_lecture;
    std::unique_ptr<QSocketNotifier> m_ecriture;
};
