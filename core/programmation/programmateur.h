#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>

class CanalCarte;

enum class EtapeProgrammation { Ecriture, Verification };

struct ResultatProgrammation {
    enum class Issue { Reussie, PasDeReponse, Ouverture, Signature, TropGrande, Relecture, Interrompue };
    Issue issue = Issue::Reussie;
    // In French, for the user: what happened, and what to do about it.
    QString message;

    bool Reussie() const { return issue == Issue::Reussie; }
};

Q_DECLARE_METATYPE(EtapeProgrammation)
Q_DECLARE_METATYPE(ResultatProgrammation)

// Puts an image on an Uno-class board through its bootloader, which speaks
// a subset of STK500v1: the board is reset by opening its port (DTR), found
// in sync, checked to be an ATmega328P, written page by page, read back and
// compared, then left to start the image. Runs in the calling thread, whose
// event loop it runs while it waits: give it a thread of its own
// (programmation_carte.h) where a window must stay responsive.
class Programmateur {
public:
    struct Reglages {
        QString peripherique;
        // The port as the messages name it ("Com1", "/dev/ttyACM0").
        QString nomPort;
        // Optiboot's speed first, then older bootloaders'.
        QList<qint32> debits{115200, 57600};
        // Openings at each speed: a board may miss the first reset.
        int essais = 2;
        // How long a freshly reset board has to answer in sync: an Uno's
        // bootloader listens from about 0.4 s after its reset.
        int fenetreMs = 1000;
        // How long a bootloader in sync has to answer a command.
        int reponseMs = 1000;
    };

    // Pages done out of the total, writing then verifying.
    std::function<void(EtapeProgrammation etape, int fait, int total)> Avancement;

    explicit Programmateur(Reglages reglages) : m_reglages(std::move(reglages)) {}

    ResultatProgrammation Programmer(const QByteArray &image);

    static QString MessageReussite();
    static QString MessagePasDeReponse();

private:
    ResultatProgrammation ProgrammerSynchronise(CanalCarte &canal, const QByteArray &image);
    ResultatProgrammation Interrompue(CanalCarte &canal, EtapeProgrammation etape) const;

    Reglages m_reglages;
};

// A 128-byte flash page of the ATmega328P, the unit the bootloader writes
// and reads.
constexpr int TaillePage = 128;

// The chip a three-byte signature names, "ATmega328P" for 1E 95 0F; empty
// for one this program does not know.
QString NomMicrocontroleur(const QByteArray &signature);
