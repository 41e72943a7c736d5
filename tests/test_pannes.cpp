// Faults on the line: the box vanishing in the middle of an acquisition or a
// playback, and a burst of readings far beyond the line rate.
#include "acquisition/fenetre_acquis.h"
#include "core/dialogues/fenetre_msg.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "generator/fenetre_cna.h"
#include "main_window/fenetre_menu.h"
#include "support/modal.h"
#include "support/pseudo_terminal.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <random>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory back in quarantine: resident memory
// says nothing about the program's own use.
constexpr bool MemoireMesurable = false;
#else
constexpr bool MemoireMesurable = true;
#endif

// The box simulator, reached through a link in a private folder that stays
// the same from one start to the next, as a port name does.
class Boitier {
public:
    explicit Boitier(const QString &lien, int lecture) : m_lien(lien)
    {
        m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processus.start(qEnvironmentVariable("MIVOR_BOITIER"),
                          {QStringLiteral("--lien"), lien, QStringLiteral("--entree"),
                           QStringLiteral("fixe:%1").arg(lecture)});
    }
    ~Boitier() { Debrancher(); }

    // The slave's path comes on stdout once the link is in place.
    bool EstPret() { return m_processus.waitForReadyRead(10000) && QFileInfo::exists(m_lien); }

    // The box vanishes at once: its end of the line is hung up.
    void Debrancher()
    {
        if (m_processus.state() == QProcess::NotRunning)
            return;
        m_processus.kill();
        m_processus.waitForFinished(5000);
    }

private:
    QString m_lien;
    QProcess m_processus;
};

qint64 TempsProcesseurNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 MemoireResidenteMax()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &ligne : status.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Watches the event loop for a while: how many times a 10 ms timer fired,
// and how often the loop woke up and how much CPU it used meanwhile. A loop
// spinning on a dead descriptor wakes up without end.
struct Observation {
    int tics = 0;
    qint64 reveils = 0;
    double processeurSurMur = 0;
};

Observation Observer(int ticsVoulus)
{
    Observation observation;
    QTimer tic;
    tic.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tic, &QTimer::timeout, [&] { ++observation.tics; });
    auto *repartiteur = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection reveil =
        QObject::connect(repartiteur, &QAbstractEventDispatcher::awake, [&] { ++observation.reveils; });
    QElapsedTimer mur;
    mur.start();
    const qint64 processeurAvant = TempsProcesseurNs();
    tic.start(10);
    static_cast<void>(QTest::qWaitFor([&] { return observation.tics >= ticsVoulus; }, 30000));
    observation.processeurSurMur =
        static_cast<double>(TempsProcesseurNs() - processeurAvant) / static_cast<double>(mur.nsecsElapsed());
    QObject::disconnect(reveil);
    return observation;
}

// A quiet loop with a few timers wakes up a few hundred times a second; one
// polling a hung-up descriptor does so tens of thousands of times.
void VerifierBoucleCalme(const Observation &observation, int ticsVoulus)
{
    QVERIFY2(observation.tics >= ticsVoulus, "the event loop stopped turning");
    const double reveilsParTic = static_cast<double>(observation.reveils) / observation.tics;
    QVERIFY2(reveilsParTic < 50, qPrintable(QStringLiteral("%1 wake-ups per 10 ms").arg(reveilsParTic)));
    QVERIFY2(observation.processeurSurMur < 0.5,
             qPrintable(QStringLiteral("%1 of a CPU used").arg(observation.processeurSurMur)));
}

} // namespace

class TestPannes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void boitierDisparait_pendantAcquisition();
    void boitierDisparait_pendantLectureMinuterie();
    void boitierDisparait_pendantLectureVitesseMaximale();
    void boitierRevient_rouvertSansGeste_data();
    void boitierRevient_rouvertSansGeste();
    void autrePortChoisi_finDeLaSurveillance();
    void perteSousUnAutreMessage_montreeEnSuite();
    void salveUnMegaoctet_chaqueOctetTraite();

private:
    void BrancherNouveauBoitier(int lecture);
    void VerifierRetourDuLien();

    QTemporaryDir m_dossier;
    QString m_lien;
    std::unique_ptr<Boitier> m_boitier;
};

void TestPannes::initTestCase()
{
    QVERIFY(QFileInfo(qEnvironmentVariable("MIVOR_BOITIER")).isExecutable());
    QVERIFY(m_dossier.isValid());
    m_lien = m_dossier.filePath(QStringLiteral("com1"));
    qputenv("MIVOR_COM1", QFile::encodeName(m_lien));
    BrancherNouveauBoitier(100);
    Main();
}

void TestPannes::init()
{
    BrancherNouveauBoitier(100);
    Menu().COM1_Click();
    QTRY_COMPARE(EtatCommun.ValeurEntree, 100);
}

void TestPannes::cleanup()
{
    if (AcquisChargee())
        DechargerAcquis();
    if (CnaChargee())
        DechargerCna();
}

// An open port keeps a lock file that only closing removes.
void TestPannes::cleanupTestCase()
{
    Menu().MSComm1.Fermer();
}

void TestPannes::BrancherNouveauBoitier(int lecture)
{
    m_boitier = std::make_unique<Boitier>(m_lien, lecture);
    QVERIFY(m_boitier->EstPret());
}

// Choosing the port again once the box is back brings its readings back.
void TestPannes::VerifierRetourDuLien()
{
    BrancherNouveauBoitier(200);
    Menu().COM1_Click();
    QVERIFY(Menu().MSComm1.EstOuvert());
    QTRY_COMPARE(EtatCommun.ValeurEntree, 200);
    QTRY_COMPARE(Menu().TextDecimAn->text(), QStringLiteral("200"));
}

const QString TexteDeconnexion = QStringLiteral("Com1  n'est plus connecté.");

void TestPannes::boitierDisparait_pendantAcquisition()
{
    FenetreAcquis &acquis = Acquis();
    acquis.s10_Click();
    acquis.BoutonMesure_Click();
    TemoinMessages temoin;
    m_boitier->Debrancher();

    QTRY_VERIFY(!Menu().MSComm1.EstOuvert());
    QTRY_COMPARE(temoin.Textes(), QStringList{TexteDeconnexion});
    QCOMPARE(temoin.Titres(), QStringList{QStringLiteral("Message d'erreur")});
    QVERIFY(Menu().COM1->isChecked());
    const double avant = EtatCommun.PositionX;
    const Observation observation = Observer(60);
    VerifierBoucleCalme(observation, 60);
    QVERIFY2(EtatCommun.PositionX >= avant + 4, "the sampling timer stopped");
    QVERIFY(acquis.Timer->isActive());

    QCOMPARE(temoin.Textes().size(), 1);

    VerifierRetourDuLien();
    QVERIFY(acquis.Timer->isActive());
}

void TestPannes::boitierDisparait_pendantLectureMinuterie()
{
    FenetreCna &cna = Cna();
    cna.mn1_Click();
    EtatCommun.RepetitionsCna = 2.5;
    cna.BoutonSortir_Click();
    QTRY_VERIFY(EtatCommun.IndexSortie > 52);
    TemoinMessages temoin;
    m_boitier->Debrancher();

    QTRY_VERIFY(!Menu().MSComm1.EstOuvert());
    const Observation observation = Observer(60);
    VerifierBoucleCalme(observation, 60);
    QVERIFY(cna.Timer->isActive());
    QCOMPARE(temoin.Textes(), QStringList{TexteDeconnexion});

    VerifierRetourDuLien();
    cna.BoutonArreter_Click();
}

void TestPannes::boitierDisparait_pendantLectureVitesseMaximale()
{
    FenetreCna &cna = Cna();
    cna.Performance_Click();
    EtatCommun.RepetitionsCna = 30000;

    // The loop runs inside the click: the box is pulled, and the run stopped,
    // from timers that fire during its yields.
    int tics = 0;
    bool fermeAvantArret = false;
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, [&] {
        ++tics;
        if (tics == 10)
            m_boitier->Debrancher();
        if (tics == 60) {
            fermeAvantArret = !Menu().MSComm1.EstOuvert();
            cna.BoutonArreter_Click();
        }
    });
    tic.start(10);
    TemoinMessages temoin;
    cna.BoutonSortir_Click();
    tic.stop();
    QCOMPARE(temoin.Textes(), QStringList{TexteDeconnexion});

    QVERIFY2(tics >= 60, "the maximum-speed loop stopped yielding");
    QVERIFY(fermeAvantArret);
    QVERIFY(cna.BoutonSortir->isEnabled());
    VerifierBoucleCalme(Observer(30), 30);

    VerifierRetourDuLien();
}

void TestPannes::boitierRevient_rouvertSansGeste_data()
{
    QTest::addColumn<int>("valeurFenetre");
    QTest::addColumn<int>("envoiAvantReponse");
    QTest::addColumn<QByteArray>("retabli");
    QTest::newRow("rien d'envoyé") << 77 << -1 << QByteArray(1, char(77));
    // A box that kept its power across the unplug still holds its old
    // output: the window's 0 must reach it too.
    QTest::newRow("rien d'envoyé, fenêtre à 0") << 0 << -1 << QByteArray(1, '\0');
    // A sweep or a playback begun before the box answered: a box that
    // restarted lost that byte, not the window's value.
    QTest::newRow("envoi commencé") << 77 << 9 << QByteArray(1, char(9));
    // A 0 sent since the opening reached a box that kept its power, and a
    // box that restarted rests at 0: nothing more to send.
    QTest::newRow("0 envoyé") << 77 << 0 << QByteArray();
}

// A new box behind the same path is opened again by itself, one look a
// second at most, and gets the output value once it answers.
void TestPannes::boitierRevient_rouvertSansGeste()
{
    QFETCH(int, valeurFenetre);
    QFETCH(int, envoiAvantReponse);
    QFETCH(QByteArray, retabli);
    EtatCommun.ValeurSortie = valeurFenetre;
    Menu().Conversion();
    TemoinMessages temoin;
    m_boitier->Debrancher();
    QTRY_COMPARE(temoin.Textes(), QStringList{TexteDeconnexion});
    QVERIFY(Menu().MSComm1.SurveilleRetour());
    VerifierBoucleCalme(Observer(30), 30);

    PseudoTerminal retour;
    QVERIFY(retour.EstPret());
    QFile::remove(m_lien);
    QVERIFY(QFile::link(retour.CheminEsclave(), m_lien));
    QTRY_VERIFY_WITH_TIMEOUT(Menu().MSComm1.EstOuvert(), 3000);
    QVERIFY(!Menu().MSComm1.SurveilleRetour());
    QCOMPARE(Menu().MSComm1.PeripheriqueOuvert(), m_lien);
    QVERIFY(Menu().COM1->isChecked());
    // Nothing is sent before the box answers: a byte sent meanwhile is the
    // first the box gets. Its first reading brings the value, the second
    // nothing: the next byte the box gets is the next one sent.
    if (envoiAvantReponse >= 0) {
        const char envoi = char(envoiAvantReponse);
        Menu().MSComm1.EcrireOctet(static_cast<quint8>(envoi));
        QCOMPARE(retour.LireJusqua(envoi), QByteArray(1, envoi));
    }
    QVERIFY(retour.Ecrire(QByteArray(1, char(150))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 150);
    QVERIFY(retour.Ecrire(QByteArray(1, char(151))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 151);
    // The value at the first reading, nothing at the second: then the byte
    // sent next.
    Menu().MSComm1.EcrireOctet(200);
    QCOMPARE(retour.LireJusqua('\xc8'), retabli + QByteArray(1, '\xc8'));
    QCOMPARE(temoin.Textes().size(), 1);
    Menu().MSComm1.Fermer();
    EtatCommun.ValeurSortie = 0;
}

void TestPannes::autrePortChoisi_finDeLaSurveillance()
{
    TemoinMessages temoin;
    m_boitier->Debrancher();
    QTRY_COMPARE(temoin.Textes(), QStringList{TexteDeconnexion});
    QVERIFY(Menu().MSComm1.SurveilleRetour());
    PseudoTerminal autre;
    QVERIFY(autre.EstPret());
    qputenv("MIVOR_COM2", autre.CheminEsclave().toLocal8Bit());
    Menu().COM2_Click();
    QVERIFY(!Menu().MSComm1.SurveilleRetour());
    BrancherNouveauBoitier(100);
    // What does not happen takes a wait: two looks' worth.
    QTest::qWait(2 * PortSerie::SurveillanceMs);
    QCOMPARE(Menu().MSComm1.PeripheriqueOuvert(), autre.CheminEsclave());
    QCOMPARE(temoin.Textes(), QStringList{TexteDeconnexion});
    qputenv("MIVOR_COM2", "/nonexistent/mivor-com2");
}

// The box vanishes while the about text is on screen: that text stays as it
// is, and the loss is told once it is closed.
void TestPannes::perteSousUnAutreMessage_montreeEnSuite()
{
    QString titrePendant;
    QString textePendant;
    QuandModal([&](QWidget *) {
        m_boitier->Debrancher();
        QVERIFY(QTest::qWaitFor([] { return Liaison().SurveilleRetour(); }, 5000));
        // The report has had its turn of the event loop.
        QCoreApplication::processEvents();
        titrePendant = Msg().windowTitle();
        textePendant = Msg().TexteAffiche();
        Msg().BPOK_Click();
    });
    Menu().Apropos_Click();
    QCOMPARE(titrePendant, QStringLiteral("Auteur"));
    QVERIFY(textePendant.startsWith(QStringLiteral("Mivor ")));
    TemoinMessages temoin;
    QTRY_COMPARE(temoin.Textes(), QStringList{TexteDeconnexion});
}

void TestPannes::salveUnMegaoctet_chaqueOctetTraite()
{
    PseudoTerminal ligne;
    QVERIFY(ligne.EstPret());
    qputenv("MIVOR_COM2", ligne.CheminEsclave().toLocal8Bit());
    Menu().COM2_Click();
    QVERIFY(Menu().MSComm1.EstOuvert());

    QByteArray salve(1 << 20, Qt::Uninitialized);
    std::mt19937 generateur(7);
    for (char &octet : salve)
        octet = static_cast<char>(generateur() & 0xFF);
    qsizetype notifications = 0;
    qsizetype horsSequence = 0;
    const QMetaObject::Connection compteur = connect(&Menu().MSComm1, &PortSerie::OnComm, [&] {
        if (notifications < salve.size() && EtatCommun.ValeurEntree != static_cast<quint8>(salve[notifications]))
            ++horsSequence;
        ++notifications;
    });
    const qint64 memoireAvant = MemoireResidenteMax();

    constexpr qsizetype Morceau = 4096;
    for (qsizetype debut = 0; debut < salve.size(); debut += Morceau)
        QVERIFY(ligne.Ecrire(salve.mid(debut, Morceau)));
    QTRY_COMPARE_WITH_TIMEOUT(notifications, salve.size(), 240000);
    disconnect(compteur);

    QCOMPARE(horsSequence, 0);
    QCOMPARE(EtatCommun.ValeurEntree, static_cast<int>(static_cast<quint8>(salve.back())));
    QTRY_COMPARE(Menu().TextDecimAn->text(), QString::number(static_cast<quint8>(salve.back())));
    // Nothing went back, not even the output value: Com2 opened another box
    // than Com1's. The next byte it gets is the next one sent.
    EtatCommun.ValeurSortie = 42;
    Menu().Conversion();
    QCOMPARE(ligne.LireJusqua('\x2a'), QByteArray(1, '\x2a'));
    if (MemoireMesurable) {
        const qint64 croissance = MemoireResidenteMax() - memoireAvant;
        QVERIFY2(croissance < 8 * 1024 * 1024,
                 qPrintable(QStringLiteral("peak memory grew by %1 KiB").arg(croissance / 1024)));
    }
    qputenv("MIVOR_COM2", "/nonexistent/mivor-com2");
    Menu().COM1_Click();
}

QTEST_MAIN(TestPannes)
#include "test_pannes.moc"
