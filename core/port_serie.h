#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

// Line settings read from a text such as "9600,N,8,1".
struct ReglagesLigne {
    qint32 debit = 9600;
    QSerialPort::Parity parite = QSerialPort::NoParity;
    QSerialPort::DataBits bitsDonnees = QSerialPort::Data8;
    QSerialPort::StopBits bitsStop = QSerialPort::OneStop;

    // False, leaving the settings as they were, when the text is not of that form.
    bool Lire(const QString &texte);
};

// The serial link to the box: a port number and line settings, one byte
// written at a time, and one notification per byte received, the oldest first.
class PortSerie : public QObject {
    Q_OBJECT
public:
    static constexpr int ErreurPortInexistant = 8002;
    static constexpr int ErreurPortOccupe = 8005;
    // Numbers of our own for the failures those two do not name.
    static constexpr int ErreurAccesRefuse = 2;
    static constexpr int ErreurAutre = 1;
    static constexpr int EvenementReception = 2;
    static constexpr qint64 TamponSortieMax = 512;
    static constexpr qint64 TamponEntree = 1024;

    explicit PortSerie(QObject *parent = nullptr);

    int NumeroPort() const { return m_numeroPort; }
    void DefinirNumeroPort(int numero) { m_numeroPort = numero; }
    // Accepted only while the port is closed.
    bool DefinirParametres(const QString &parametres);

    bool EstOuvert() const { return m_port.isOpen(); }
    // 0 on success, otherwise ErreurPortInexistant, ErreurPortOccupe,
    // ErreurAccesRefuse or ErreurAutre.
    int Ouvrir();
    void Fermer();

    // Drops the byte while the port is closed; waits briefly for room when
    // the output backlog is full, and drops it if the line stays stuck.
    void EcrireOctet(quint8 octet);
    // Discards what is still queued for the line.
    void ViderSortie();
    qint64 OctetsEnAttenteSortie() const { return m_port.bytesToWrite(); }

    // The oldest byte waiting, or -1 when none is.
    int LireOctet();
    // Bytes already received and not yet announced, here or still in the
    // system's buffer.
    qint64 OctetsEnAttenteEntree() const;
    int CodeEvenement() const { return m_codeEvenement; }

signals:
    void OnComm();

private:
    void Recevoir();
    void SurErreur(QSerialPort::SerialPortError erreur);

    QSerialPort m_port;
    int m_numeroPort = 1;
    ReglagesLigne m_reglages;
    QByteArray m_recus;
    qsizetype m_lecture = 0;
    int m_codeEvenement = 0;
    bool m_enReception = false;
};
