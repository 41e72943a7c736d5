// The emulated box: the firmware as built, run in the AVR emulator behind a
// pseudo-terminal, first on its own, then driven by the real program's
// windows.

#include "characteristic/fenetre_caracteristique.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/kestal/reception.h"
#include "core/kestal/surveillance_lectures.h"
#include "core/ligne/port_serie.h"
#include "generator/fenetre_cna.h"
#include "main_window/controles.h"
#include "main_window/fenetre_menu.h"
#include "sampling/fenetre_echantillonnage.h"
#include "support/modal.h"
#include "support/processus_boitier.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int DelaiMs = 10000;
// A reading is a 10-bit frame at 9600 baud on a 16 MHz chip, 16 × 104 cycles
// a bit. The emulator frees the chip's transmit register only at the end of
// each frame, so the firmware's loop adds 16 cycles a frame: the emulated box
// streams 960.6 a second (measured over 4096 readings: 960.61-960.62), 0.1 %
// below a real chip, and that is the line's rate to measure.
constexpr double LecturesParSecondeAvr = 16e6 / (16 * 104 * 10 + 16);

class BoitierAvr : public ProcessusBoitier {
public:
    explicit BoitierAvr(const QStringList &arguments)
        : ProcessusBoitier(qEnvironmentVariable("MIVOR_BOITIER_AVR"), arguments)
    {
    }
};

// Both cores kept busy, as a classroom PC's other programs keep them, for
// as long as it lives.
class BouclesOccupees {
public:
    BouclesOccupees()
    {
        for (int i = 0; i < 2; ++i)
            m_fils.emplace_back([this] {
                while (!m_arret.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BouclesOccupees()
    {
        m_arret = true;
        for (std::thread &fil : m_fils)
            fil.join();
    }

private:
    std::atomic<bool> m_arret = false;
    std::vector<std::thread> m_fils;
};

// Whether nothing of the sampling window can be saved, printed or copied.
bool RienASauver(const FenetreEchantillonnage &fenetre)
{
    bool rien = !fenetre.BoutonEnregistrer->isEnabled() && !fenetre.BoutonImprimer->isEnabled();
    for (const QAction *item : fenetre.MenuEnregistrer->actions())
        rien = rien && (item->isSeparator() || !item->isEnabled());
    return rien;
}

// The DAC values of the log, oldest first.
QList<int> ValeursJournal(const QString &chemin)
{
    QList<int> valeurs;
    for (const QString &ligne : LignesJournal(chemin))
        valeurs.append(ligne.section(u' ', 1).toInt());
    return valeurs;
}

} // namespace

class TestBoitierAvr : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void lecturesDeLEntreeFixe_data();
    void lecturesDeLEntreeFixe();
    void sinusSurToutLeCalibre();
    void aucunOctetPerdu();
    void lienEtArretPropre();
    void redemarrageAChaqueOuverture();
    void sortieGardeeJusquAuRedemarrage();
    void argumentsRefuses_data();
    void argumentsRefuses();

    void demarrageLaisseLeCnaAZero();
    void entreeFixeDansLaFenetrePrincipale();
    void bitCliqueSurLesBroches();
    void generateurAVitesseMaximale();
    void caracteristiqueDuMicrologiciel();
    void arretDuBalayage();
    void debranchementPendantLeBalayage();
    void frequenceEchantillonnageMesuree_data();
    void frequenceEchantillonnageMesuree();
    void coupureEnCoursDeReleve_data();
    void coupureEnCoursDeReleve();

private:
    QTemporaryDir m_dossier;
    QString m_journal;
    std::unique_ptr<BoitierAvr> m_boitier;
};

void TestBoitierAvr::initTestCase()
{
    QVERIFY(QFileInfo(qEnvironmentVariable("MIVOR_BOITIER_AVR")).isExecutable());
    QVERIFY(m_dossier.isValid());
    m_journal = m_dossier.filePath(QStringLiteral("cna.log"));
    m_boitier = std::make_unique<BoitierAvr>(
        QStringList{"--entree", "fixe:153", "--journal", m_journal});
    QVERIFY(!m_boitier->Esclave().isEmpty());
    qputenv("MIVOR_COM1", m_boitier->Esclave().toLocal8Bit());
    Main();
}

void TestBoitierAvr::lecturesDeLEntreeFixe_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("lecture");
    for (const int n : {0, 1, 2, 4, 127, 128, 153, 254, 255})
        QTest::addRow("fixe:%d", n) << QStringList{"--entree", QStringLiteral("fixe:%1").arg(n)} << n;
    QTest::newRow("fixe:77, 11.0592 MHz")
        << QStringList{"--entree", "fixe:77", "--micrologiciel",
                       qEnvironmentVariable("MIVOR_MICROLOGICIEL_11MHZ")}
        << 77;
}

// N x 5/255 V reads N, as on the chip, whatever the emulator's rounding.
void TestBoitierAvr::lecturesDeLEntreeFixe()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, lecture);
    BoitierAvr boitier(arguments);
    auto port = OuvrirPortBoitier(boitier.Esclave());
    QVERIFY(port);
    QCOMPARE(LireLectures(*port, 100), QByteArray(100, static_cast<char>(lecture)));
}

// As an auto-reset board: each opening restarts the chip, whose bootloader
// takes what comes at once; the firmware answers when it has started, and
// from then on takes every byte. Closing and opening again at once counts.
void TestBoitierAvr::redemarrageAChaqueOuverture()
{
    const QString journal = m_dossier.filePath(QStringLiteral("redemarrage.log"));
    BoitierAvr boitier({"--redemarrage", "--entree", "fixe:30", "--journal", journal});
    for (const quint8 valeur : {quint8(77), quint8(99)}) {
        auto port = OuvrirPortBoitier(boitier.Esclave());
        QVERIFY(port);
        // Readings left from before the opening, as the program drops them.
        port->clear(QSerialPort::Input);
        QVERIFY(EcrireOctets(*port, QByteArray(1, static_cast<char>(200))));
        QVERIFY(!LireLectures(*port, 1).isEmpty());
        QVERIFY(EcrireOctets(*port, QByteArray(1, static_cast<char>(valeur))));
        QTRY_COMPARE_WITH_TIMEOUT(ValeursJournal(journal).value(ValeursJournal(journal).size() - 1), int(valeur),
                                  DelaiMs);
        QVERIFY(!ValeursJournal(journal).contains(200));
    }
    // The firmware sets its DAC to 0 first thing: at power-on, then once
    // each opening's bootloader is over.
    QCOMPARE(ValeursJournal(journal), (QList<int>{0, 0, 77, 0, 99}));
}

// The kept value came down the chip's line after its power-on 0, before the
// path was printed; a board that restarts when its port opens loses it.
void TestBoitierAvr::sortieGardeeJusquAuRedemarrage()
{
    const QString journal = m_dossier.filePath(QStringLiteral("sortie.log"));
    BoitierAvr boitier({"--sortie", "77", "--redemarrage", "--journal", journal});
    QCOMPARE(ValeursJournal(journal), (QList<int>{0, 77}));
    auto port = OuvrirPortBoitier(boitier.Esclave());
    QVERIFY(port);
    QCOMPARE(LireLectures(*port, 20), QByteArray(20, '\0'));
    QCOMPARE(ValeursJournal(journal), (QList<int>{0, 77, 0}));
}

void TestBoitierAvr::sinusSurToutLeCalibre()
{
    BoitierAvr boitier({"--entree", "sinus:20"});
    auto port = OuvrirPortBoitier(boitier.Esclave());
    QVERIFY(port);
    const QByteArray lectures = LireLectures(*port, 200);
    QCOMPARE(lectures.size(), 200);
    const auto [plusPetite, plusGrande] = std::minmax_element(
        lectures.cbegin(), lectures.cend(),
        [](char a, char b) { return static_cast<quint8>(a) < static_cast<quint8>(b); });
    QVERIFY(static_cast<quint8>(*plusPetite) <= 2);
    QVERIFY(static_cast<quint8>(*plusGrande) >= 253);
}

// Far more bytes than the chip's receiver holds, written at once: the box
// takes them at the line's pace and applies every one, in order.
void TestBoitierAvr::aucunOctetPerdu()
{
    const QString journal = m_dossier.filePath(QStringLiteral("rafale.log"));
    BoitierAvr boitier({"--journal", journal});
    auto port = OuvrirPortBoitier(boitier.Esclave());
    QVERIFY(port);
    QByteArray rafale;
    QList<int> attendues{0};
    for (int i = 0; i < 700; ++i) {
        const auto octet = static_cast<quint8>(i % 7 == 6 ? attendues.back() : i * 29);
        rafale.append(static_cast<char>(octet));
        attendues.append(octet);
    }
    QVERIFY(EcrireOctets(*port, rafale));
    QTRY_COMPARE_WITH_TIMEOUT(ValeursJournal(journal).size(), attendues.size(), DelaiMs);
    QCOMPARE(ValeursJournal(journal), attendues);
}

void TestBoitierAvr::lienEtArretPropre()
{
    const QString lien = m_dossier.filePath(QStringLiteral("com-avr"));
    {
        BoitierAvr boitier({"--lien", lien, "--entree", "fixe:33"});
        QCOMPARE(QFileInfo(lien).symLinkTarget(), boitier.Esclave());
        auto port = OuvrirPortBoitier(lien);
        QVERIFY(port);
        QCOMPARE(LireLectures(*port, 50), QByteArray(50, '\x21'));
        boitier.Arreter(SIGTERM);
        QCOMPARE(boitier.Processus().exitStatus(), QProcess::NormalExit);
        QCOMPARE(boitier.Processus().exitCode(), 0);
    }
    QVERIFY(!QFileInfo(lien).isSymLink());
}

void TestBoitierAvr::argumentsRefuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("entree illisible") << QStringList{"--entree", "fixe:256"} << 2 << "--entree";
    QTest::newRow("option du simulateur") << QStringList{"--sans-rythme"} << 2 << "sans-rythme";
    QTest::newRow("image absente") << QStringList{"--micrologiciel", "/nonexistent/boitier.elf"} << 1
                                   << "/nonexistent/boitier.elf";
    QTest::newRow("pas une image") << QStringList{"--micrologiciel", "/etc/hostname"} << 1
                                   << "not a firmware image";
}

void TestBoitierAvr::argumentsRefuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    QProcess processus;
    processus.start(qEnvironmentVariable("MIVOR_BOITIER_AVR"), arguments);
    QVERIFY(processus.waitForFinished(DelaiMs));
    QCOMPARE(processus.exitStatus(), QProcess::NormalExit);
    QCOMPARE(processus.exitCode(), code);
    QCOMPARE(processus.readAllStandardOutput(), QByteArray());
    const QString erreur = QString::fromLocal8Bit(processus.readAllStandardError());
    QVERIFY2(erreur.contains(message), qPrintable(erreur));
}

// The reset's 0, then the program's two 0 bytes at start-up.
void TestBoitierAvr::demarrageLaisseLeCnaAZero()
{
    QTRY_COMPARE_WITH_TIMEOUT(ValeursJournal(m_journal), (QList<int>{0, 0, 0}), DelaiMs);
}

void TestBoitierAvr::entreeFixeDansLaFenetrePrincipale()
{
    QTRY_COMPARE_WITH_TIMEOUT(Menu().TextDecimAn->text(), QStringLiteral("153"), DelaiMs);
    QCOMPARE(EtatCommun.ValeurEntree, 153);
    QCOMPARE(Menu().TextBitAN[7]->text(), QStringLiteral("1"));
    QCOMPARE(Menu().TextBitAN[6]->text(), QStringLiteral("0"));
}

void TestBoitierAvr::bitCliqueSurLesBroches()
{
    const qsizetype avant = ValeursJournal(m_journal).size();
    QTest::mouseClick(Menu().FrameTextBit[3], Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ValeursJournal(m_journal).size(), avant + 1, DelaiMs);
    QTest::mouseClick(Menu().FrameTextBit[7], Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ValeursJournal(m_journal).size(), avant + 2, DelaiMs);
    QCOMPARE(ValeursJournal(m_journal).mid(avant), (QList<int>{8, 136}));
}

// Every sample of the default sine, in order, on the pins.
void TestBoitierAvr::generateurAVitesseMaximale()
{
    const qsizetype ouverture = ValeursJournal(m_journal).size();
    FenetreCna &cna = Cna();
    // Opening the window sends the output once more.
    QTRY_COMPARE_WITH_TIMEOUT(ValeursJournal(m_journal).size(), ouverture + 1, DelaiMs);
    cna.Performance->trigger();
    EtatCommun.RepetitionsCna = 0;
    QList<int> table;
    for (int x = 51; x <= 350; ++x)
        table.append(280 - EtatCommun.Echantillons[static_cast<std::size_t>(x)]);
    const QList<int> avant = ValeursJournal(m_journal);

    cna.BoutonSortir->click();
    QTRY_COMPARE_WITH_TIMEOUT(ValeursJournal(m_journal).size(), avant.size() + table.size(), DelaiMs);
    QCOMPARE(ValeursJournal(m_journal).mid(avant.size()), table);
    DechargerCna();
}

// The whole sweep at 8 bits through the firmware, at 9600 baud, on a loop
// of its own: every code on the pins in order, then the output value, and a
// characteristic as straight as the chain's own rounding.
void TestBoitierAvr::caracteristiqueDuMicrologiciel()
{
    const QString journal = m_dossier.filePath(QStringLiteral("boucle.log"));
    BoitierAvr boucle({"--entree", "boucle", "--journal", journal});
    qputenv("MIVOR_COM1", boucle.Esclave().toLocal8Bit());
    Menu().COM1_Click();
    FenetreCaracteristique &fenetre = Caracteristique();
    fenetre.BoutonMesure->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre.MesureEnCours(), 4 * DelaiMs);
    QCOMPARE(static_cast<int>(fenetre.Points().size()), 256);
    QVERIFY2(fenetre.BoutonImprimer->isEnabled(), qPrintable(fenetre.TextPort->text()));

    QList<int> attendus;
    for (int code = 0; code < 256; ++code)
        attendus << code;
    attendus << EtatCommun.ValeurSortie;
    QTRY_VERIFY_WITH_TIMEOUT(ValeursJournal(journal).endsWith(EtatCommun.ValeurSortie), DelaiMs);
    const QList<int> ecrits = ValeursJournal(journal);
    QCOMPARE(ecrits.mid(ecrits.size() - attendus.size()), attendus);

    const auto figures = Figures(fenetre.Points(), 8);
    QVERIFY(figures && figures->decalageLsb && figures->erreurGainPourcent && figures->nliLsb);
    QVERIFY2(std::abs(*figures->decalageLsb) <= 1, qPrintable(fenetre.TextDecalage->text()));
    // The gain error at full scale, in LSB.
    QVERIFY2(std::abs(*figures->erreurGainPourcent) * 2.55 <= 1, qPrintable(fenetre.TextErreurGain->text()));
    QVERIFY2(figures->nliLsb->PlusGrand() <= 1, qPrintable(fenetre.TextNli->text()));
    QCOMPARE(fenetre.TextDecalage->text(), TexteLsb(figures->decalageLsb));
    DechargerCaracteristique();
}

// On a line that carries a byte a millisecond, Arrêter ends the sweep within
// the code under way: the last code sent is that one, then the output value.
void TestBoitierAvr::arretDuBalayage()
{
    const QString journal = m_dossier.filePath(QStringLiteral("arret.log"));
    BoitierAvr boucle({"--entree", "boucle", "--journal", journal});
    qputenv("MIVOR_COM1", boucle.Esclave().toLocal8Bit());
    Menu().COM1_Click();
    FenetreCaracteristique &fenetre = Caracteristique();
    fenetre.Lectures16->trigger();
    const auto avant = ValeursJournal(journal).size();
    fenetre.BoutonMesure->click();
    QTRY_VERIFY_WITH_TIMEOUT(fenetre.Points().size() >= 10, 4 * DelaiMs);
    fenetre.BoutonAnnulStop->click();
    const int mesures = static_cast<int>(fenetre.Points().size());
    QList<int> attendus;
    for (int code = 0; code <= mesures; ++code)
        attendus << code;
    attendus << EtatCommun.ValeurSortie;
    QTRY_VERIFY_WITH_TIMEOUT(ValeursJournal(journal).size() >= avant + attendus.size(), DelaiMs);
    QCOMPARE(ValeursJournal(journal).mid(avant), attendus);
    DechargerCaracteristique();
}

// The cable pulled half-way through a sweep and pushed back 0.8 s later: the
// sweep ends as the line reports the box gone and says so, with no figure
// and nothing to print or save, and is not taken up when the readings come
// back. The box back gets the output value and no code of the sweep.
void TestBoitierAvr::debranchementPendantLeBalayage()
{
    const int valeurSortie = EtatCommun.ValeurSortie;
    EtatCommun.ValeurSortie = 200;
    const QString lien = m_dossier.filePath(QStringLiteral("com-debranchee"));
    const QString journal = m_dossier.filePath(QStringLiteral("rebranche.log"));
    auto avant = std::make_unique<BoitierAvr>(QStringList{"--lien", lien, "--entree", "boucle"});
    qputenv("MIVOR_COM1", QFile::encodeName(lien));
    Menu().COM1_Click();
    FenetreCaracteristique &fenetre = Caracteristique();
    fenetre.Lectures16->trigger();
    fenetre.BoutonMesure->click();
    QTRY_VERIFY_WITH_TIMEOUT(fenetre.Points().size() >= 10, 4 * DelaiMs);

    TemoinMessages temoin;
    avant->Arreter(SIGKILL);
    // The cable is out for 0.8 s: the window must not wait for it.
    QTest::qWait(800);
    QVERIFY(!fenetre.MesureEnCours());
    BoitierAvr apres({"--lien", lien, "--entree", "boucle", "--journal", journal});
    QTRY_VERIFY_WITH_TIMEOUT(Liaison().EstOuvert(), DelaiMs);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(EtatCommun.ValeurEntree - 200) <= 1, DelaiMs);

    const std::size_t mesures = fenetre.Points().size();
    QVERIFY(mesures < 256);
    QVERIFY(!fenetre.MesureEnCours());
    QCOMPARE(fenetre.TextPort->text(),
             QStringLiteral("Mesure interrompue : le boîtier a cessé d'envoyer ses lectures. Recommencez la mesure."));
    for (QLineEdit *figure : {fenetre.TextQuantum, fenetre.TextDecalage, fenetre.TextErreurGain, fenetre.TextNld,
                              fenetre.TextNli, fenetre.TextCodesManquants})
        QVERIFY(figure->text().isEmpty());
    QVERIFY(!fenetre.BoutonImprimer->isEnabled());
    QVERIFY(!fenetre.BoutonEnregistrer->isEnabled());
    QVERIFY(fenetre.BoutonMesure->isEnabled());
    // The DAC at reset, then the output value.
    QCOMPARE(ValeursJournal(journal), (QList<int>{0, 200}));
    QCOMPARE(temoin.Textes(), QStringList{QStringLiteral("Com1  n'est plus connecté.")});

    // The port leaves the box before it goes.
    DechargerCaracteristique();
    EtatCommun.ValeurSortie = valeurSortie;
    qputenv("MIVOR_COM1", m_boitier->Esclave().toLocal8Bit());
    Menu().COM1_Click();
}

// The sampling window times the readings on the program's own clock: on a
// line that carries 960.6 a second, fe is measured within 0.2 %, and not the
// 960 a second it assumes until it has measured, with both cores busy; a
// short record does as well from the second on, as the rate is measured
// across the records on the same line.
void TestBoitierAvr::frequenceEchantillonnageMesuree_data()
{
    QTest::addColumn<int>("taille");
    QTest::addColumn<int>("releves");
    QTest::newRow("un relevé de 4096") << 4096 << 1;
    QTest::newRow("trois relevés de 256") << 256 << 3;
}

void TestBoitierAvr::frequenceEchantillonnageMesuree()
{
    QFETCH(int, taille);
    QFETCH(int, releves);
    BoitierAvr sinus({"--entree", "sinus:47.3"});
    qputenv("MIVOR_COM1", sinus.Esclave().toLocal8Bit());
    Menu().COM1_Click();
    const BouclesOccupees charge;
    FenetreEchantillonnage &fenetre = Echantillonnage();
    (taille == 256 ? fenetre.Echantillons256 : fenetre.Echantillons4096)->trigger();
    for (int releve = 1; releve <= releves; ++releve) {
        fenetre.BoutonMesure->click();
        QTRY_VERIFY_WITH_TIMEOUT(!fenetre.MesureEnCours(), DelaiMs);
        QVERIFY2(fenetre.Analyse() && fenetre.FeMesuree(), qPrintable(fenetre.TextPort->text()));
        const QString ligneEtat = fenetre.TextPort->text();
        QVERIFY2(!ligneEtat.contains(QStringLiteral("non mesurée")), qPrintable(ligneEtat));
        const double fe = fenetre.Analyse()->fe;
        const QString lu = QStringLiteral("record %1: fe = %2 Hz").arg(releve).arg(fe, 0, 'f', 3);
        if (releves == 1 || releve > 1)
            QVERIFY2(std::abs(fe / LecturesParSecondeAvr - 1) <= 0.002, qPrintable(lu));
    }
    DechargerEchantillonnage();
}

// The box unplugged and back within 0.8 s, or its readings held up as long,
// during a record: the record ends at once with the reason, nothing of it
// is shown or offered for saving, and it does not resume when the readings
// come back; a new record on the box back is whole.
void TestBoitierAvr::coupureEnCoursDeReleve_data()
{
    QTest::addColumn<bool>("debranche");
    QTest::addColumn<bool>("enContinu");
    QTest::newRow("débranché puis rebranché") << true << false;
    QTest::newRow("débranché puis rebranché, en continu") << true << true;
    QTest::newRow("lectures suspendues") << false << false;
}

void TestBoitierAvr::coupureEnCoursDeReleve()
{
    QFETCH(bool, debranche);
    QFETCH(bool, enContinu);
    const QString lien = m_dossier.filePath(QStringLiteral("coupure-%1").arg(QTest::currentDataTag()));
    const QStringList arguments{"--entree", "sinus:47.3", "--lien", lien};
    // The port's own message about the box gone, closed as the user would.
    const TemoinMessages messages;
    auto boitier = std::make_unique<BoitierAvr>(arguments);
    qputenv("MIVOR_COM1", lien.toLocal8Bit());
    Menu().COM1_Click();
    FenetreEchantillonnage &fenetre = Echantillonnage();
    if (enContinu) {
        fenetre.EnContinu->trigger();
        fenetre.Echantillons256->trigger();
    } else {
        fenetre.Echantillons4096->trigger();
    }
    fenetre.BoutonMesure->click();
    if (enContinu)
        QTRY_VERIFY_WITH_TIMEOUT(fenetre.Rafraichissements() >= 2, DelaiMs);
    else
        QTRY_VERIFY_WITH_TIMEOUT(fenetre.EchantillonsMontres().size() >= 1000, DelaiMs);
    QVERIFY(fenetre.MesureEnCours());
    const int rafraichissements = fenetre.Rafraichissements();

    const auto pid = static_cast<pid_t>(boitier->Processus().processId());
    if (debranche)
        boitier.reset();
    else
        ::kill(pid, SIGSTOP);
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre.MesureEnCours(), 800);
    QCOMPARE(fenetre.TextPort->text(), MesureCoupee);
    if (debranche) {
        boitier = std::make_unique<BoitierAvr>(arguments);
        } else {
        ::kill(pid, SIGCONT);
    }

    // A second of readings from the box back, and the window as the cut
    // left it.
    int recues = 0;
    QObject temoin;
    connect(&Receptions(), &Reception::OnComm, &temoin, [&recues] { ++recues; });
    QTRY_VERIFY_WITH_TIMEOUT(recues >= 960, DelaiMs);
    QVERIFY(!fenetre.MesureEnCours());
    QCOMPARE(fenetre.TextPort->text(), MesureCoupee);
    QCOMPARE(fenetre.Rafraichissements(), rafraichissements);
    QVERIFY(!fenetre.Analyse());
    QVERIFY(fenetre.EchantillonsMontres().empty());
    for (const QLineEdit *figure : {fenetre.TextFe, fenetre.TextPic, fenetre.TextSinad, fenetre.TextEnob})
        QCOMPARE(figure->text(), QStringLiteral("–"));
    QVERIFY(RienASauver(fenetre));
    QVERIFY(fenetre.BoutonMesure->isEnabled());
    QVERIFY(!fenetre.BoutonAnnulStop->isEnabled());

    if (enContinu)
        fenetre.EnContinu->trigger();
    fenetre.Echantillons256->trigger();
    fenetre.BoutonMesure->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre.MesureEnCours(), DelaiMs);
    QVERIFY2(fenetre.Analyse() && fenetre.FeMesuree(), qPrintable(fenetre.TextPort->text()));
    QVERIFY(!RienASauver(fenetre));
    DechargerEchantillonnage();
}

QTEST_MAIN(TestBoitierAvr)
#include "test_boitier_avr.moc"
