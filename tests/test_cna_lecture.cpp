#include "core/etat/etat_commun.h"
#include "core/graphe/impression.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "core/ligne/port_serie.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"
#include "generator/fenetre_cna.h"
#include "main_window/controles.h"
#include "main_window/fenetre_menu.h"
#include "support/modal.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::int16_t Echantillon(int x)
{
    return EtatCommun.Echantillons[static_cast<std::size_t>(x)];
}

std::array<std::int16_t, 300> Table()
{
    std::array<std::int16_t, 300> table{};
    for (int x = 51; x <= 350; ++x)
        table[static_cast<std::size_t>(x - 51)] = Echantillon(x);
    return table;
}

// One pass as the box must receive it.
QByteArray PasseMasquee(const std::array<std::int16_t, 300> &table, int masque)
{
    QByteArray octets;
    for (const std::int16_t y : table)
        octets += static_cast<char>((280 - y) & masque);
    return octets;
}

// A byte none of the passes holds: sent after a run, it marks where the
// run's bytes end.
char Repere(const QList<QByteArray> &passes)
{
    for (int octet = 255; octet >= 0; --octet) {
        const auto dedans = [octet](const QByteArray &passe) { return passe.contains(static_cast<char>(octet)); };
        if (std::none_of(passes.cbegin(), passes.cend(), dedans))
            return static_cast<char>(octet);
    }
    qFatal("the passes hold every byte");
}

constexpr QRgb Rouge = 0xFF0000;
constexpr QRgb Noir = 0x000000;
constexpr QRgb Blanc = 0xFFFFFF;

QRgb Pixel(int x, int y)
{
    return Cna().ImageGraphe->Couleur(x, y);
}

// A time-axis label as the surface draws it, on a blank surface of the same
// size and font.
QImage EtiquetteSeule(int x, const QString &texte)
{
    SurfaceGraphe reference;
    reference.setFont(Cna().ImageGraphe->font());
    reference.Placer(QRect(QPoint(), Cna().ImageGraphe->Image().size()), false);
    reference.Effacer();
    reference.DefinirCourantX(x);
    reference.DefinirCourantY(290);
    reference.Ecrire(texte);
    return reference.Image();
}

// The label area under the mark at x shows exactly the text wherever the
// graph was blank before.
bool EtiquetteLue(int x, const QString &texte, const QImage &avant)
{
    const QImage attendue = EtiquetteSeule(x, texte);
    const QImage &graphe = Cna().ImageGraphe->Image();
    const QRect zone(x, 286, 40, 20);
    for (int py = zone.top(); py <= zone.bottom(); ++py) {
        for (int px = zone.left(); px <= zone.right(); ++px) {
            const bool vierge = (avant.pixel(px, py) & RGB_MASK) == Blanc;
            if (vierge && graphe.pixel(px, py) != attendue.pixel(px, py))
                return false;
        }
    }
    return true;
}

// Ticks as the timer gives them, no faster than the line carries the
// samples: a tick that finds no room on the line sends nothing. The real
// timers stay silent while the wait runs the event loop.
void AvancerTicks(int n)
{
    const QSignalBlocker echantillons(Cna().Timer);
    const QSignalBlocker echelle(Cna().TimerEchelle);
    for (int i = 0; i < n; ++i) {
        QVERIFY(QTest::qWaitFor([] { return Liaison().PlaceLibre(); }, 1000));
        Cna().Timer_Timer();
    }
}

} // namespace

class TestCnaLecture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void octetsDUnePlageComplete_data();
    void octetsDUnePlageComplete();
    void arreter_data();
    void arreter();
    void choixPendantLaVitesseMaximale_data();
    void choixPendantLaVitesseMaximale();
    void arreterResteAuVol_data();
    void arreterResteAuVol();
    void graduationsACinqSecondes();
    void ticksPlusVitesQueLaLigne_echantillonsEnAttente();
    void arreterPendantLAttenteDePlace();

private:
    // The main window sets the output to repere: what reaches the box up to
    // it was sent before it, however long a stray byte would take.
    QByteArray LireJusquA(char repere);

    PseudoTerminal m_boitier;
};

QByteArray TestCnaLecture::LireJusquA(char repere)
{
    Menu().SliderDecim->setValue(static_cast<quint8>(repere));
    Menu().SliderDecim_MouseUp();
    return m_boitier.LireJusqua(repere);
}

void TestCnaLecture::initTestCase()
{
    QVERIFY(m_boitier.EstPret());
    qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
    Main();
    QCOMPARE(m_boitier.Lire(2).size(), 2);
}

void TestCnaLecture::init()
{
    Cna();
    QCOMPARE(m_boitier.Lire(1).size(), 1);
}

void TestCnaLecture::cleanup()
{
    DechargerCna();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_boitier.LireDisponible(50);
}

void TestCnaLecture::octetsDUnePlageComplete_data()
{
    QTest::addColumn<bool>("vitesseMaximale");
    QTest::addColumn<bool>("unBit");
    QTest::addColumn<int>("repetitions");
    QTest::newRow("minuterie, 8 bits, une passe") << false << false << 0;
    QTest::newRow("minuterie, 8 bits, 2 répétitions") << false << false << 2;
    QTest::newRow("minuterie, 1bit") << false << true << 0;
    QTest::newRow("vitesse maximale, 8 bits, une passe") << true << false << 0;
    QTest::newRow("vitesse maximale, 8 bits, 2 répétitions") << true << false << 2;
    QTest::newRow("vitesse maximale, 1bit") << true << true << 0;
}

void TestCnaLecture::octetsDUnePlageComplete()
{
    QFETCH(bool, vitesseMaximale);
    QFETCH(bool, unBit);
    QFETCH(int, repetitions);
    FenetreCna &cna = Cna();
    if (unBit)
        cna.Un->trigger();
    if (vitesseMaximale)
        cna.Performance->trigger();
    EtatCommun.RepetitionsCna = repetitions;
    const auto avant = Table();
    const int masque = unBit ? 128 : 255;
    const QByteArray attendus = PasseMasquee(avant, masque).repeated(repetitions + 1);

    const QString panneauAvant = cna.TextSimul->text();
    cna.BoutonSortir->click();
    QCOMPARE(m_boitier.Lire(static_cast<int>(attendus.size()), 10000), attendus);
    QTRY_VERIFY(!cna.Timer->isActive());
    QVERIFY(!cna.TimerEchelle->isActive());
    QVERIFY(cna.BoutonArreter->isHidden());
    QVERIFY(cna.BoutonSortir->isEnabled());
    // The panel follows the timer's samples and stands still at maximum speed.
    const int dernier = static_cast<quint8>(attendus.back());
    QCOMPARE(cna.TextSimul->text(), vitesseMaximale ? panneauAvant : FormeNombre(dernier));
    if (!vitesseMaximale) {
        QCOMPARE(cna.TexteTension->text(), TexteNombre(TensionDeValeur(dernier)));
        QCOMPARE(cna.TextBit[7]->text(), dernier >= 128 ? QStringLiteral("1") : QStringLiteral("0"));
    }

    const auto apres = Table();
    for (std::size_t i = 0; i < apres.size(); ++i) {
        const bool ecritEnRetour = unBit && !vitesseMaximale;
        const int attendu = ecritEnRetour ? 280 - ((280 - avant[i]) & masque) : avant[i];
        QCOMPARE(apres[i], attendu);
        if (ecritEnRetour)
            QVERIFY(apres[i] == 280 || apres[i] == 152);
        if (!vitesseMaximale)
            QCOMPARE(Pixel(static_cast<int>(i) + 51, apres[i]), Rouge);
    }
    const char repere = Repere({attendus});
    QCOMPARE(LireJusquA(repere), QByteArray(1, repere));
}

void TestCnaLecture::arreter_data()
{
    QTest::addColumn<bool>("vitesseMaximale");
    QTest::addColumn<double>("repetitions");
    QTest::addColumn<int>("seuil");
    // 2.5 repetitions never count down to 0: four passes and more go out.
    QTest::newRow("minuterie") << false << 0.0 << 100;
    QTest::newRow("minuterie, 2.5 répétitions") << false << 2.5 << 1400;
    QTest::newRow("vitesse maximale") << true << 0.0 << 100;
    QTest::newRow("vitesse maximale, 2.5 répétitions") << true << 2.5 << 1400;
}

void TestCnaLecture::arreter()
{
    QFETCH(bool, vitesseMaximale);
    QFETCH(double, repetitions);
    QFETCH(int, seuil);
    FenetreCna &cna = Cna();
    if (vitesseMaximale)
        cna.Performance->trigger();
    EtatCommun.RepetitionsCna = repetitions;
    const QByteArray passe = PasseMasquee(Table(), 255);

    QByteArray recus;
    qsizetype recusAvantArret = -1;
    QTimer lecteur;
    connect(&lecteur, &QTimer::timeout, this, [&] {
        recus += m_boitier.LireDisponible(1);
        if (recusAvantArret < 0 && recus.size() >= seuil) {
            recusAvantArret = recus.size();
            cna.BoutonArreter->click();
        }
    });
    lecteur.start(1);
    cna.BoutonSortir->click();
    QTRY_VERIFY_WITH_TIMEOUT(recusAvantArret >= 0, 20000);
    lecteur.stop();
    const char repere = Repere({passe});
    recus += LireJusquA(repere);
    QVERIFY(recus.endsWith(repere));
    recus.chop(1);

    QVERIFY(EtatCommun.Arret);
    QVERIFY(!cna.Timer->isActive());
    QVERIFY(!cna.TimerEchelle->isActive());
    QVERIFY(cna.BoutonArreter->isHidden());
    QVERIFY(cna.BoutonSortir->isEnabled());
    QVERIFY2(recus.size() <= recusAvantArret + 1,
             qPrintable(QStringLiteral("%1 octets après l'arrêt").arg(recus.size() - recusAvantArret)));
    QCOMPARE(recus, passe.repeated(seuil / 300 + 2).left(recus.size()));
}

void TestCnaLecture::choixPendantLaVitesseMaximale_data()
{
    QTest::addColumn<QString>("choix");
    QTest::newRow("1bit") << QStringLiteral("Un");
    QTest::newRow("Carré") << QStringLiteral("Carre");
}

// The loop reads the mask and the table afresh for every sample: from the
// choice on, the box gets the new bytes, and the run goes to its end.
void TestCnaLecture::choixPendantLaVitesseMaximale()
{
    QFETCH(QString, choix);
    FenetreCna &cna = Cna();
    cna.Performance->trigger();
    EtatCommun.RepetitionsCna = 1;
    const QByteArray avant = PasseMasquee(Table(), 255).repeated(2);

    QByteArray recus;
    bool choisi = false;
    QTimer lecteur;
    connect(&lecteur, &QTimer::timeout, this, [&] {
        recus += m_boitier.LireDisponible(1);
        if (!choisi && recus.size() >= 100) {
            choisi = true;
            cna.findChild<QAction *>(choix)->trigger();
        }
    });
    lecteur.start(1);
    cna.BoutonSortir->click();
    lecteur.stop();
    recus += m_boitier.Lire(static_cast<int>(avant.size() - recus.size()));

    QVERIFY(choisi);
    QVERIFY(cna.BoutonSortir->isEnabled());
    QVERIFY(cna.BoutonArreter->isHidden());
    const QByteArray apres = PasseMasquee(Table(), EtatCommun.MasqueCna).repeated(2);
    QCOMPARE(recus.size(), avant.size());
    qsizetype bascule = 0;
    while (bascule < recus.size() && recus[bascule] == avant[bascule])
        ++bascule;
    QVERIFY(bascule >= 100 && bascule < 300);
    QCOMPARE(recus.mid(bascule), apres.mid(bascule));
}

void TestCnaLecture::arreterResteAuVol_data()
{
    QTest::addColumn<QString>("geste");
    for (const char *geste : {"menu Signaux ouvert", "Carré", "Tracer", "1bit", "Répétition",
                              "Vitesse maximale décochée", "impression"})
        QTest::newRow(geste) << QString::fromUtf8(geste);
}

// Whatever redraws the window during a maximum-speed run of 30000
// repetitions, "Arrêter" stays there to end it, and does.
void TestCnaLecture::arreterResteAuVol()
{
    QFETCH(QString, geste);
    FenetreCna &cna = Cna();
    cna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cna));
    cna.Performance->trigger();
    EtatCommun.RepetitionsCna = 30000;
    const QByteArray passeAvant = PasseMasquee(Table(), 255);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    DefinirSortieImpressionPdf(dossier.filePath(QStringLiteral("page.pdf")));

    const auto faire = [&] {
        if (geste == u"menu Signaux ouvert") {
            cna.Signaux->popup(cna.mapToGlobal(QPoint()));
            cna.Signaux->close();
        } else if (geste == u"Carré") {
            cna.Carre->trigger();
        } else if (geste == u"Tracer") {
            cna.Tracer->trigger();
        } else if (geste == u"1bit") {
            cna.Un->trigger();
        } else if (geste == u"Répétition") {
            RepondreValeur(QStringLiteral("30000"));
            cna.Repetition->trigger();
        } else if (geste == u"Vitesse maximale décochée") {
            cna.Performance->trigger();
        } else {
            RepondreValeur(QStringLiteral("Au vol"));
            cna.BoutonImprimer->click();
        }
    };
    const auto arreterUtilisable = [&] { return cna.BoutonArreter->isVisible() && cna.BoutonArreter->isEnabled(); };

    QByteArray recus;
    qsizetype recusAuGeste = -1;
    qsizetype recusALArret = -1;
    bool utilisableApresLeGeste = false;
    bool utilisableALArret = false;
    QTimer lecteur;
    connect(&lecteur, &QTimer::timeout, this, [&] {
        recus += m_boitier.LireDisponible(1);
        if (recusAuGeste < 0 && recus.size() >= 100) {
            recusAuGeste = recus.size();
            faire();
            utilisableApresLeGeste = arreterUtilisable();
        } else if (recusAuGeste >= 0 && recusALArret < 0 && recus.size() >= recusAuGeste + 600) {
            recusALArret = recus.size();
            utilisableALArret = arreterUtilisable();
            QTest::mouseClick(cna.BoutonArreter, Qt::LeftButton);
        }
    });
    lecteur.start(1);
    cna.BoutonSortir->click();
    lecteur.stop();
    DefinirSortieImpressionPdf(QString());
    const char repere = Repere({passeAvant, PasseMasquee(Table(), EtatCommun.MasqueCna)});
    recus += LireJusquA(repere);
    QVERIFY(recus.endsWith(repere));
    recus.chop(1);

    QVERIFY(utilisableApresLeGeste);
    QVERIFY(utilisableALArret);
    QVERIFY(recusALArret > 0);
    QVERIFY2(recus.size() <= recusALArret + 1,
             qPrintable(QStringLiteral("%1 octets après l'arrêt").arg(recus.size() - recusALArret)));
    QVERIFY(EtatCommun.Arret);
    QVERIFY(cna.BoutonArreter->isHidden());
    QVERIFY(cna.BoutonSortir->isEnabled());
}

void TestCnaLecture::graduationsACinqSecondes()
{
    FenetreCna &cna = Cna();
    cna.s5->trigger();
    EtatCommun.RepetitionsCna = 1;
    cna.BoutonSortir_Click();
    // 500 ticks are 100 samples at five ticks a sample; each graduation
    // tick then marks the position reached.
    const struct {
        int x;
        const char *texte;
    } attendues[] = {{151, " 5"}, {251, " 10"}, {351, " 15"}, {151, " 20"}, {251, " 25"}};
    for (const auto &etiquette : attendues) {
        AvancerTicks(500);
        QCOMPARE(EtatCommun.IndexSortie, etiquette.x);
        const QImage avant = cna.ImageGraphe->Image();
        cna.TimerEchelle_Timer();
        QCOMPARE(Pixel(etiquette.x, 283), Noir);
        // The unit of the axis stands beyond the plot area.
        if (etiquette.x <= 350)
            QVERIFY2(EtiquetteLue(etiquette.x, QString::fromLatin1(etiquette.texte), avant), etiquette.texte);
    }
    QCOMPARE(EtatCommun.GraduationSortie, 30.0);
    QCOMPARE(EtatCommun.RepetitionsRestantes, 0.0);
}

// Ticks far faster than the line: those that find no room send nothing, so
// the samples keep their order, none is skipped, and the program never runs
// more than 16 bytes ahead of the line's clock.
void TestCnaLecture::ticksPlusVitesQueLaLigne_echantillonsEnAttente()
{
    FenetreCna &cna = Cna();
    EtatCommun.RepetitionsCna = 10;
    const QByteArray passes = PasseMasquee(Table(), 255).repeated(11);
    cna.BoutonSortir_Click();
    QElapsedTimer chrono;
    chrono.start();
    {
        const QSignalBlocker echantillons(cna.Timer);
        const QSignalBlocker echelle(cna.TimerEchelle);
        for (int i = 0; i < 1000; ++i)
            cna.Timer_Timer();
    }
    const double ecoulesMs = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    const int envoyes = (10 - static_cast<int>(EtatCommun.RepetitionsRestantes)) * 300 + EtatCommun.IndexSortie - 51;
    const double dureeOctetMs = static_cast<double>(ReglagesLigne().DureeOctet().count()) / 1e6;
    QVERIFY2(envoyes <= PortSerie::AvanceMax + ecoulesMs / dureeOctetMs + 1,
             qPrintable(QStringLiteral("%1 samples in %2 ms").arg(envoyes).arg(ecoulesMs)));
    QVERIFY(envoyes < 1000);
    // Only what was written goes out: the timers stay still, the queue whole.
    cna.Timer->stop();
    cna.TimerEchelle->stop();
    QCOMPARE(m_boitier.Lire(envoyes), passes.left(envoyes));
    const char repere = Repere({passes});
    QCOMPARE(LireJusquA(repere), QByteArray(1, repere));
    cna.BoutonArreter_Click();
}

// A line held off, as a box's flow control would: the maximum-speed loop is
// certainly waiting for room when "Arrêter" comes. The stop ends the wait at
// once and discards what was queued: once the line carries again, nothing
// of the run reaches the box.
void TestCnaLecture::arreterPendantLAttenteDePlace()
{
    PseudoTerminal ligne;
    QVERIFY(ligne.EstPret());
    qputenv("MIVOR_COM2", ligne.CheminEsclave().toLocal8Bit());
    Menu().COM2_Click();
    QVERIFY(Liaison().EstOuvert());
    const int esclave = ::open(QFile::encodeName(ligne.CheminEsclave()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(esclave >= 0);
    QCOMPARE(::tcflow(esclave, TCOOFF), 0);

    FenetreCna &cna = Cna();
    cna.Performance->trigger();
    EtatCommun.RepetitionsCna = 30000;
    const QByteArray passe = PasseMasquee(Table(), 255);

    // The loop stands at the same sample with the line's queue full: it is
    // waiting for room.
    bool attendait = false;
    double position = -1;
    QElapsedTimer immobile;
    QTimer guet;
    connect(&guet, &QTimer::timeout, this, [&] {
        if (attendait)
            return;
        if (EtatCommun.PositionX != position || Liaison().PlaceLibre()) {
            position = EtatCommun.PositionX;
            immobile.start();
            return;
        }
        if (immobile.elapsed() < 50)
            return;
        attendait = true;
        cna.BoutonArreter->click();
    });
    // Should the stop not end the wait, closing the window does.
    bool secours = false;
    QTimer delai;
    delai.setSingleShot(true);
    connect(&delai, &QTimer::timeout, this, [&] {
        secours = true;
        guet.stop();
        DechargerCna();
    });
    guet.start(1);
    delai.start(10000);
    cna.BoutonSortir->click();
    guet.stop();
    delai.stop();
    QCOMPARE(::tcflow(esclave, TCOON), 0);
    ::close(esclave);
    if (secours) {
        Menu().COM1_Click();
        QFAIL("the run went on after Arrêter");
    }
    QVERIFY(attendait);
    QCOMPARE(EtatCommun.PositionX, 51.0 + PortSerie::AvanceMax);
    QVERIFY(EtatCommun.Arret);
    QVERIFY(cna.BoutonSortir->isEnabled());
    QVERIFY(Liaison().PlaceLibre());

    const char repere = Repere({passe});
    Menu().SliderDecim->setValue(static_cast<quint8>(repere));
    Menu().SliderDecim_MouseUp();
    const QByteArray recus = ligne.LireJusqua(repere);
    Menu().COM1_Click();
    QCOMPARE(recus, QByteArray(1, repere));
}

QTEST_MAIN(TestCnaLecture)
#include "test_cna_lecture.moc"
