#include "core/surface_graphe.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Colours as the surface reports them: RGB without alpha.
constexpr QRgb Blanc = 0xFFFFFF;
constexpr QRgb Rouge = 0xFF0000;
constexpr QRgb Noir = 0x000000;
constexpr QRgb CouleurPoint = 0x070000;
constexpr QRgb VertPleineEchelle = 0x008000;

int PixelsDeCouleur(const QImage &image, QRgb couleur)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & RGB_MASK) == couleur;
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

private:
    SurfaceGraphe *m_surface = nullptr;
};

void TestSurface::init()
{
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
    QCOMPARE(PixelsDeCouleur(m_surface->Image(), Blanc), 100 * 80);
    QCOMPARE(m_surface->CourantX(), 0.0);
    QCOMPARE(m_surface->CourantY(), 0.0);
}

void TestSurface::ligne_extremitesEtPlume()
{
    m_surface->Ligne(10, 20, 30, 20, Qt::red);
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
    QCOMPARE(PixelsDeCouleur(m_surface->Image(), Rouge), 11 + 20);
}

void TestSurface::ligne_couleurAvantPlanParDefaut()
{
    m_surface->DefinirCouleurAvantPlan(QColor(0, 128, 0));
    m_surface->Ligne(0, 40, 99, 40);
    QCOMPARE(m_surface->Couleur(50, 40), VertPleineEchelle);
}

void TestSurface::point_etCouleurLue()
{
    m_surface->Point(12.7, 25.4, QColor(7, 0, 0));
    QCOMPARE(m_surface->Couleur(13, 25), CouleurPoint);
    QCOMPARE(PixelsDeCouleur(m_surface->Image(), CouleurPoint), 1);
    QCOMPARE(m_surface->CourantX(), 12.7);
}

void TestSurface::horsZone_decoupe()
{
    m_surface->Ligne(-50, 10, 500, 10, Qt::red);
    m_surface->Point(1000, 1000, Qt::red);
    QCOMPARE(PixelsDeCouleur(m_surface->Image(), Rouge), 100);
    QCOMPARE(m_surface->Couleur(1000, 1000), Noir);
}

void TestSurface::echelle_verticale()
{
    SurfaceGraphe surface(nullptr, 1.0, 14.5416 / 15.0);
    surface.Placer(QRect(0, 0, 633, 432), false);
    surface.DefinirFond(Qt::white);
    surface.Point(100, 390, Qt::red);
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
    QVERIFY2(encre.left() >= 20 && encre.left() <= 23, qPrintable(QString::number(encre.left())));
    QVERIFY2(encre.top() >= 30 && encre.top() <= 40, qPrintable(QString::number(encre.top())));
}

void TestSurface::dessinAvantAffichage_conserve()
{
    QVERIFY(!m_surface->isVisible());
    m_surface->Ligne(0, 0, 99, 0, Qt::red);
    m_surface->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_surface));
    QCOMPARE(m_surface->grab().toImage().pixel(50, 0) & RGB_MASK, Rouge);
}

void TestSurface::souris_enUnites()
{
    SurfaceGraphe surface(nullptr, 1.0, 1.0);
    surface.Placer(QRect(0, 0, 120, 100), true);
    QSignalSpy enfoncee(&surface, &SurfaceGraphe::SourisEnfoncee);
    QSignalSpy relachee(&surface, &SurfaceGraphe::SourisRelachee);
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

QTEST_MAIN(TestSurface)
#include "test_surface.moc"
