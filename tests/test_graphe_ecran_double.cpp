#include "core/graphe/surface_graphe.h"
#include "support/graphes.h"

#include <QApplication>
#include <QTest>

Q_DECLARE_METATYPE(ScenarioGraphe)

namespace {

bool DeCouleur(const QImage &image, int x, int y, QRgb couleur)
{
    return image.valid(x, y) && (image.pixel(x, y) & RGB_MASK) == couleur;
}

int PixelsDeCouleur(const QImage &image, const QRect &zone, QRgb couleur)
{
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += DeCouleur(image, x, y, couleur);
    return n;
}

// Pixels that lie in a square of two by two pixels all of the colour. A line
// blown up from half the density is made of nothing else; a line one pixel
// wide fills such a square only where it meets or bends sharply.
int PixelsEnCarre(const QImage &image, const QRect &zone, QRgb couleur)
{
    const auto plein = [&](int x, int y) {
        return DeCouleur(image, x, y, couleur) && DeCouleur(image, x + 1, y, couleur)
               && DeCouleur(image, x, y + 1, couleur) && DeCouleur(image, x + 1, y + 1, couleur);
    };
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += plein(x, y) || plein(x - 1, y) || plein(x, y - 1) || plein(x - 1, y - 1);
    return n;
}

QRect Doubler(const QRect &zone)
{
    return {zone.topLeft() * 2, zone.size() * 2};
}

} // namespace

// On a screen of twice the density the graphs are drawn again at that
// density: their lines are one device pixel wide.
class TestGrapheEcranDouble : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FermerGraphes(); }
    void lignesFines_data();
    void lignesFines();
};

void TestGrapheEcranDouble::lignesFines_data()
{
    QTest::addColumn<ScenarioGraphe>("scenario");
    // Where the lines of one colour lie alone, in pixels of the surface.
    QTest::addColumn<QRect>("zone");
    QTest::addColumn<QRgb>("couleur");

    const QRect traceCna(QPoint(51, 0), QPoint(349, 300));
    // The time axis and its marks, above their labels.
    const QRect axeAcquis(QPoint(45, 350), QPoint(548, 378));
    const QRgb rouge = 0xFF0000;
    QTest::newRow("sinus par défaut") << ScenarioGraphe::SinusParDefaut << traceCna << rouge;
    QTest::newRow("acquisition terminée") << ScenarioGraphe::AcquisitionTerminee << axeAcquis << QRgb(0x000000);
    QTest::newRow("tracé en cours") << ScenarioGraphe::TraceEnCours << traceCna << rouge;
    QTest::newRow("tracé terminé") << ScenarioGraphe::TraceTermine << traceCna << QRgb(0xFFFF00);
}

void TestGrapheEcranDouble::lignesFines()
{
    QFETCH(ScenarioGraphe, scenario);
    QFETCH(QRect, zone);
    QFETCH(QRgb, couleur);
    SurfaceGraphe &surface = PreparerGraphe(scenario);
    QVERIFY(QTest::qWaitForWindowExposed(surface.window()));

    const QImage saisie = SaisieGraphe(surface);
    QCOMPARE(saisie.devicePixelRatio(), 2.0);
    QCOMPARE(saisie.size(), surface.contentsRect().size() * 2);

    const int pixelsImage = PixelsDeCouleur(surface.Image(), zone, couleur);
    const int pixelsEcran = PixelsDeCouleur(saisie, Doubler(zone), couleur);
    QVERIFY2(pixelsImage > 100, qPrintable(QString::number(pixelsImage)));
    const int enCarre = PixelsEnCarre(saisie, Doubler(zone), couleur);
    QVERIFY2(enCarre < pixelsEcran / 20, qPrintable(QStringLiteral("%1 of %2 pixels in full squares")
                                                        .arg(enCarre)
                                                        .arg(pixelsEcran)));
    // Twice as long in device pixels, not four times as many.
    QVERIFY2(pixelsEcran > 1.5 * pixelsImage && pixelsEcran < 2.5 * pixelsImage,
             qPrintable(QStringLiteral("%1 on screen for %2 in the image").arg(pixelsEcran).arg(pixelsImage)));
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestGrapheEcranDouble test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_graphe_ecran_double.moc"
