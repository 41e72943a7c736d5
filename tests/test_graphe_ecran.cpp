/*
 * Runs every graph scenario from ScenariosGraphe as one data row: PreparerGraphe shows its
 * surface, the test waits for the window and compares a capture with the surface's retained image,
 * and cleanup calls FermerGraphes after each row.
 */
#include "core/graphe/surface_graphe.h"
#include "support/graphes.h"

#include <QTest>

Q_DECLARE_METATYPE(ScenarioGraphe)

// At one device pixel per pixel, the screen shows the retained image itself,
// the one whose pixels the program reads.
class TestGrapheEcran : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FermerGraphes(); }
    void saisie_egaleImageRetenue_data();
    void saisie_egaleImageRetenue();
};

void TestGrapheEcran::saisie_egaleImageRetenue_data()
{
    QTest::addColumn<ScenarioGraphe>("scenario");
    for (const auto &[nom, scenario] : ScenariosGraphe())
        QTest::newRow(qPrintable(nom)) << scenario;
}

void TestGrapheEcran::saisie_egaleImageRetenue()
{
    QFETCH(ScenarioGraphe, scenario);
    SurfaceGraphe &surface = PreparerGraphe(scenario);
    QVERIFY(QTest::qWaitForWindowExposed(surface.window()));
    const QImage saisie = SaisieGraphe(surface);
    QCOMPARE(saisie.devicePixelRatio(), 1.0);
    // An empty recording would make the comparison pass without testing any drawing, so it must
    // hold at least one operation.
    QVERIFY(surface.Enregistrement().NombreOperations() > 0);
    // Both images are converted to RGB32 so that a difference in format alone, such as an alpha
    // channel, cannot fail the comparison.
    QCOMPARE(saisie.convertToFormat(QImage::Format_RGB32), surface.Image().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestGrapheEcran)
#include "test_graphe_ecran.moc"
