/*
 * Writes a firmware image to an ATmega328P board through its bootloader over a serial line, then
 * reads it back to verify it. Programmer opens the device at each configured rate for a set number
 * of tries, closing and pausing between openings so that each one resets the board, until
 * Synchroniser gets a clean answer. ProgrammerSynchronise then checks the chip's signature, enters
 * programming mode, writes and rereads every page, and leaves programming mode. CanalCarte owns
 * the LigneSerie and does all waiting in a local event loop, so calls block their caller while the
 * line's signals still arrive. Commande frames each exchange, and every outcome becomes a
 * ResultatProgrammation with a French message.
 */
#include "core/programmation/programmateur.h"

#include "core/ligne/ligne_serie.h"
#include "core/ligne/messages_port.h"
#include "core/programmation/image_hex.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

// STK500v1 as bootloaders speak it: every command ends with EopCrc, every
// answer is framed by InSync and Ok.
constexpr char Synchronisation = 0x30;
constexpr char LireSignature = 0x75;
constexpr char EntrerProgrammation = 0x50;
constexpr char QuitterProgrammation = 0x51;
constexpr char ChargerAdresse = 0x55;
constexpr char EcrirePage = 0x64;
constexpr char LirePage = 0x74;
constexpr char MemoireFlash = 'F';
constexpr char EopCrc = 0x20;
constexpr char InSync = 0x14;
constexpr char Ok = 0x10;

const QByteArray SignatureAtmega328p = QByteArray::fromHex("1E950F");

// A line is quiet once nothing has come for this long: a bootloader has
// answered everything it was sent, a running firmware never stops talking.
constexpr int CalmeMs = 20;
// How long one sync waits for its answer before the next.
constexpr int AttenteSynchroMs = 100;
// Between a closing and the next opening: long enough for DTR to fall and
// the board's reset capacitor to recharge, so that the opening resets it.
constexpr int PauseReouvertureMs = 250;

// Uppercase hex after 0x, zero-padded to the given width: Hexa(10, 2) gives 0x0A.
QString Hexa(int valeur, int chiffres)
{
    return QStringLiteral("0x") + QString::number(valeur, 16).rightJustified(chiffres, u'0').toUpper();
}

// The explicit size keeps embedded zero bytes, such as those in the address of page 0.
QByteArray Octets(std::initializer_list<char> octets)
{
    return QByteArray(octets.begin(), static_cast<qsizetype>(octets.size()));
}

// Space-separated uppercase pairs, such as "1E 95 0F" for the expected signature.
QString OctetsHexa(const QByteArray &octets)
{
    return QString::fromLatin1(octets.toHex(' ')).toUpper();
}

} // namespace

// The board's serial device, read with waits that run the thread's event
// loop, so that the device's notifications keep coming.
class CanalCarte {
public:
    CanalCarte()
    {
        // The flag stays set until the next Ouvrir. The lambda's context is the line itself, so
        // the connection goes away with it.
        QObject::connect(&m_ligne, &LigneSerie::Perdue, &m_ligne, [this] { m_perdue = true; });
    }

    LigneSerie::Ouverture Ouvrir(const QString &peripherique, qint32 debit)
    {
        // Only the rate is set; parity, data bits and stop bits keep ReglagesLigne's defaults of
        // no parity, 8 and 1. Clearing the buffer and the loss flag keeps bytes or a loss from a
        // previous opening out of this one.
        ReglagesLigne reglages;
        reglages.debit = debit;
        m_recus.clear();
        m_perdue = false;
        return m_ligne.Ouvrir(peripherique, reglages);
    }
    void Fermer() { m_ligne.Fermer(); }
    bool Perdue() const { return m_perdue; }

    void Ecrire(const QByteArray &octets)
    {
        for (const char octet : octets)
            m_ligne.Ecrire(octet);
    }

    // Up to n bytes, fewer when the deadline passes or the line is lost.
    QByteArray Lire(qsizetype n, QDeadlineTimer fin)
    {
        // Bytes beyond n stay in m_recus for the next call: asked for 2 when 5 have come, it
        // returns 2 and keeps 3. Each wait ends on the first byte received, the deadline or a
        // loss, and the loop then reads again.
        for (;;) {
            m_recus += m_ligne.LireTout();
            if (m_recus.size() >= n || fin.hasExpired() || m_perdue)
                break;
            Attendre(fin);
        }
        const QByteArray lus = m_recus.left(n);
        m_recus.remove(0, lus.size());
        return lus;
    }

    // Drops what comes until nothing has come for calmeMs; false when the
    // line is still talking at the deadline.
    bool Calme(int calmeMs, QDeadlineTimer fin)
    {
        // Bytes kept from earlier reads are dropped along with everything that arrives. Each
        // arriving byte restarts the silence window. If that window would end after fin, quiet can
        // no longer be proven in time and the answer is false at once: with calmeMs at 20, 15 ms
        // left before fin and a byte just received, the result is false.
        m_recus.clear();
        QDeadlineTimer silence(calmeMs);
        for (;;) {
            if (!m_ligne.LireTout().isEmpty())
                silence = QDeadlineTimer(calmeMs);
            if (m_perdue)
                return false;
            if (silence.hasExpired())
                return true;
            if (fin.hasExpired() || silence.deadline() > fin.deadline())
                return false;
            Attendre(silence);
        }
    }

    void Pause(int ms) { Attendre(QDeadlineTimer(ms), false); }

private:
    // A local event loop quits on the timer, on a loss and, unless reveilSurReception is false, on
    // the first notification of received data. Pause passes false so that arriving bytes do not
    // cut the reset pause short. An expired deadline gives a zero wait that only lets pending
    // events run.
    void Attendre(QDeadlineTimer fin, bool reveilSurReception = true)
    {
        QEventLoop boucle;
        QTimer minuterie;
        minuterie.setSingleShot(true);
        minuterie.setTimerType(Qt::PreciseTimer);
        QObject::connect(&minuterie, &QTimer::timeout, &boucle, &QEventLoop::quit);
        QObject::connect(&m_ligne, &LigneSerie::Perdue, &boucle, &QEventLoop::quit);
        if (reveilSurReception)
            QObject::connect(&m_ligne, &LigneSerie::Recu, &boucle, &QEventLoop::quit);
        minuterie.start(std::max<qint64>(0, fin.remainingTime()));
        boucle.exec();
    }

    LigneSerie m_ligne;
    QByteArray m_recus;
    bool m_perdue = false;
};

namespace {

// Sends one command and returns what its answer carries between InSync and
// Ok, or nothing when the answer is missing or malformed.
std::optional<QByteArray> Commande(CanalCarte &canal, const QByteArray &corps, qsizetype octetsReponse, int delaiMs)
{
    // The answer must be exactly InSync, then octetsReponse bytes, then Ok. For the signature,
    // asking for 3 means reading 5 and returning the middle 3. A command with 0 answer bytes
    // expects just InSync Ok and returns an empty array.
    canal.Ecrire(corps + QByteArray(1, EopCrc));
    const QByteArray reponse = canal.Lire(octetsReponse + 2, QDeadlineTimer(delaiMs));
    if (reponse.size() != octetsReponse + 2 || reponse.front() != InSync || reponse.back() != Ok)
        return std::nullopt;
    return reponse.mid(1, octetsReponse);
}

// A bootloader answers a sync with InSync Ok and then falls silent. Answers
// to syncs sent while it was still starting come all at once, and a board
// running a firmware never falls silent: both are waited out, and the
// running firmware is never sent a byte.
bool Synchroniser(CanalCarte &canal, QDeadlineTimer fin)
{
    const QByteArray enSynchro = Octets({InSync, Ok});
    // Each round first needs the line quiet, which a running firmware never gives, so nothing is
    // ever written to it. The sync must then be answered by exactly InSync Ok, followed by CalmeMs
    // of silence within a 25 ms deadline. Extra bytes left by earlier syncs break that silence and
    // start another round.
    while (!fin.hasExpired() && !canal.Perdue()) {
        if (!canal.Calme(CalmeMs, fin))
            return false;
        canal.Ecrire(Octets({Synchronisation, EopCrc}));
        const qint64 attente = std::min<qint64>(AttenteSynchroMs, fin.remainingTime());
        if (canal.Lire(2, QDeadlineTimer(attente)) == enSynchro && canal.Calme(CalmeMs, QDeadlineTimer(CalmeMs + 5)))
            return true;
    }
    return false;
}

QByteArray Adresse(int octet)
{
    // The bootloader takes word addresses, low byte first: byte 256 is word 128, sent as
    // ChargerAdresse, 0x80, 0x00.
    const int mot = octet / 2;
    return Octets({ChargerAdresse, static_cast<char>(mot & 0xFF), static_cast<char>(mot >> 8)});
}

QByteArray EnteteBloc(char commande)
{
    // The block size is sent high byte first, followed by the memory type.
    return Octets({commande, static_cast<char>(TaillePage >> 8), static_cast<char>(TaillePage & 0xFF), MemoireFlash});
}

ResultatProgrammation Echec(ResultatProgrammation::Issue issue, const QString &message)
{
    return {issue, message};
}

} // namespace

QString Programmateur::MessageReussite()
{
    return QStringLiteral("Micrologiciel écrit et vérifié : la carte est prête.");
}

QString Programmateur::MessagePasDeReponse()
{
    return QStringLiteral(
        "La carte ne répond pas. Vérifiez que son câble USB est bien branché, que le port choisi est bien "
        "le sien et qu'aucun autre programme ne l'utilise. Une carte sans remise à zéro automatique "
        "(microcontrôleur seul) doit être remise à zéro par son bouton juste après le clic sur "
        "« Programmer ».");
}

QString NomMicrocontroleur(const QByteArray &signature)
{
    // Searched in order only to name the chip in the error message; an unknown signature gives an
    // empty name.
    static const QList<std::pair<QByteArray, QString>> connus{
        {QByteArray::fromHex("1E950F"), QStringLiteral("ATmega328P")},
        {QByteArray::fromHex("1E9514"), QStringLiteral("ATmega328")},
        {QByteArray::fromHex("1E9516"), QStringLiteral("ATmega328PB")},
        {QByteArray::fromHex("1E9406"), QStringLiteral("ATmega168")},
        {QByteArray::fromHex("1E940B"), QStringLiteral("ATmega168P")},
        {QByteArray::fromHex("1E930A"), QStringLiteral("ATmega88")},
        {QByteArray::fromHex("1E9307"), QStringLiteral("ATmega8")},
        {QByteArray::fromHex("1E9587"), QStringLiteral("ATmega32U4")},
        {QByteArray::fromHex("1E9801"), QStringLiteral("ATmega2560")},
        {QByteArray::fromHex("1E9703"), QStringLiteral("ATmega1280")},
        {QByteArray::fromHex("1E9705"), QStringLiteral("ATmega1284P")},
    };
    for (const auto &[octets, nom] : connus) {
        if (octets == signature)
            return nom;
    }
    return {};
}

ResultatProgrammation Programmateur::Programmer(const QByteArray &image)
{
    // Refused before the port is touched; an image of exactly DebutChargeur bytes still passes.
    if (image.size() > DebutChargeur)
        return Echec(ResultatProgrammation::Issue::TropGrande,
                     QStringLiteral("L'image fait %1 octets : seuls %2 sont libres sous le chargeur d'amorçage "
                                    "de la carte.")
                         .arg(image.size())
                         .arg(DebutChargeur));
    CanalCarte canal;
    bool dejaOuvert = false;
    // Every opening after the first is preceded by a close and a pause so that it resets the
    // board. An opening that fails returns at once, without trying the remaining rates or tries.
    for (const qint32 debit : std::as_const(m_reglages.debits)) {
        for (int essai = 0; essai < m_reglages.essais; ++essai) {
            if (dejaOuvert) {
                canal.Fermer();
                canal.Pause(PauseReouvertureMs);
            }
            const LigneSerie::Ouverture ouverture = canal.Ouvrir(m_reglages.peripherique, debit);
            if (ouverture != LigneSerie::Ouverture::Reussie)
                return Echec(ResultatProgrammation::Issue::Ouverture,
                             m_reglages.nomPort + QStringLiteral("  ") + FinMessagePort(ouverture));
            dejaOuvert = true;
            // Each attempt gets its own synchronisation window of fenetreMs.
            if (Synchroniser(canal, QDeadlineTimer(m_reglages.fenetreMs))) {
                const ResultatProgrammation resultat = ProgrammerSynchronise(canal, image);
                canal.Fermer();
                return resultat;
            }
        }
    }
    canal.Fermer();
    return Echec(ResultatProgrammation::Issue::PasDeReponse, MessagePasDeReponse());
}

ResultatProgrammation Programmateur::ProgrammerSynchronise(CanalCarte &canal, const QByteArray &image)
{
    const int delai = m_reglages.reponseMs;
    // A missing signature answer counts as the board not answering, as does a failed entry into
    // programming mode below.
    const std::optional<QByteArray> signature = Commande(canal, Octets({LireSignature}), 3, delai);
    if (!signature)
        return Echec(ResultatProgrammation::Issue::PasDeReponse, MessagePasDeReponse());
    // Any other chip is refused before a single byte is written, and it is named when
    // NomMicrocontroleur knows its signature.
    if (*signature != SignatureAtmega328p) {
        const QString nom = NomMicrocontroleur(*signature);
        return Echec(ResultatProgrammation::Issue::Signature,
                     QStringLiteral("Cette carte porte %1 (signature %2), pas l'ATmega328P pour lequel le "
                                    "micrologiciel de Mivor est écrit : elle n'a pas été modifiée.")
                         .arg(nom.isEmpty() ? QStringLiteral("un microcontrôleur que Mivor ne connaît pas")
                                            : QStringLiteral("un ") + nom,
                              OctetsHexa(*signature)));
    }
    if (!Commande(canal, Octets({EntrerProgrammation}), 0, delai))
        return Echec(ResultatProgrammation::Issue::PasDeReponse, MessagePasDeReponse());

    QByteArray pages = image;
    // Pads to whole pages with 0xFF. An image of two pages and one byte gets TaillePage - 1 more
    // bytes and makes three pages; an exact multiple gets none, thanks to the outer modulo.
    pages.append((TaillePage - pages.size() % TaillePage) % TaillePage, static_cast<char>(0xFF));
    const int total = static_cast<int>(pages.size() / TaillePage);
    // Each page is an address load followed by a write, and any missing or malformed answer ends
    // the run as Interrompue. Avancement is optional and receives the 1-based count of pages done.
    for (int page = 0; page < total; ++page) {
        const int debut = page * TaillePage;
        if (!Commande(canal, Adresse(debut), 0, delai)
            || !Commande(canal, EnteteBloc(EcrirePage) + pages.mid(debut, TaillePage), 0, delai))
            return Interrompue(canal, EtapeProgrammation::Ecriture);
        if (Avancement)
            Avancement(EtapeProgrammation::Ecriture, page + 1, total);
    }
    // The whole padded pages are reread and compared, padding included. The first differing byte
    // ends the run, reporting its address, the byte read and the byte expected.
    for (int page = 0; page < total; ++page) {
        const int debut = page * TaillePage;
        std::optional<QByteArray> relus;
        if (Commande(canal, Adresse(debut), 0, delai))
            relus = Commande(canal, EnteteBloc(LirePage), TaillePage, delai);
        if (!relus)
            return Interrompue(canal, EtapeProgrammation::Verification);
        for (int i = 0; i < TaillePage; ++i) {
            if (relus->at(i) != pages.at(debut + i))
                return Echec(ResultatProgrammation::Issue::Relecture,
                             QStringLiteral("Vérification : l'octet de l'adresse %1 a été relu %2 au lieu de %3. "
                                            "La carte est restée sans micrologiciel complet : recommencez la "
                                            "programmation ; si l'erreur revient, sa mémoire est peut-être usée.")
                                 .arg(Hexa(debut + i, 4), Hexa(static_cast<quint8>(relus->at(i)), 2),
                                      Hexa(static_cast<quint8>(pages.at(debut + i)), 2)));
        }
        if (Avancement)
            Avancement(EtapeProgrammation::Verification, page + 1, total);
    }
    // Written and verified: a board that misses this still starts the image
    // once its bootloader's watchdog runs out.
    Commande(canal, Octets({QuitterProgrammation}), 0, delai);
    return {ResultatProgrammation::Issue::Reussie, MessageReussite()};
}

ResultatProgrammation Programmateur::Interrompue(CanalCarte &canal, EtapeProgrammation etape) const
{
    // The board counts as unplugged when the line reported its loss or the device is no longer
    // present; otherwise it is said to have stopped answering.
    const bool debranchee = canal.Perdue() || !LigneSerie::Present(m_reglages.peripherique);
    const QString pendant = etape == EtapeProgrammation::Ecriture ? QStringLiteral("pendant l'écriture")
                                                                  : QStringLiteral("pendant la vérification");
    const QString quoi = debranchee ? QStringLiteral("La carte a été débranchée %1").arg(pendant)
                                    : QStringLiteral("La carte a cessé de répondre %1").arg(pendant);
    return Echec(ResultatProgrammation::Issue::Interrompue,
                 quoi + QStringLiteral(" : elle est restée sans micrologiciel complet. Vérifiez son câble, "
                                       "rebranchez-la si besoin, puis recommencez la programmation."));
}
