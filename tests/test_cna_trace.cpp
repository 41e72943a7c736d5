/*
 * Drives the converter window's freehand tracing through its mouse handlers and checks what a
 * stroke writes into EtatCommun.Echantillons. A press is refused without Tracer, after a later
 * Sinus, or at x = 51. A release at x 350..379 ends the trace and clears TraceAutorise. Each
 * column 51..350 then takes the lowest red pixel of rows 24..280, or keeps its old entry if it has
 * none. init and cleanup give each test a new window, but EtatCommun is global, so tests copy the
 * samples before acting.
 */
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "generator/fenetre_cna.h"

#include <QAction>
#include <QtTest>

namespace {

constexpr QRgb Rouge = 0xFF0000;

using Table = std::array<std::int16_t, 10001>;

std::int16_t Echantillon(int x)
{
    return EtatCommun.Echantillons[static_cast<std::size_t>(x)];
}

bool EstRouge(int x, int y)
{
    return Cna().ImageGraphe->Couleur(x, y) == Rouge;
}

// These helpers call the handlers directly with image coordinates, bypassing widget events.
void Presser(double x, double y)
{
    Cna().ImageGraphe_MouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
}

void Deplacer(double x, double y)
{
    Cna().ImageGraphe_MouseMove(Qt::LeftButton, Qt::NoModifier, x, y);
}

void Relacher(double x, double y)
{
    Cna().ImageGraphe_MouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
}

// What reading the image back must give: the lowest red pixel of each column
// 51..350, rows 24..280, and the old entry where a column has none.
Table TableLue(const QImage &image, const Table &avant)
{
    // Starts from the old table, so columns without a red pixel keep their entry.
    Table table = avant;
    // Rows are scanned downwards and later hits overwrite earlier ones, so the largest y, the
    // lowest pixel on screen, wins.
    for (int x = 51; x <= 350; ++x)
        for (int y = 24; y <= 280; ++y)
            if ((image.pixel(x, y) & RGB_MASK) == Rouge)
                table[static_cast<std::size_t>(x)] = static_cast<std::int16_t>(y);
    return table;
}

void ComparerTables(const Table &lue, const Table &attendue)
{
    for (int x = 51; x <= 350; ++x)
        QCOMPARE(lue[static_cast<std::size_t>(x)], attendue[static_cast<std::size_t>(x)]);
}

} // namespace

class TestCnaTrace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { EtatCommun.NomPort = QStringLiteral("Com1"); }
    void init() { Cna(); }
    void cleanup()
    {
        DechargerCna();
        // Delivers pending deferred deletions now, so anything queued with deleteLater is gone
        // before the next init.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void clicUniqueEnBoutDAxe();
    void pressionRefusee_data();
    void pressionRefusee();
    void deuxTraits();
    void relacherPresDuBout_data();
    void relacherPresDuBout();
    void colonnesSansPointGardees();
};

void TestCnaTrace::clicUniqueEnBoutDAxe()
{
    FenetreCna &cna = Cna();
    cna.Tracer->trigger();
    QCOMPARE(cna.ImageGraphe->toolTip(), QStringLiteral("Tracer la courbe avec la souris dans cette zone"));
    // QTest mouse events use widget coordinates, so the contents-rect corner is added to land on
    // image point (355, 100).
    const QPoint coin = cna.ImageGraphe->contentsRect().topLeft();
    QTest::mousePress(cna.ImageGraphe, Qt::LeftButton, {}, coin + QPoint(355, 100));
    // A single press draws from the axis start at column 51 to the press point.
    QVERIFY(EstRouge(51, 100));
    QVERIFY(EstRouge(355, 100));
    QTest::mouseRelease(cna.ImageGraphe, Qt::LeftButton, {}, coin + QPoint(355, 100));

    // A release at x = 355, inside 350..379, ends the trace and fills every column with row 100.
    for (int x = 51; x <= 350; ++x)
        QCOMPARE(Echantillon(x), 100);
    QVERIFY(!EtatCommun.TraceAutorise);
    QVERIFY(!EtatCommun.TraceEnCours);
    QCOMPARE(cna.ImageGraphe->toolTip(), QString());
    // Once the trace ends, the drawn line is no longer red.
    QVERIFY(!EstRouge(200, 100));
}

void TestCnaTrace::pressionRefusee_data()
{
    QTest::addColumn<bool>("tracer");
    QTest::addColumn<bool>("sinusEnsuite");
    QTest::addColumn<int>("x");
    QTest::newRow("X = 51 juste après Tracer") << true << false << 51;
    QTest::newRow("Sinus après Tracer") << true << true << 200;
    QTest::newRow("sans Tracer") << false << false << 200;
}

void TestCnaTrace::pressionRefusee()
{
    QFETCH(bool, tracer);
    QFETCH(bool, sinusEnsuite);
    QFETCH(int, x);
    FenetreCna &cna = Cna();
    if (tracer)
        cna.Tracer->trigger();
    if (sinusEnsuite)
        cna.Sinus->trigger();
    // Snapshots of the image and the table prove that the refused press and the release change
    // neither.
    const QImage avant = cna.ImageGraphe->Image();
    const Table table = EtatCommun.Echantillons;

    Presser(x, 100);
    QCOMPARE(cna.ImageGraphe->Image(), avant);
    QVERIFY(!EtatCommun.TraceEnCours);
    // A release at the end reads nothing red into the table.
    Relacher(355, 100);
    ComparerTables(EtatCommun.Echantillons, table);
}

void TestCnaTrace::deuxTraits()
{
    FenetreCna &cna = Cna();
    cna.Tracer->trigger();
    Presser(100, 150);
    Deplacer(200, 150);
    Deplacer(150, 100);
    Deplacer(200, 50);
    // Moves that go back leftwards or upwards leave the points between them unpainted.
    QVERIFY(!EstRouge(175, 125));
    QVERIFY(!EstRouge(200, 100));
    Deplacer(300, 150);
    // A release at 300 is outside 350..379, so tracing stays allowed and the next press continues
    // the stroke.
    Relacher(300, 150);
    QVERIFY(EtatCommun.TraceAutorise);
    QVERIFY(!EtatCommun.TraceEnCours);

    Presser(320, 200);
    // The second press joins the previous end (300, 150) to (320, 200), and (310, 175) lies on
    // that segment.
    QVERIFY(EstRouge(310, 175));
    Deplacer(350, 200);
    // The expected table is read from the image before the release, which is when the window
    // itself reads it.
    const Table attendue = TableLue(cna.ImageGraphe->Image(), EtatCommun.Echantillons);
    Relacher(355, 200);

    ComparerTables(EtatCommun.Echantillons, attendue);
    QCOMPARE(Echantillon(51), 150);
    QCOMPARE(Echantillon(299), 150);
    QCOMPARE(Echantillon(321), 200);
    QCOMPARE(Echantillon(350), 200);
    // The steep join keeps the bottom pixel of each of its columns.
    for (int x = 300; x <= 320; ++x) {
        QVERIFY(Echantillon(x) >= Echantillon(x - 1));
        QVERIFY(Echantillon(x) >= 150 && Echantillon(x) <= 200);
    }
}

void TestCnaTrace::relacherPresDuBout_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("termine");
    QTest::newRow("349") << 349 << false;
    QTest::newRow("350") << 350 << true;
    QTest::newRow("379") << 379 << true;
    QTest::newRow("380") << 380 << false;
}

void TestCnaTrace::relacherPresDuBout()
{
    QFETCH(int, x);
    QFETCH(bool, termine);
    FenetreCna &cna = Cna();
    const Table avant = EtatCommun.Echantillons;
    cna.Tracer->trigger();
    Presser(100, 120);
    Relacher(x, 120);

    QCOMPARE(EtatCommun.TraceAutorise, !termine);
    Table attendue = avant;
    if (termine)
        std::fill(attendue.begin() + 51, attendue.begin() + 101, std::int16_t{120});
    ComparerTables(EtatCommun.Echantillons, attendue);
}

void TestCnaTrace::colonnesSansPointGardees()
{
    FenetreCna &cna = Cna();
    const Table avant = EtatCommun.Echantillons;
    cna.Tracer->trigger();
    Presser(60, 100);
    Deplacer(300, 150);
    // The move to y = 10 falls above row 24, and the test expects columns 301..350 to keep their
    // old entries.
    Deplacer(330, 10);
    Relacher(360, 10);

    QVERIFY(!EtatCommun.TraceAutorise);
    QCOMPARE(Echantillon(51), 100);
    QCOMPARE(Echantillon(300), 150);
    for (int x = 301; x <= 350; ++x)
        QCOMPARE(Echantillon(x), avant[static_cast<std::size_t>(x)]);
}

QTEST_MAIN(TestCnaTrace)
#include "test_cna_trace.moc"
