// The windows' icon, rendered at build time from resources/icone.svg: the
// picture of the chip, not an empty or a stretched image.

#include <QColor>
#include <QImage>
#include <QtTest>

class TestIcone : public QObject {
    Q_OBJECT
private slots:
    void pixels_data();
    void pixels();
};

void TestIcone::pixels_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("couleur");

    // Three points on the chip's body, including its left and right edges, must be its green.
    QTest::newRow("corps de la puce") << QPoint(16, 16) << QColor(60, 150, 60);
    QTest::newRow("bord gauche du corps") << QPoint(8, 4) << QColor(60, 150, 60);
    QTest::newRow("bord droit du corps") << QPoint(23, 27) << QColor(60, 150, 60);
    // The first and last pins must be gray.
    QTest::newRow("première patte gauche") << QPoint(4, 5) << QColor(120, 120, 120);
    QTest::newRow("dernière patte droite") << QPoint(27, 25) << QColor(120, 120, 120);
    // Between pins, in the corner and below the body, the icon must be fully transparent.
    QTest::newRow("entre deux pattes") << QPoint(5, 7) << QColor(Qt::transparent);
    QTest::newRow("coin") << QPoint(0, 0) << QColor(Qt::transparent);
    QTest::newRow("sous le corps") << QPoint(16, 29) << QColor(Qt::transparent);
}

void TestIcone::pixels()
{
    QFETCH(QPoint, point);
    QFETCH(QColor, couleur);

    const QImage icone(QStringLiteral(":/images/icone.png"));
    // Exactly 32 by 32, so a stretched or missing rendering fails here.
    QCOMPARE(icone.size(), QSize(32, 32));
    const QColor lue = icone.pixelColor(point);
    // For a transparent pixel only alpha is compared, because a fully transparent pixel may carry
    // any colour. Opaque pixels must match exactly.
    if (couleur.alpha() == 0)
        QCOMPARE(lue.alpha(), 0);
    else
        QCOMPARE(lue, couleur);
}

QTEST_MAIN(TestIcone)
#include "test_icone.moc"
