// The programmer against a scripted bootloader on a pseudo-terminal of the
// test's own: what reaches the board's flash, the progress told, and every
// failure's message.

#include "core/programmation/programmation_carte.h"
#include "core/programmation/image_hex.h"

#include "support/pseudo_terminal.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// An ATmega328P's bootloader as a script: it answers the commands it is
// sent, keeps a flash of its own, and misbehaves as told.
class ChargeurScripte : public QObject {
public:
    // How the script misbehaves: the defaults answer every command correctly, with the ATmega328P
    // signature, and -1 turns off the page counters and the wrong address. syncsRefuses counts the
    // first sync commands refused, adresseFausse is the byte address whose read-back is altered,
    // and muet swallows every command.
    struct Conduite {
        int syncsRefuses = 0;
        QByteArray signature = QByteArray::fromHex("1E950F");
        int adresseFausse = -1;
        bool muet = false;
        // Stops answering, or vanishes with its line, after that many pages.
        int pagesAvantSilence = -1;
        int pagesAvantDebranchement = -1;
    };

    // The flash starts as DebutChargeur bytes of 0xFF, the space below the bootloader, so bytes
    // never written compare equal to 0xFF padding.
    explicit ChargeurScripte(const Conduite &conduite)
        : m_conduite(conduite), m_maitre(OuvrirMaitrePseudoTerminal(m_esclave)), m_flash(DebutChargeur, '\xFF')
    {
        // Held open so that the programmer's closing and opening again
        // leave no hang-up on the master.
        m_esclaveOuvert = ::open(QFile::encodeName(m_esclave).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Recevoir runs each time the master side has bytes to read.
        m_notification = new QSocketNotifier(m_maitre, QSocketNotifier::Read, this);
        connect(m_notification, &QSocketNotifier::activated, this, &ChargeurScripte::Recevoir);
    }
    // Unplugs first, so the notifier is off before the master closes, then closes the held slave.
    ~ChargeurScripte() override
    {
        Debrancher();
        if (m_esclaveOuvert >= 0)
            ::close(m_esclaveOuvert);
    }

    QString Esclave() const { return m_esclave; }
    const QByteArray &Flash() const { return m_flash; }
    int PagesEcrites() const { return m_pagesEcrites; }
    bool Quitte() const { return m_quitte; }

private:
    // Closing the master is how the script vanishes with its line; setting m_maitre to -1 stops
    // Recevoir and Traiter and makes a second call do nothing.
    void Debrancher()
    {
        if (m_maitre < 0)
            return;
        m_notification->setEnabled(false);
        ::close(m_maitre);
        m_maitre = -1;
    }

    void Recevoir()
    {
        char tampon[512];
        ssize_t n;
        // Everything readable goes into m_recus before parsing, since a command may arrive in
        // pieces across notifications.
        while (m_maitre >= 0 && (n = ::read(m_maitre, tampon, sizeof tampon)) > 0)
            m_recus.append(tampon, n);
        // m_maitre is checked on each round because a page write may unplug the line in the middle
        // of a batch.
        while (m_maitre >= 0 && Traiter()) {
        }
    }

    // Takes one whole command off what was received; false when none is.
    bool Traiter()
    {
        if (m_recus.isEmpty())
            return false;
        const char commande = m_recus.at(0);
        // Lengths count the command byte and the final 0x20: 2 by default, 4 for 0x55, 5 for 0x74,
        // and for 0x64 five plus the big-endian count in bytes 1 and 2, so 0x00 0x80 gives 133.
        qsizetype longueur = 2;
        if (commande == 0x55)
            longueur = 4;
        else if (commande == 0x74)
            longueur = 5;
        else if (commande == 0x64) {
            // The count must be present before the length is known; a partial command stays in
            // m_recus for the next call.
            if (m_recus.size() < 3)
                return false;
            longueur = 5 + (static_cast<quint8>(m_recus.at(1)) << 8 | static_cast<quint8>(m_recus.at(2)));
        }
        if (m_recus.size() < longueur)
            return false;
        const QByteArray corps = m_recus.left(longueur);
        m_recus.remove(0, longueur);
        // A muted or silenced script still takes commands off the buffer, so they are swallowed
        // rather than left to pile up.
        if (m_conduite.muet || m_silencieux)
            return true;
        // A command that does not end in 0x20 gets the single byte 0x15, the same byte used for
        // refused syncs.
        if (corps.back() != 0x20) {
            Repondre("\x15");
            return true;
        }
        switch (commande) {
        case 0x30:
            // The first syncsRefuses syncs get 0x15, and the later ones get 0x14 0x10.
            Repondre(m_syncs++ < m_conduite.syncsRefuses ? QByteArray("\x15") : QByteArray("\x14\x10"));
            break;
        case 0x75:
            Repondre('\x14' + m_conduite.signature + '\x10');
            break;
        case 0x55:
            // Bytes 1 and 2 form a little-endian word address, doubled into a byte address: 0x80
            // 0x00 gives 256.
            m_adresse = 2 * (static_cast<quint8>(corps.at(1)) | static_cast<quint8>(corps.at(2)) << 8);
            Repondre("\x14\x10");
            break;
        case 0x64:
            // Page data starts after four header bytes and stops before the final 0x20; it is
            // written at the last address set.
            m_flash.replace(m_adresse, longueur - 5, corps.mid(4, longueur - 5));
            ++m_pagesEcrites;
            // Unplugging returns false to end the processing loop at once, without answering the
            // page.
            if (m_pagesEcrites == m_conduite.pagesAvantDebranchement) {
                Debrancher();
                return false;
            }
            // Once silent, the script stays so, since the early return above skips this line from
            // then on; the page that triggers silence still reaches the flash but gets no answer.
            m_silencieux = m_pagesEcrites == m_conduite.pagesAvantSilence;
            if (!m_silencieux)
                Repondre("\x14\x10");
            break;
        case 0x74: {
            // Reads TaillePage bytes from the last address; if adresseFausse falls inside that
            // page, its byte comes back with bit 4 flipped.
            QByteArray page = m_flash.mid(m_adresse, TaillePage);
            const int decalage = m_conduite.adresseFausse - m_adresse;
            if (decalage >= 0 && decalage < TaillePage)
                page[decalage] = static_cast<char>(page.at(decalage) ^ 0x10);
            Repondre('\x14' + page + '\x10');
            break;
        }
        case 0x51:
            // The test expects this only after a successful run.
            m_quitte = true;
            Repondre("\x14\x10");
            break;
        default:
            Repondre("\x14\x10");
        }
        return true;
    }

    void Repondre(const QByteArray &octets)
    {
        // The count of bytes written is not checked.
        [[maybe_unused]] const ssize_t n = ::write(m_maitre, octets.constData(), static_cast<size_t>(octets.size()));
    }

    Conduite m_conduite;
    QString m_esclave;
    int m_maitre;
    int m_esclaveOuvert = -1;
    QSocketNotifier *m_notification = nullptr;
    // Bytes received that do not yet make a whole command.
    QByteArray m_recus;
    QByteArray m_flash;
    // Byte address set by the last 0x55 command, used by both page writes and page reads.
    int m_adresse = 0;
    int m_syncs = 0;
    int m_pagesEcrites = 0;
    bool m_silencieux = false;
    bool m_quitte = false;
};

// Random bytes, so each run programs a different image; the checks compare against the image
// itself.
QByteArray ImageAuHasard(int taille)
{
    QByteArray image(taille, '\0');
    for (char &octet : image)
        octet = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return image;
}

// Com1 is the name that messages use, while the device path is what gets opened, so a missing path
// still reports Com1.
Programmateur::Reglages ReglagesVers(const QString &peripherique)
{
    Programmateur::Reglages reglages;
    reglages.peripherique = peripherique;
    reglages.nomPort = QStringLiteral("Com1");
    return reglages;
}

} // namespace

// Lets the issue go into a data column, be read by QFETCH, and be taken out of the spied signal's
// QVariant.
Q_DECLARE_METATYPE(ResultatProgrammation::Issue)

class TestProgrammateur : public QObject {
    Q_OBJECT

private slots:
    void echange_data()
    {
        QTest::addColumn<int>("syncsRefuses");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<int>("adresseFausse");
        QTest::addColumn<bool>("muet");
        QTest::addColumn<int>("pagesAvantSilence");
        QTest::addColumn<int>("pagesAvantDebranchement");
        QTest::addColumn<ResultatProgrammation::Issue>("issue");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("flashEcrite");
        const QByteArray bonne = QByteArray::fromHex("1E950F");
        using Issue = ResultatProgrammation::Issue;

        // The columns follow Conduite's field order, then give the expected issue, the start of
        // its message, and whether the flash ends equal to the image.
        QTest::newRow("en synchro") << 0 << bonne << -1 << false << -1 << -1 << Issue::Reussie
                                    << "Micrologiciel écrit et vérifié : la carte est prête." << true;
        QTest::newRow("hors synchro puis en synchro")
            << 3 << bonne << -1 << false << -1 << -1 << Issue::Reussie
            << "Micrologiciel écrit et vérifié : la carte est prête." << true;
        QTest::newRow("un ATmega168") << 0 << QByteArray::fromHex("1E9406") << -1 << false << -1 << -1
                                      << Issue::Signature
                                      << "Cette carte porte un ATmega168 (signature 1E 94 06), pas l'ATmega328P"
                                      << false;
        QTest::newRow("une signature inconnue")
            << 0 << QByteArray::fromHex("123456") << -1 << false << -1 << -1 << Issue::Signature
            << "Cette carte porte un microcontrôleur que Mivor ne connaît pas (signature 12 34 56)" << false;
        // The flash itself is right, so flashEcrite stays true while verification fails on the
        // altered byte 0x0105.
        QTest::newRow("un octet relu faux")
            << 0 << bonne << 0x0105 << false << -1 << -1 << Issue::Relecture
            << "Vérification : l'octet de l'adresse 0x0105 a été relu" << true;
        QTest::newRow("silence") << 0 << bonne << -1 << true << -1 << -1 << Issue::PasDeReponse
                                 << "La carte ne répond pas. Vérifiez que son câble USB est bien branché" << false;
        QTest::newRow("muette après deux pages")
            << 0 << bonne << -1 << false << 2 << -1 << Issue::Interrompue
            << "La carte a cessé de répondre pendant l'écriture : elle est restée sans micrologiciel complet."
            << false;
        QTest::newRow("débranchée après une page")
            << 0 << bonne << -1 << false << -1 << 1 << Issue::Interrompue
            << "La carte a été débranchée pendant l'écriture : elle est restée sans micrologiciel complet." << false;
    }

    void echange()
    {
        QFETCH(int, syncsRefuses);
        QFETCH(QByteArray, signature);
        QFETCH(int, adresseFausse);
        QFETCH(bool, muet);
        QFETCH(int, pagesAvantSilence);
        QFETCH(int, pagesAvantDebranchement);
        QFETCH(ResultatProgrammation::Issue, issue);
        QFETCH(QString, message);
        QFETCH(bool, flashEcrite);
        ChargeurScripte chargeur({syncsRefuses, signature, adresseFausse, muet, pagesAvantSilence,
                                  pagesAvantDebranchement});
        // Three pages and a part.
        const QByteArray image = ImageAuHasard(3 * TaillePage + 25);

        ProgrammationCarte programmation;
        QSignalSpy avancement(&programmation, &ProgrammationCarte::Avancement);
        QSignalSpy terminee(&programmation, &ProgrammationCarte::Terminee);
        QElapsedTimer duree;
        duree.start();
        QVERIFY(programmation.Lancer(ReglagesVers(chargeur.Esclave()), image));
        QVERIFY(programmation.EnCours());
        // A second start while one is running is refused.
        QVERIFY(!programmation.Lancer(ReglagesVers(chargeur.Esclave()), image));
        // A board that never answers is given up within a few seconds.
        QVERIFY(terminee.wait(8000));
        QVERIFY(!programmation.EnCours());
        // Terminee carries one ResultatProgrammation as its first argument.
        const auto resultat = terminee.at(0).at(0).value<ResultatProgrammation>();
        QCOMPARE(resultat.issue, issue);
        // Only the start of the message is compared, since the message goes on with more text.
        QVERIFY2(resultat.message.startsWith(message), qPrintable(resultat.message));

        QByteArray attendue = image;
        // 3 pages and 25 bytes round up to four pages; the rest is the 0xFF the flash starts with,
        // so an untouched tail still matches.
        attendue.append(4 * TaillePage - image.size(), '\xFF');
        QCOMPARE(chargeur.Flash().left(4 * TaillePage) == attendue, flashEcrite);
        QCOMPARE(chargeur.Quitte(), issue == ResultatProgrammation::Issue::Reussie);
        if (issue == ResultatProgrammation::Issue::Reussie) {
            // Four pages give four writing steps, then four verifying steps, each with its page
            // number from 1 to 4 and the total of 4.
            QCOMPARE(avancement.size(), 8);
            for (int i = 0; i < 8; ++i) {
                const auto etape = i < 4 ? EtapeProgrammation::Ecriture : EtapeProgrammation::Verification;
                QCOMPARE(avancement.at(i).at(0).value<EtapeProgrammation>(), etape);
                QCOMPARE(avancement.at(i).at(1).toInt(), i % 4 + 1);
                QCOMPARE(avancement.at(i).at(2).toInt(), 4);
            }
        }
        // A wrong signature stops the run before any page is written.
        if (issue == ResultatProgrammation::Issue::Signature)
            QCOMPARE(chargeur.PagesEcrites(), 0);
    }

    // Refused before the board is touched, and the port's own messages.
    void sansCarte()
    {
        Programmateur programmateur(ReglagesVers(QStringLiteral("/nonexistent/ttyACM9")));
        // One byte more than DebutChargeur is refused before the port is opened; the message shows
        // the limit as 32256.
        ResultatProgrammation resultat = programmateur.Programmer(QByteArray(DebutChargeur + 1, '\0'));
        QCOMPARE(resultat.issue, ResultatProgrammation::Issue::TropGrande);
        QCOMPARE(resultat.message, QStringLiteral("L'image fait 32257 octets : seuls 32256 sont libres sous le "
                                                  "chargeur d'amorçage de la carte."));
        // A size that fits gets as far as opening the port, which fails on the missing path.
        resultat = programmateur.Programmer(QByteArray(10, '\0'));
        QCOMPARE(resultat.issue, ResultatProgrammation::Issue::Ouverture);
        QCOMPARE(resultat.message, QStringLiteral("Com1  n'existe pas sur cet ordinateur."));
    }

    void microcontroleurs()
    {
        QCOMPARE(NomMicrocontroleur(QByteArray::fromHex("1E950F")), QStringLiteral("ATmega328P"));
        QCOMPARE(NomMicrocontroleur(QByteArray::fromHex("1E9514")), QStringLiteral("ATmega328"));
        // An unknown signature gives an empty name.
        QCOMPARE(NomMicrocontroleur(QByteArray::fromHex("000000")), QString());
    }
};

QTEST_GUILESS_MAIN(TestProgrammateur)
#include "test_programmateur.moc"
