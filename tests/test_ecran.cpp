// The rules of how windows fit a screen, without a screen: the scale a
// screen allows and where a window opens.
#include "core/dialogues/ecran.h"

#include <QtTest>

class TestEcran : public QObject {
    Q_OBJECT
private slots:
    void echelleApplicable_data();
    void echelleApplicable();
    void positionVisible_data();
    void positionVisible();
};

void TestEcran::echelleApplicable_data()
{
    QTest::addColumn<double>("demandee");
    QTest::addColumn<QSize>("zone");
    QTest::addColumn<QSize>("fenetre");
    QTest::addColumn<double>("appliquee");

    const QSize plusGrande = TailleFenetresMaximale;
    // The three screens under a 48 px taskbar, for the largest window.
    QTest::newRow("1 sur 1024x768") << 1.0 << QSize(1024, 720) << plusGrande << 1.0;
    QTest::newRow("1,5 sur 1024x768") << 1.5 << QSize(1024, 720) << plusGrande << 1.4;
    QTest::newRow("2 sur 1024x768") << 2.0 << QSize(1024, 720) << plusGrande << 1.4;
    QTest::newRow("1,5 sur 1280x800") << 1.5 << QSize(1280, 752) << plusGrande << 1.5;
    QTest::newRow("2 sur 1280x800") << 2.0 << QSize(1280, 752) << plusGrande << 1.5;
    QTest::newRow("1,5 sur 1920x1080") << 1.5 << QSize(1920, 1032) << plusGrande << 1.5;
    QTest::newRow("2 sur 1920x1080") << 2.0 << QSize(1920, 1032) << plusGrande << 2.0;
    QTest::newRow("3 sur 1920x1080") << 3.0 << QSize(1920, 1032) << plusGrande << 2.0;
    // Exactly the room it needs, frame included: it fits.
    QTest::newRow("au pixel près") << 2.0 << QSize(208, 230) << QSize(100, 100) << 2.0;
    QTest::newRow("un pixel de moins") << 2.0 << QSize(208, 229) << QSize(100, 100) << 1.9;
    // The width can be what holds it back.
    QTest::newRow("écran étroit") << 2.0 << QSize(1000, 2000) << QSize(640, 480) << 1.5;
    // A scale between tenths is kept when it fits, not rounded down.
    QTest::newRow("1,25 qui tient") << 1.25 << QSize(1280, 752) << plusGrande << 1.25;
    // Never below the windows' own size, even on a screen too small for it.
    QTest::newRow("écran trop petit") << 2.0 << QSize(640, 480) << plusGrande << 1.0;
    QTest::newRow("pas d'écran") << 2.0 << QSize() << plusGrande << 2.0;
}

void TestEcran::echelleApplicable()
{
    QFETCH(double, demandee);
    QFETCH(QSize, zone);
    QFETCH(QSize, fenetre);
    QFETCH(double, appliquee);
    QCOMPARE(EchelleApplicable(demandee, zone, fenetre), appliquee);
}

void TestEcran::positionVisible_data()
{
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<QRect>("ecran");
    QTest::addColumn<QRect>("zone");
    QTest::addColumn<QPoint>("position");

    const QRect ecran(0, 0, 1024, 768);
    // Centred on the screen when it fits there: as windows always opened.
    QTest::newRow("au centre") << QSize(646, 499) << ecran << ecran << QPoint(189, 134);
    QTest::newRow("au centre malgré la barre") << QSize(646, 499) << ecran << QRect(0, 0, 1024, 720)
                                               << QPoint(189, 134);
    // Pushed up off a bottom taskbar, down off a top one.
    QTest::newRow("barre en bas") << QSize(642, 720) << ecran << QRect(0, 0, 1024, 720) << QPoint(191, 0);
    QTest::newRow("barre en haut") << QSize(642, 720) << ecran << QRect(0, 48, 1024, 720) << QPoint(191, 48);
    QTest::newRow("barre à gauche") << QSize(1000, 400) << ecran << QRect(60, 0, 964, 768) << QPoint(60, 184);
    // Larger than the area: its title bar stays on the screen.
    QTest::newRow("trop grande") << QSize(1100, 800) << ecran << QRect(0, 0, 1024, 720) << QPoint(0, 0);
    // A second screen to the right.
    QTest::newRow("second écran") << QSize(642, 720) << QRect(1024, 0, 1280, 800) << QRect(1024, 0, 1280, 752)
                                  << QPoint(1343, 32);
}

void TestEcran::positionVisible()
{
    QFETCH(QSize, taille);
    QFETCH(QRect, ecran);
    QFETCH(QRect, zone);
    QFETCH(QPoint, position);
    QCOMPARE(PositionVisible(taille, ecran, zone), position);
}

QTEST_APPLESS_MAIN(TestEcran)
#include "test_ecran.moc"
