// Output paced on the line: never more than 16 bytes ahead of what a 9600-baud
// line has carried, none dropped, and a line that carries nothing holds the
// sender back until its queue is discarded.
#include "core/ligne/horloge_ligne.h"
#include "core/ligne/port_serie.h"
#include "support/pseudo_terminal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Waits, as the playback loop does, until the port has room.
bool AttendrePlace(const PortSerie &port, int delaiMs)
{
    return QTest::qWaitFor([&] { return port.PlaceLibre(); }, delaiMs);
}

} // namespace

class TestLigneRythmee : public QObject {
    Q_OBJECT
private slots:
    void init();
    void dureeOctet_data();
    void dureeOctet();
    void horloge_enAvanceEtAttente();
    void seizeOctetsDAvance_puisAuRythmeDeLaLigne();
    void ligneQuiNePorteRien_retenueJusquAuVidage();
    void portFerme_toujoursDeLaPlace();

private:
    PortSerie m_port;
};

void TestLigneRythmee::init()
{
    m_port.Fermer();
    m_port.DefinirNumeroPort(2);
    QVERIFY(m_port.DefinirParametres(QStringLiteral("9600,N,8,1")));
}

void TestLigneRythmee::dureeOctet_data()
{
    QTest::addColumn<QString>("parametres");
    QTest::addColumn<qint64>("nanosecondes");
    QTest::newRow("9600,N,8,1: 10 bits") << QStringLiteral("9600,N,8,1") << qint64(1041667);
    QTest::newRow("9600,E,7,2: 11 bits") << QStringLiteral("9600,E,7,2") << qint64(1145834);
    QTest::newRow("19200,N,8,1.5: 10.5 bits") << QStringLiteral("19200,N,8,1.5") << qint64(546875);
    QTest::newRow("300,O,8,1: 11 bits") << QStringLiteral("300,O,8,1") << qint64(36666667);
}

void TestLigneRythmee::dureeOctet()
{
    QFETCH(QString, parametres);
    QFETCH(qint64, nanosecondes);
    ReglagesLigne reglages;
    QVERIFY(reglages.Lire(parametres));
    QCOMPARE(reglages.DureeOctet().count(), nanosecondes);
}

void TestLigneRythmee::horloge_enAvanceEtAttente()
{
    HorlogeLigne horloge;
    horloge.DefinirDureeOctet(1ms);
    const HorlogeLigne::Instant t0{};
    horloge.Remettre(t0);
    QCOMPARE(horloge.EnAvance(t0), 0);
    for (int i = 0; i < 16; ++i)
        horloge.Ecrit(t0);
    QCOMPARE(horloge.EnAvance(t0), 16);
    // The byte on the line still counts until its frame ends.
    QCOMPARE(horloge.EnAvance(t0 + 500us), 16);
    QCOMPARE(horloge.EnAvance(t0 + 1ms), 15);
    QCOMPARE(horloge.AttenteAvantMoinsDe(16, t0), HorlogeLigne::Duree(1ms));
    QCOMPARE(horloge.AttenteAvantMoinsDe(16, t0 + 1ms), HorlogeLigne::Duree::zero());
    QCOMPARE(horloge.AttenteAvantMoinsDe(1, t0 + 10ms), HorlogeLigne::Duree(6ms));
    QCOMPARE(horloge.EnAvance(t0 + 16ms), 0);
    // A line left idle starts again from the moment of the next write.
    horloge.Ecrit(t0 + 100ms);
    QCOMPARE(horloge.EnAvance(t0 + 100ms), 1);
    QCOMPARE(horloge.EnAvance(t0 + 101ms), 0);
}

// A pseudo-terminal carries bytes at once: only the line's own clock holds
// the sender to 9600 baud.
void TestLigneRythmee::seizeOctetsDAvance_puisAuRythmeDeLaLigne()
{
    PseudoTerminal ligne;
    QVERIFY(ligne.EstPret());
    qputenv("MIVOR_COM2", ligne.CheminEsclave().toLocal8Bit());
    QCOMPARE(m_port.Ouvrir(), 0);

    constexpr int Total = 300;
    QElapsedTimer chrono;
    chrono.start();
    QByteArray attendus;
    for (int i = 0; i < Total; ++i) {
        QVERIFY(AttendrePlace(m_port, 1000));
        m_port.EcrireOctet(static_cast<quint8>(i));
        attendus += static_cast<char>(i);
    }
    // The bytes after the lead leave no faster than the line carries them.
    const auto dureeOctet = ReglagesLigne().DureeOctet();
    const qint64 auPlusTot = (Total - PortSerie::AvanceMax - 1) * dureeOctet.count();
    QVERIFY2(chrono.nsecsElapsed() >= auPlusTot,
             qPrintable(QStringLiteral("%1 ns for %2 bytes").arg(chrono.nsecsElapsed()).arg(Total)));
    QCOMPARE(ligne.Lire(Total), attendus);
    m_port.Fermer();
}

// Nobody reads the line: once its buffer is full, the bytes wait in the
// port, which gives no more room until "Arrêter" discards them.
void TestLigneRythmee::ligneQuiNePorteRien_retenueJusquAuVidage()
{
    PseudoTerminal ligne;
    QVERIFY(ligne.EstPret());
    const int esclave = ::open(QFile::encodeName(ligne.CheminEsclave()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(esclave >= 0);
    // Full once it has taken nothing for a while: the kernel frees room in
    // steps as it moves what it holds along.
    const QByteArray remplissage(4096, '\0');
    pollfd place{esclave, POLLOUT, 0};
    while (::poll(&place, 1, 50) > 0)
        static_cast<void>(::write(esclave, remplissage.constData(), static_cast<size_t>(remplissage.size())));
    ::close(esclave);
    qputenv("MIVOR_COM2", ligne.CheminEsclave().toLocal8Bit());
    QCOMPARE(m_port.Ouvrir(), 0);

    for (int i = 0; i < PortSerie::AvanceMax; ++i) {
        QVERIFY(m_port.PlaceLibre());
        m_port.EcrireOctet(1);
    }
    // Far longer than the clock's 16 bytes: the port still holds them.
    QTest::qWait(50);
    QVERIFY(!m_port.PlaceLibre());
    QVERIFY(m_port.AttentePlaceMs() > 0);
    m_port.ViderSortie();
    QVERIFY(AttendrePlace(m_port, 100));
    m_port.Fermer();
}

void TestLigneRythmee::portFerme_toujoursDeLaPlace()
{
    qputenv("MIVOR_COM2", "/nonexistent/mivor-com2");
    QCOMPARE(m_port.Ouvrir(), PortSerie::ErreurPortInexistant);
    for (int i = 0; i < 3 * PortSerie::AvanceMax; ++i) {
        QVERIFY(m_port.PlaceLibre());
        m_port.EcrireOctet(0);
    }
    QCOMPARE(m_port.PeripheriqueOuvert(), QString());
}

QTEST_MAIN(TestLigneRythmee)
#include "test_ligne_rythmee.moc"
