#pragma once

// Room core/ligne: the serial link to the box and the choice of the device a
// port number opens.

#include "core/ligne/choix_peripherique.h"
#include "core/ligne/horloge_ligne.h"
#include "core/ligne/ligne_serie.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

// A device the link had open, and the port number it was opened through.
struct OuverturePeripherique {
    int numeroPort = 0;
    QString chemin;
};

// Whether an opening finds again the device the link last had open, through
// the same port: the port chosen again, a board that restarts as it is
// opened, a cable pulled and plugged back. The box may then have lost its
// output. Any other opening is a switch to another box, which is sent
// nothing.
bool RetrouveLePeripherique(const OuverturePeripherique &precedente, const OuverturePeripherique &ouverture);

// The serial link to the box: a port number and line settings, one byte
// written at a time, and one notification per byte received, the oldest first.
// Output runs at most AvanceMax bytes ahead of what the line has carried, so
// that discarding the queue stops the box at once. A device that vanishes is
// looked for again under its path until it comes back.
class PortSerie : public QObject {
    Q_OBJECT
public:
    static constexpr int ErreurPortInexistant = 8002;
    static constexpr int ErreurPortOccupe = 8005;
    // Numbers of our own for the failures those two do not name.
    static constexpr int ErreurAccesRefuse = 2;
    static constexpr int ErreurAutre = 1;
    static constexpr int EvenementReception = 2;
    // About 17 ms of a 9600-baud line.
    static constexpr int AvanceMax = 16;
    static constexpr int SurveillanceMs = 1000;

    explicit PortSerie(QObject *parent = nullptr);

    int NumeroPort() const { return m_numeroPort; }
    void DefinirNumeroPort(int numero) { m_numeroPort = numero; }
    // Accepted only while the port is closed.
    bool DefinirParametres(const QString &parametres);

    bool EstOuvert() const { return m_ligne.EstOuvert(); }
    // The device this port number opens now: the one place where the rule
    // that picks it runs.
    PeripheriqueChoisi PeripheriqueAOuvrir() const;
    // The device the link holds open; empty while closed.
    QString PeripheriqueOuvert() const { return EstOuvert() ? m_ouverture.chemin : QString(); }
    // Opens PeripheriqueAOuvrir(). 0 on success, otherwise
    // ErreurPortInexistant, ErreurPortOccupe, ErreurAccesRefuse or ErreurAutre.
    int Ouvrir();
    // Also ends the watch for a vanished device.
    void Fermer();
    bool SurveilleRetour() const { return m_surveillance.isActive(); }

    // Bytes written and not yet carried by the line, by its clock or by the
    // driver's count, whichever is more; 0 while closed.
    qint64 OctetsEnAvance() const;
    // Room for one more byte within AvanceMax of the line; always true while
    // closed, as a byte sent then is dropped.
    bool PlaceLibre() const { return OctetsEnAvance() < AvanceMax; }
    // How long to wait before asking PlaceLibre() again.
    int AttentePlaceMs() const;
    // Drops the byte while the port is closed. Never drops it for want of
    // room: callers that must not run ahead ask PlaceLibre() first.
    void EcrireOctet(quint8 octet);
    // The last byte written since the port was opened, if any.
    std::optional<quint8> DernierOctetEcrit() const { return m_dernierEcrit; }
    // Discards what is still queued for the line, in Qt and in the driver.
    void ViderSortie();

    // The oldest byte waiting, or -1 when none is.
    int LireOctet();
    // Bytes already received and not yet announced, here or still in the
    // system's buffer.
    qint64 OctetsEnAttenteEntree() const;
    int CodeEvenement() const { return m_codeEvenement; }

signals:
    void OnComm();
    // The first byte received since the device was found again
    // (RetrouveLePeripherique): the box is up and listening (a board that
    // restarts on opening has finished starting), and its output is to be
    // restored.
    void SortieARetablir();
    // The open device vanished; the port is closed and its return watched.
    void Deconnecte();

private:
    int OuvrirPeripherique(const QString &peripherique);
    void Recevoir();
    void SurPerte();
    void ChercherRetour();

    LigneSerie m_ligne;
    int m_numeroPort = 1;
    ReglagesLigne m_reglages;
    OuverturePeripherique m_ouverture;
    std::optional<quint8> m_dernierEcrit;
    HorlogeLigne m_horloge;
    bool m_sortieARetablir = false;
    QTimer m_surveillance;
    QByteArray m_recus;
    qsizetype m_lecture = 0;
    int m_codeEvenement = 0;
    bool m_enReception = false;
};
