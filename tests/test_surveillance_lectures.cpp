// The watch a measurement keeps on the readings, on a line of the test's own.
#include "core/kestal/kestal.h"
#include "core/kestal/surveillance_lectures.h"
#include "core/ligne/port_serie.h"
#include "support/pseudo_terminal.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

class TestSurveillanceLectures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lecturesPuisPlusRien();
    void aucuneLecture();
    void machineRetenue();

private:
    // Writes readings and waits until the program has handled them all.
    void Lire(int nombre);

    PseudoTerminal m_boitier;
    SurveillanceLectures *m_veille = nullptr;
    int m_lectures = 0;
};

void TestSurveillanceLectures::initTestCase()
{
    QVERIFY(m_boitier.EstPret());
    qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
    Liaison().DefinirNumeroPort(1);
    QVERIFY(Liaison().DefinirParametres(QStringLiteral("9600,N,8,1")));
    QCOMPARE(Liaison().Ouvrir(), 0);
    connect(&Liaison(), &PortSerie::OnComm, this, [this] {
        ++m_lectures;
        if (m_veille)
            m_veille->Lecture();
    });
}

void TestSurveillanceLectures::init()
{
    m_veille = new SurveillanceLectures(this);
}

void TestSurveillanceLectures::cleanup()
{
    delete m_veille;
    m_veille = nullptr;
}

void TestSurveillanceLectures::Lire(int nombre)
{
    const int attendues = m_lectures + nombre;
    QVERIFY(m_boitier.Ecrire(QByteArray(nombre, '\x40')));
    QTRY_COMPARE(m_lectures, attendues);
}

// Readings that stop once they flow: a cut, soon after CoupureMaxMs.
void TestSurveillanceLectures::lecturesPuisPlusRien()
{
    QSignalSpy silence(m_veille, &SurveillanceLectures::Silence);
    QSignalSpy coupure(m_veille, &SurveillanceLectures::Coupure);
    m_veille->Demarrer();
    Lire(10);
    QElapsedTimer depuis;
    depuis.start();
    QVERIFY(coupure.wait(10 * CoupureMaxMs));
    QVERIFY(depuis.elapsed() >= CoupureMaxMs);
    QVERIFY(silence.isEmpty());
    QVERIFY(!m_veille->Active());
}

// A box that never answers: no reading at all, not a cut.
void TestSurveillanceLectures::aucuneLecture()
{
    QSignalSpy silence(m_veille, &SurveillanceLectures::Silence);
    QSignalSpy coupure(m_veille, &SurveillanceLectures::Coupure);
    m_veille->Demarrer();
    QVERIFY(silence.wait(SilenceMaxMs + 10 * CoupureMaxMs));
    QVERIFY(coupure.isEmpty());
}

// The whole machine held up twice the limit: the program could not look and
// the box could not send. That is no cut; readings that then stop for good
// still are one.
void TestSurveillanceLectures::machineRetenue()
{
    QSignalSpy coupure(m_veille, &SurveillanceLectures::Coupure);
    m_veille->Demarrer();
    Lire(10);
    QElapsedTimer retenue;
    retenue.start();
    while (retenue.elapsed() < 2 * CoupureMaxMs) {
    }
    // The watch's first look comes late, then it looks at its own pace.
    QTest::qWait(CoupureMaxMs / 2);
    QVERIFY(coupure.isEmpty());
    QVERIFY(coupure.wait(10 * CoupureMaxMs));
}

QTEST_MAIN(TestSurveillanceLectures)
#include "test_surveillance_lectures.moc"
