#pragma once

#include "core/ligne/horloge_ligne.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

enum class Parite { Aucune, Paire, Impaire, Marque, Espace };
enum class BitsStop { Un, UnEtDemi, Deux };

// Line settings read from a text such as "9600,N,8,1".
struct ReglagesLigne {
    qint32 debit = 9600;
    Parite parite = Parite::Aucune;
    int bitsDonnees = 8;
    BitsStop bitsStop = BitsStop::Un;

    // False, leaving the settings as they were, when the text is not of that form.
    bool Lire(const QString &texte);
    HorlogeLigne::Duree DureeOctet() const;
};

// The system's serial device, one implementation a platform: bytes both
// ways and the driver's own queues. The pacing and the notifications the
// program sees are PortSerie's.
class LigneSerie : public QObject {
    Q_OBJECT
public:
    enum class Ouverture { Reussie, Inexistant, Occupe, AccesRefuse, Autre };

    explicit LigneSerie(QObject *parent = nullptr);
    ~LigneSerie() override;

    // What arrived before the opening is dropped: it says nothing about a
    // box that restarts as its port opens.
    Ouverture Ouvrir(const QString &peripherique, const ReglagesLigne &reglages);
    void Fermer();
    bool EstOuvert() const;

    void Ecrire(char octet);
    // Written and not yet carried, as far as the system tells.
    qint64 EnAttenteSortie() const;
    // Discards what is still queued for the line, here and in the driver.
    void ViderSortie();

    // Everything received since the last call.
    QByteArray LireTout();
    // Received and not yet taken by LireTout, here or in the driver.
    qint64 EnAttenteEntree() const;

    // Whether the device is there to be opened again.
    static bool Present(const QString &peripherique);

signals:
    void Recu();
    // The device vanished (cable pulled, line hung up). The line stays open
    // until Fermer().
    void Perdue();

private:
    struct Systeme;
    std::unique_ptr<Systeme> m_systeme;
};
