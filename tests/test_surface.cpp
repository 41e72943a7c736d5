/*
 * Checks the drawing surface in its own units: drawing calls mark an image read back through Image
 * and Couleur, and move a pen position that CourantX and CourantY report. Each drawing is also
 * recorded, and rendering at another screen density draws from that record, so the later tests
 * compare such renderings with what was drawn. The record is bounded: past a limit it holds a
 * flattened picture, and Effacer empties it along with the image. Each test gets a fresh 100 by 80
 * white surface at scale 1 from init, deleted by cleanup.
 */
#include "core/graphe/surface_graphe.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Colours as the surface reports them: RGB without alpha.
constexpr QRgb Blanc = 0xFFFFFF;
constexpr QRgb Rouge = 0xFF0000;
constexpr QRgb Noir = 0x000000;
// A colour no other drawing uses, so a count of 1 shows the point covers a single pixel.
constexpr QRgb CouleurPoint = 0x070000;
// What QColor(0, 128, 0) reads back as.
constexpr QRgb VertPleineEchelle = 0x008000;

int PixelsDeCouleur(const QImage &image, QRgb couleur)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & RGB_MASK) == couleur;
    return n;
}

// The surface as a screen of the given density shows it.
QImage Rendu(SurfaceGraphe &surface, qreal ratio)
{
    // The image is ratio times the logical size, 200 by 160 for the default surface at 2, and its
    // device pixel ratio makes render paint in logical units at that density.
    QImage rendu(surface.size() * ratio, QImage::Format_RGB32);
    rendu.setDevicePixelRatio(ratio);
    surface.render(&rendu);
    return rendu;
}

// Loose thresholds, so antialiased edges of a line still count.
bool Rougeatre(QRgb c) { return qRed(c) > 160 && qGreen(c) < 100 && qBlue(c) < 100; }
bool Bleuatre(QRgb c) { return qBlue(c) > 160 && qRed(c) < 100 && qGreen(c) < 100; }

// Pixels of one row of a rendering that pass the test.
int PixelsDeLaRangee(const QImage &image, int y, bool (*test)(QRgb))
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += test(image.pixel(x, y));
    return n;
}

} // namespace

// The drawing surface on its own: units, pen, colours, text, mouse.
class TestSurface : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void effacer_fondEtPlume();
    void ligne_extremitesEtPlume();
    void ligneVers_partDeLaPlume();
    void ligne_couleurAvantPlanParDefaut();
    void point_etCouleurLue();
    void horsZone_decoupe();
    void echelle_verticale();
    void texte_coinHautGauche();
    void dessinAvantAffichage_conserve();
    void souris_enUnites();
    void bulle();
    void enregistrement_suitLeDessin();
    void enregistrement_borne();
    void enregistrement_aplatiConserveLeDessin();
    void enregistrement_sansDessinNonPersistant();

private:
    SurfaceGraphe *m_surface = nullptr;
};

void TestSurface::init()
{
    // Scale 1 in both directions, so units and pixels coincide in the tests that use this surface.
    m_surface = new SurfaceGraphe(nullptr, 1.0, 1.0);
    m_surface->Placer(QRect(0, 0, 100, 80), false);
    m_surface->DefinirFond(Qt::white);
}

void TestSurface::cleanup()
{
    delete m_surface;
}

void TestSurface::effacer_fondEtPlume()
{
    m_surface->Ligne(0, 0, 50, 50, Qt::red);
    m_surface->Effacer();
    // Effacer fills with the background and puts the pen back at 0, 0.
    QCOMPARE(PixelsDeCouleur(m_surface->Image(), Blanc), 100 * 80);
    QCOMPARE(m_surface->CourantX(), 0.0);
    QCOMPARE(m_surface->CourantY(), 0.0);
}

void TestSurface::ligne_extremitesEtPlume()
{
    m_surface->Ligne(10, 20, 30, 20, Qt::red);
    // Both ends are drawn, 21 pixels from 10 to 30, and the line is one pixel thick; the pen ends
    // at its far end.
    for (int x = 10; x <= 30; ++x)
        QCOMPARE(m_surface->Couleur(x, 20), Rouge);
    QCOMPARE(m_surface->Couleur(9, 20), Blanc);
    QCOMPARE(m_surface->Couleur(31, 20), Blanc);
    QCOMPARE(m_surface->Couleur(20, 19), Blanc);
    QCOMPARE(m_surface->Couleur(20, 21), Blanc);
    QCOMPARE(m_surface->CourantX(), 30.0);
    QCOMPARE(m_surface->CourantY(), 20.0);
}

void TestSurface::ligneVers_partDeLaPlume()
{
    m_surface->DefinirCourantX(5);
    m_surface->DefinirCourantY(5);
    m_surface->LigneVers(5, 15, Qt::red);
    m_surface->LigneVers(25, 15, Qt::red);
    QCOMPARE(m_surface->Couleur(5, 10), Rouge);
    QCOMPARE(m_surface->Couleur(15, 15), Rouge);
    QCOMPARE(m_surface->CourantX(), 25.0);
    // 11 pixels from y 5 to 15, then 20 more to x 25, the shared corner counted once.
    QCOMPARE(PixelsDeCouleur(m_surface->Image(), Rouge), 11 + 20);
}

void TestSurface::ligne_couleurAvantPlanParDefaut()
{
    m_surface->DefinirCouleurAvantPlan(QColor(0, 128, 0));
    // With no colour given, the line takes the foreground colour.
    m_surface->Ligne(0, 40, 99, 40);
    QCOMPARE(m_surface->Couleur(50, 40), VertPleineEchelle);
}

void TestSurface::point_etCouleurLue()
{
    m_surface->Point(12.7, 25.4, QColor(7, 0, 0));
    // Unit 12.7, 25.4 lands on pixel 13, 25 by rounding, while the pen keeps 12.7 unrounded.
    QCOMPARE(m_surface->Couleur(13, 25), CouleurPoint);
    QCOMPARE(PixelsDeCouleur(m_surface->Image(), CouleurPoint), 1);
    QCOMPARE(m_surface->CourantX(), 12.7);
}

void TestSurface::horsZone_decoupe()
{
    m_surface->Ligne(-50, 10, 500, 10, Qt::red);
    m_surface->Point(1000, 1000, Qt::red);
    // The line is clipped to the 100 pixels of the width, the far point draws nothing, and reading
    // outside the area gives black.
    QCOMPARE(PixelsDeCouleur(m_surface->Image(), Rouge), 100);
    QCOMPARE(m_surface->Couleur(1000, 1000), Noir);
}

void TestSurface::echelle_verticale()
{
    SurfaceGraphe surface(nullptr, 1.0, 14.5416 / 15.0);
    surface.Placer(QRect(0, 0, 633, 432), false);
    surface.DefinirFond(Qt::white);
    surface.Point(100, 390, Qt::red);
    // Units are scaled vertically: 390 × 14.5416 / 15 ≈ 378.08 puts the point on pixel row 378,
    // and Couleur takes units, not pixels.
    QCOMPARE(surface.Image().pixel(100, qRound(390 * 14.5416 / 15.0)) & RGB_MASK, Rouge);
    QCOMPARE(surface.Couleur(100, 390), Rouge);
}

void TestSurface::texte_coinHautGauche()
{
    m_surface->DefinirCourantX(20);
    m_surface->DefinirCourantY(30);
    m_surface->Ecrire(QStringLiteral("5V"));
    const QImage &image = m_surface->Image();
    QRect encre;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) != Blanc)
                encre |= QRect(x, y, 1, 1);
    QVERIFY(!encre.isEmpty());
    // The ink of the text starts at most 3 pixels right of and 10 below the pen, so the pen marks
    // the text's top-left corner.
    QVERIFY2(encre.left() >= 20 && encre.left() <= 23, qPrintable(QString::number(encre.left())));
    QVERIFY2(encre.top() >= 30 && encre.top() <= 40, qPrintable(QString::number(encre.top())));
}

void TestSurface::dessinAvantAffichage_conserve()
{
    QVERIFY(!m_surface->isVisible());
    m_surface->Ligne(0, 0, 99, 0, Qt::red);
    m_surface->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_surface));
    // A line drawn while hidden must appear once the widget is shown.
    QCOMPARE(m_surface->grab().toImage().pixel(50, 0) & RGB_MASK, Rouge);
}

void TestSurface::souris_enUnites()
{
    SurfaceGraphe surface(nullptr, 1.0, 1.0);
    surface.Placer(QRect(0, 0, 120, 100), true);
    QSignalSpy enfoncee(&surface, &SurfaceGraphe::SourisEnfoncee);
    QSignalSpy relachee(&surface, &SurfaceGraphe::SourisRelachee);
    // Press and release positions are taken from the contents rectangle; the signals carry the
    // modifiers at index 1 and x, y in units at 2 and 3, equal to pixels at scale 1.
    const QPoint bord = surface.contentsRect().topLeft();
    QTest::mousePress(&surface, Qt::LeftButton, Qt::ShiftModifier, bord + QPoint(40, 30));
    QTest::mouseRelease(&surface, Qt::LeftButton, Qt::NoModifier, bord + QPoint(60, 35));
    QCOMPARE(enfoncee.size(), 1);
    QCOMPARE(enfoncee.at(0).at(2).toDouble(), 40.0);
    QCOMPARE(enfoncee.at(0).at(3).toDouble(), 30.0);
    QCOMPARE(enfoncee.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(relachee.at(0).at(2).toDouble(), 60.0);
    QCOMPARE(relachee.at(0).at(3).toDouble(), 35.0);
}

void TestSurface::bulle()
{
    m_surface->setToolTip(QStringLiteral("Tracer la courbe avec la souris dans cette zone"));
    QCOMPARE(m_surface->toolTip(), QStringLiteral("Tracer la courbe avec la souris dans cette zone"));
    m_surface->setToolTip(QString());
    QVERIFY(m_surface->toolTip().isEmpty());
}

void TestSurface::enregistrement_suitLeDessin()
{
    m_surface->Ligne(10, 20, 60, 20, Qt::red);
    m_surface->Point(70, 20, Qt::red);
    m_surface->DefinirCourantX(10);
    m_surface->DefinirCourantY(40);
    m_surface->Ecrire(QStringLiteral("5V"));
    m_surface->Ligne(-50, 10, -10, 10, Qt::red);
    // The line outside the area counts as an operation too; setting the pen does not.
    QCOMPARE(m_surface->Enregistrement().NombreOperations(), 4);

    // Twice the density: the line one device pixel high and twice as long,
    // the point a square of two by two.
    const QImage double2 = Rendu(*m_surface, 2);
    // The 130 leftmost device pixels hold the line, from device column 20 to about 121, and not
    // the point at 140.
    const QImage ligne = double2.copy(0, 0, 130, double2.height());
    const int haut = PixelsDeLaRangee(ligne, 40, Rougeatre);
    const int bas = PixelsDeLaRangee(ligne, 41, Rougeatre);
    // Unit row 20 becomes device row 40 or 41, never both; 51 units long make about 102 device
    // pixels.
    QCOMPARE(haut * bas, 0);
    QVERIFY2(haut + bas >= 100 && haut + bas <= 104, qPrintable(QString::number(haut + bas)));
    QCOMPARE(PixelsDeLaRangee(ligne, 39, Rougeatre) + PixelsDeLaRangee(ligne, 42, Rougeatre), 0);
    for (const QPoint &p : {QPoint(140, 40), QPoint(141, 40), QPoint(140, 41), QPoint(141, 41)})
        QVERIFY(Rougeatre(double2.pixel(p)));
    QVERIFY(!Rougeatre(double2.pixel(139, 40)) && !Rougeatre(double2.pixel(142, 41)));
    int encre = 0;
    // The text written at unit row 40 falls in device rows 80 to 110.
    for (int y = 80; y < 110; ++y)
        encre += double2.width() - PixelsDeCouleur(double2.copy(0, y, double2.width(), 1), Blanc);
    QVERIFY(encre > 20);

    m_surface->Effacer();
    QCOMPARE(m_surface->Enregistrement().NombreOperations(), 0);
    // Effacer empties the record, so the rendering is all white.
    QCOMPARE(PixelsDeCouleur(Rendu(*m_surface, 2), Blanc), 200 * 160);
}

void TestSurface::enregistrement_borne()
{
    // Labels written again and again at one place, as a graduation timer
    // left running does.
    const int operations = 10 * EnregistrementDessin::MaximumOperations;
    // Each turn adds two operations, so the loop records 10 times the limit in all.
    for (int i = 0; i < operations / 2; ++i) {
        m_surface->Ligne(50, 70, 50, 79);
        m_surface->DefinirCourantX(45);
        m_surface->DefinirCourantY(60);
        m_surface->Ecrire(QString::number(i));
    }
    const EnregistrementDessin &enregistrement = m_surface->Enregistrement();
    // The record stays under the limit by holding a flattened picture, and under 2 MiB.
    QVERIFY(enregistrement.NombreOperations() < EnregistrementDessin::MaximumOperations);
    QVERIFY(enregistrement.ContientAplati());
    QVERIFY2(enregistrement.Octets() < 2 * 1024 * 1024, qPrintable(QString::number(enregistrement.Octets())));
    m_surface->Effacer();
    QCOMPARE(enregistrement.NombreOperations(), 0);
    QVERIFY(!enregistrement.ContientAplati());
}

void TestSurface::enregistrement_aplatiConserveLeDessin()
{
    m_surface->Ligne(0, 10, 99, 10, Qt::red);
    for (int i = 0; i < EnregistrementDessin::MaximumOperations; ++i)
        m_surface->Point(90, 70, Qt::black);
    // Enough points to force the record to flatten; the red line drawn before must survive it, and
    // the blue one drawn after must show as well.
    QVERIFY(m_surface->Enregistrement().ContientAplati());
    m_surface->Ligne(0, 30, 99, 30, Qt::blue);

    const QImage double2 = Rendu(*m_surface, 2);
    // At twice the density a line across the width covers about 200 device pixels split over two
    // rows; 190 leaves room for its edges.
    QVERIFY(PixelsDeLaRangee(double2, 20, Rougeatre) + PixelsDeLaRangee(double2, 21, Rougeatre) >= 190);
    QVERIFY(PixelsDeLaRangee(double2, 60, Bleuatre) + PixelsDeLaRangee(double2, 61, Bleuatre) >= 190);
}

void TestSurface::enregistrement_sansDessinNonPersistant()
{
    m_surface->Ligne(0, 10, 99, 10, Qt::red);
    // Everything drawn between these two calls, point, line and text, is left out of the record,
    // which therefore holds only the red line.
    m_surface->DefinirDessinPersistant(false);
    m_surface->Point(20, 10, Qt::blue);
    m_surface->Ligne(0, 30, 99, 30, Qt::blue);
    m_surface->Ecrire(QStringLiteral("5V"));
    m_surface->DefinirDessinPersistant(true);

    // Read back as drawn, yet not part of the picture a repaint restores.
    QCOMPARE(m_surface->Couleur(20, 10), QRgb(0x0000FF));
    QCOMPARE(m_surface->Couleur(50, 30), QRgb(0x0000FF));
    QCOMPARE(m_surface->Enregistrement().NombreOperations(), 1);
    const QImage double2 = Rendu(*m_surface, 2);
    QCOMPARE(PixelsDeCouleur(double2, 0x0000FF), 0);
}

QTEST_MAIN(TestSurface)
#include "test_surface.moc"
