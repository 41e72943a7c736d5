// The box programs' analog input as the command line gives it: which texts
// they take, and what a sine of a given amplitude and centre reads.

#include "entree.h"

#include <QtTest>

#include <chrono>

namespace {

// A 1 Hz sine passes its peak at a quarter of a second, its trough at three.
constexpr std::chrono::nanoseconds Centre{0};
constexpr std::chrono::nanoseconds Crete{250'000'000};
constexpr std::chrono::nanoseconds Creux{750'000'000};

// Parses the text and reads it at the given instant, with a fresh Bruit seeded with 1 on each call
// so every reading starts from the same noise state; a text LireEntree refuses reads 0, which
// fails any row whose expected value is not 0.
std::uint8_t LectureSinus(const QString &texte, std::chrono::nanoseconds instant)
{
    const std::optional<Entree> entree = LireEntree(texte);
    Bruit bruit(1);
    return entree ? Lecture(*entree, 0, instant, bruit) : 0;
}

} // namespace

class TestBoitierEntree : public QObject {
    Q_OBJECT

private slots:
    void entreesLues_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("forme");
        QTest::addColumn<double>("frequence");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<double>("centre");
        // The form goes into an int column, and entreesLues casts the parsed form to int to
        // compare alike.
        const int sinus = int(Entree::Forme::Sinus);
        // With no keys, amplitude and centre both default to 2.5 V, so the sine spans the whole
        // 0..5 V input.
        QTest::newRow("sinus, toute la plage") << "sinus:47.3" << sinus << 47.3 << 2.5 << 2.5;
        QTest::newRow("1 V autour de 2,5 V") << "sinus:47.3,amplitude=1,centre=2.5" << sinus << 47.3 << 1.0 << 2.5;
        // The keys may come in either order.
        QTest::newRow("centre d'abord") << "sinus:10,centre=2,amplitude=0.5" << sinus << 10.0 << 0.5 << 2.0;
        QTest::newRow("amplitude seule") << "sinus:10,amplitude=1.25" << sinus << 10.0 << 1.25 << 2.5;
        QTest::newRow("centre seul") << "sinus:10,centre=1" << sinus << 10.0 << 2.5 << 1.0;
        // Amplitude and centre are each checked on their own against 0..5 V: amplitude 5 around 0
        // is accepted even though its trough lies at -5 V.
        QTest::newRow("bornes") << "sinus:10,amplitude=5,centre=0" << sinus << 10.0 << 5.0 << 0.0;
        QTest::newRow("amplitude nulle") << "sinus:10,amplitude=0,centre=5" << sinus << 10.0 << 0.0 << 5.0;
        // Numbers in exponent form are read, 1e-1 giving 0.1.
        QTest::newRow("exposant") << "sinus:10,amplitude=1e-1" << sinus << 10.0 << 0.1 << 2.5;
        QTest::newRow("carre") << "carre:5" << int(Entree::Forme::Carre) << 5.0 << 2.5 << 2.5;
    }

    void entreesLues()
    {
        QFETCH(QString, texte);
        QFETCH(int, forme);
        QFETCH(double, frequence);
        QFETCH(double, amplitude);
        QFETCH(double, centre);
        const std::optional<Entree> entree = LireEntree(texte);
        QVERIFY(entree);
        QCOMPARE(int(entree->forme), forme);
        // QCOMPARE on doubles compares fuzzily, so the parsed value need not match the literal bit
        // for bit.
        QCOMPARE(entree->frequenceHz, frequence);
        QCOMPARE(entree->amplitudeVolts, amplitude);
        QCOMPARE(entree->centreVolts, centre);
    }

    void entreesRefusees_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("amplitude negative") << "sinus:47.3,amplitude=-1";
        QTest::newRow("amplitude au-dela de 5 V") << "sinus:47.3,amplitude=5.1";
        QTest::newRow("centre au-dela de 5 V") << "sinus:47.3,centre=6";
        QTest::newRow("centre negatif") << "sinus:47.3,centre=-0.1";
        // The comma splits fields, so "1,5" leaves a bare field "5" with no key, which is refused.
        QTest::newRow("virgule decimale") << "sinus:47.3,amplitude=1,5";
        QTest::newRow("amplitude sans valeur") << "sinus:47.3,amplitude=";
        QTest::newRow("amplitude illisible") << "sinus:47.3,amplitude=un";
        QTest::newRow("amplitude infinie") << "sinus:47.3,amplitude=inf";
        QTest::newRow("amplitude NaN") << "sinus:47.3,amplitude=nan";
        // Each key may appear at most once, even when both values are valid.
        QTest::newRow("amplitude deux fois") << "sinus:47.3,amplitude=1,amplitude=2";
        QTest::newRow("centre deux fois") << "sinus:47.3,centre=1,centre=2";
        QTest::newRow("cle inconnue") << "sinus:47.3,volume=1";
        QTest::newRow("cle sans egal") << "sinus:47.3,amplitude";
        QTest::newRow("champ vide") << "sinus:47.3,";
        QTest::newRow("sans frequence") << "sinus:,amplitude=1";
        // The frequency must be present and not zero.
        QTest::newRow("frequence nulle") << "sinus:0,amplitude=1";
        QTest::newRow("deux-points") << "sinus:47.3,amplitude=1:centre=2";
        // The amplitude and centre keys belong to the sine alone; the other forms take none.
        QTest::newRow("amplitude d'un carre") << "carre:5,amplitude=1";
        QTest::newRow("centre d'un triangle") << "triangle:5,centre=2";
        QTest::newRow("amplitude d'une valeur fixe") << "fixe:5,amplitude=1";
    }

    void entreesRefusees()
    {
        QFETCH(QString, texte);
        QVERIFY(!LireEntree(texte));
    }

    // Volts of the 0..5 V input read as 255 / 5 codes a volt, rounded; what
    // leaves 0..5 V reads 0 or 255.
    void lecturesDuSinus_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("centre");
        QTest::addColumn<int>("crete");
        QTest::addColumn<int>("creux");
        // Centre 2.5 V is 127.5 codes, rounded to 128; the peak of 5 V gives 255 and the trough of
        // 0 V gives 0.
        QTest::newRow("toute la plage") << "sinus:1" << 128 << 255 << 0;
        QTest::newRow("1 V autour de 2 V") << "sinus:1,amplitude=1,centre=2" << 102 << 153 << 51;
        // Centre 4 V gives 204; the peak of 6 V is clipped to 255; the trough of 2 V gives 102.
        QTest::newRow("ecretee en haut") << "sinus:1,amplitude=2,centre=4" << 204 << 255 << 102;
        // Centre 1.2 V is 61.2 codes, giving 61; the peak of 3.7 V is 188.7, giving 189; the
        // trough of -1.3 V is clipped to 0.
        QTest::newRow("ecretee en bas") << "sinus:1,centre=1.2" << 61 << 189 << 0;
        QTest::newRow("amplitude nulle") << "sinus:1,amplitude=0,centre=3" << 153 << 153 << 153;
    }

    void lecturesDuSinus()
    {
        QFETCH(QString, texte);
        QFETCH(int, centre);
        QFETCH(int, crete);
        QFETCH(int, creux);
        // The same text is read at the three instants of one 1 Hz period: zero crossing, peak,
        // trough.
        QCOMPARE(int(LectureSinus(texte, Centre)), centre);
        QCOMPARE(int(LectureSinus(texte, Crete)), crete);
        QCOMPARE(int(LectureSinus(texte, Creux)), creux);
    }
};

// No application object is made: the tests here call plain functions only.
QTEST_APPLESS_MAIN(TestBoitierEntree)
#include "test_boitier_entree.moc"
