/*
 * Pins the number rules: 8-bit codes to output voltages on 0 to 10 V in hundredths and back, codes
 * to input voltages on 0 to 5 V, bit texts, resolution masks and labels, the writing and reading
 * of numbers, and two kinds of rounding. Tables of examples sit beside loops over every code or
 * every hundredth, which are checked against exact integer arithmetic rather than against the
 * function's own formula.
 */
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"

#include <QTest>
#include <cmath>

class TestRegles : public QObject {
    Q_OBJECT
private slots:
    void tensionDeValeur_exemples_data();
    void tensionDeValeur_exemples();
    void tensionDeValeur_toutesLesValeurs();
    void valeurDeTension_exemples_data();
    void valeurDeTension_exemples();
    void valeurDeTension_chaqueCentieme();
    void tensionDeValeurEntree_data();
    void tensionDeValeurEntree();
    void remplirBits_toutesLesValeurs();
    void masques_data();
    void masques();
    void texteNombre_data();
    void texteNombre();
    void texteNombre_separateurDuLieu();
    void texteNombre_tensionsDeSortieRelues();
    void formeNombre_data();
    void formeNombre();
    void lireNombre_data();
    void lireNombre();
    void arrondiPair_data();
    void arrondiPair();
    void arrondirDemiVolt_data();
    void arrondirDemiVolt();
};

void TestRegles::tensionDeValeur_exemples_data()
{
    QTest::addColumn<int>("valeur");
    QTest::addColumn<float>("tension");
    QTest::newRow("0") << 0 << 0.0f;
    QTest::newRow("1") << 1 << 0.04f;
    QTest::newRow("51") << 51 << 2.0f;
    // 127 gives 1270 / 255 = 4.980…, so 4.98; 128 gives 5.019…, so 5.02.
    QTest::newRow("127") << 127 << 4.98f;
    QTest::newRow("128") << 128 << 5.02f;
    QTest::newRow("254") << 254 << 9.96f;
    QTest::newRow("255") << 255 << 10.0f;
}

void TestRegles::tensionDeValeur_exemples()
{
    QFETCH(int, valeur);
    QFETCH(float, tension);
    QCOMPARE(TensionDeValeur(valeur), tension);
}

void TestRegles::tensionDeValeur_toutesLesValeurs()
{
    // Exact rational: h = round(v * 1000 / 255); the fraction is a multiple of
    // 1/51, never a half, so this double computation cannot land on a tie.
    for (int v = 0; v <= 255; ++v) {
        const double centiemes = std::nearbyint(v * 1000.0 / 255.0);
        QCOMPARE(TensionDeValeur(v), static_cast<float>(centiemes / 100.0));
    }
}

void TestRegles::valeurDeTension_exemples_data()
{
    QTest::addColumn<double>("tension");
    QTest::addColumn<int>("valeur");
    // Truncated, not rounded: 5.00 V is 127.5 codes, giving 127; 0.03 V is 0.765 codes, giving 0;
    // and 0.04 V is 1.02 codes, giving 1.
    QTest::newRow("5.00") << 5.00 << 127;
    QTest::newRow("5.02") << 5.02 << 128;
    QTest::newRow("10.00") << 10.00 << 255;
    QTest::newRow("0.03") << 0.03 << 0;
    QTest::newRow("0.04") << 0.04 << 1;
    QTest::newRow("half volt 0.5") << 0.5 << 12;
    QTest::newRow("half volt 2.5") << 2.5 << 63;
}

void TestRegles::valeurDeTension_exemples()
{
    QFETCH(double, tension);
    QFETCH(int, valeur);
    QCOMPARE(ValeurDeTension(tension), valeur);
}

void TestRegles::valeurDeTension_chaqueCentieme()
{
    // The value is the largest code whose exact voltage v * 10 / 255 does not
    // exceed k hundredths: v * 1000 <= k * 255 < (v + 1) * 1000.
    for (int k = 0; k <= 1000; ++k) {
        // k / 100.0 is inexact in binary for most k, so a boundary may be met from a value just
        // below it.
        const int v = ValeurDeTension(k / 100.0);
        // The failure message names the hundredth that broke the rule.
        QVERIFY2(v * 1000 <= k * 255 && k * 255 < (v + 1) * 1000, qPrintable(QString::number(k)));
    }
}

void TestRegles::tensionDeValeurEntree_data()
{
    QTest::addColumn<int>("valeur");
    QTest::addColumn<QString>("texte");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("1") << 1 << "0.01960784";
    // The input full scale is 5 V: 51 * 5 / 255 is exactly 1, and 100 gives 1.9607843…, shown with
    // seven significant digits.
    QTest::newRow("51") << 51 << "1";
    QTest::newRow("100") << 100 << "1.960784";
    QTest::newRow("128") << 128 << "2.509804";
    QTest::newRow("255") << 255 << "5";
}

void TestRegles::tensionDeValeurEntree()
{
    QFETCH(int, valeur);
    QFETCH(QString, texte);
    QCOMPARE(TexteNombre(TensionDeValeurEntree(valeur), QLocale::c()), texte);
}

void TestRegles::remplirBits_toutesLesValeurs()
{
    for (int v = 0; v <= 255; ++v) {
        // bits[i] is "0" or "1" for bit i, with index 0 the least significant: 6 gives 0, 1, 1,
        // then zeros.
        const auto bits = RemplirBits(v);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(bits[static_cast<std::size_t>(i)], QString::number((v >> i) & 1));
    }
}

void TestRegles::masques_data()
{
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<int>("masque");
    QTest::addColumn<QString>("libelle");
    // Each mask keeps the n top bits: 3 bits give 224, binary 11100000.
    const int masques[] = {128, 192, 224, 240, 248, 252, 254, 255};
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("%d bits", n) << n << masques[n - 1] << (n == 1 ? " bit" : " bits");
}

void TestRegles::masques()
{
    QFETCH(int, nbBits);
    QFETCH(int, masque);
    QFETCH(QString, libelle);
    QCOMPARE(MasqueResolution(nbBits), masque);
    QCOMPARE(LibelleBits(nbBits), libelle);
}

void TestRegles::texteNombre_data()
{
    QTest::addColumn<float>("nombre");
    QTest::addColumn<QString>("texte");
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("0.04") << 0.04f << "0.04";
    QTest::newRow("4.98") << 4.98f << "4.98";
    QTest::newRow("5") << 5.0f << "5";
    QTest::newRow("10") << 10.0f << "10";
    QTest::newRow("0.5") << 0.5f << "0.5";
    QTest::newRow("negative") << -2.5f << "-2.5";
    // At most seven significant digits and no trailing zeros: 1.9607843 shows as 1.960784, and 5.0
    // as 5.
    QTest::newRow("seven digits") << 1.9607843f << "1.960784";
}

void TestRegles::texteNombre()
{
    QFETCH(float, nombre);
    QFETCH(QString, texte);
    QCOMPARE(TexteNombre(nombre, QLocale::c()), texte);
}

void TestRegles::texteNombre_separateurDuLieu()
{
    const QLocale francais(QLocale::French, QLocale::France);
    // The French locale writes a comma in place of the point.
    QCOMPARE(TexteNombre(4.98f, francais), QStringLiteral("4,98"));
    QCOMPARE(TexteNombre(TensionDeValeurEntree(100), francais), QStringLiteral("1,960784"));
    // A whole number has no decimal separator, whatever locale the one-argument form uses.
    QCOMPARE(TexteNombre(255), QStringLiteral("255"));
}

void TestRegles::texteNombre_tensionsDeSortieRelues()
{
    // Every output voltage shows as at most two decimals, read back exactly.
    for (int v = 0; v <= 255; ++v) {
        const QString texte = TexteNombre(TensionDeValeur(v), QLocale::c());
        const qsizetype point = texte.indexOf(u'.');
        // No more than two digits after the point.
        QVERIFY2(point < 0 || texte.size() - point - 1 <= 2, qPrintable(texte));
        // QString::toFloat reads the C form back to the same float.
        QCOMPARE(texte.toFloat(), TensionDeValeur(v));
    }
}

void TestRegles::formeNombre_data()
{
    QTest::addColumn<double>("nombre");
    QTest::addColumn<QString>("texte");
    QTest::newRow("8") << 8.0 << " 8";
    QTest::newRow("0") << 0.0 << " 0";
    QTest::newRow("2.5") << 2.5 << " 2.5";
    // A leading blank holds the sign's place for non-negative numbers, and no zero comes before
    // the point: 0.5 gives " .5" and -0.25 gives "-.25".
    QTest::newRow("0.5 has no leading zero") << 0.5 << " .5";
    QTest::newRow("-1") << -1.0 << "-1";
    QTest::newRow("-0.25") << -0.25 << "-.25";
    // No group separator is written for 30000.
    QTest::newRow("30000") << 30000.0 << " 30000";
    QTest::newRow("labels 10") << 10.0 << " 10";
}

void TestRegles::formeNombre()
{
    QFETCH(double, nombre);
    QFETCH(QString, texte);
    QCOMPARE(FormeNombre(nombre), texte);
}

void TestRegles::lireNombre_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("nombre");
    // Reads the longest leading number and ignores whatever follows it; text with no readable
    // number gives 0.
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    QTest::newRow("number-text form") << " 0" << 0.0;
    // Blanks, tabs and newlines are skipped anywhere, even between the sign and the digits.
    QTest::newRow("blanks inside") << " 1 2\t3\n4 " << 1234.0;
    QTest::newRow("negative") << "-1" << -1.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("sign then blank") << "- 3" << -3.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    // Only the point is a decimal separator; the comma stops reading at 2.
    QTest::newRow("comma is not the point") << "2,5" << 2.0;
    QTest::newRow("two points") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("signed exponent") << "1.5E+2" << 150.0;
    QTest::newRow("negative exponent") << "25e-1" << 2.5;
    // D marks an exponent just as E does; a mark with no digits after it is ignored.
    QTest::newRow("D exponent") << "3d2" << 300.0;
    QTest::newRow("bare exponent mark") << "1e" << 1.0;
    // &H and &O read hex and octal, stopping at the first digit outside the base; & followed by
    // any other letter gives 0.
    QTest::newRow("hex") << "&H1F" << 31.0;
    QTest::newRow("hex lower case") << "&hff" << 255.0;
    QTest::newRow("hex stops at non-digit") << "&H1G" << 1.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("octal stops at 8") << "&O78" << 7.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    QTest::newRow("ampersand other") << "&X1" << 0.0;
    // No inf, nan or 0x forms are read; 0x10 stops after the 0.
    QTest::newRow("no inf word") << "inf" << 0.0;
    QTest::newRow("no nan word") << "nan" << 0.0;
    QTest::newRow("no hex float") << "0x10" << 0.0;
    // A result too small to represent reads as 0.
    QTest::newRow("underflow") << "1e-999" << 0.0;
}

void TestRegles::lireNombre()
{
    QFETCH(QString, texte);
    QFETCH(double, nombre);
    QCOMPARE(LireNombre(texte), nombre);
}

void TestRegles::arrondiPair_data()
{
    QTest::addColumn<double>("reel");
    QTest::addColumn<int>("entier");
    // Ties go to the even neighbour: 0.5 to 0, 1.5 and 2.5 to 2, 271.5 to 272; values off a tie
    // round to the nearest.
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("271.5") << 271.5 << 272;
    QTest::newRow("2.4999") << 2.4999 << 2;
    QTest::newRow("2.5001") << 2.5001 << 3;
}

void TestRegles::arrondiPair()
{
    QFETCH(double, reel);
    QFETCH(int, entier);
    // ArrondiPair returns a long, so the expected int is widened before the comparison.
    QCOMPARE(ArrondiPair(reel), static_cast<long>(entier));
}

void TestRegles::arrondirDemiVolt_data()
{
    QTest::addColumn<float>("tension");
    QTest::addColumn<bool>("versLeBas");
    QTest::addColumn<float>("resultat");
    // Rounds to a multiple of 0.5 below or above: 3.92 gives 3.5 going down and 4.0 going up.
    QTest::newRow("3.92 down") << 3.92f << true << 3.5f;
    QTest::newRow("3.92 up") << 3.92f << false << 4.0f;
    QTest::newRow("3.2 down") << 3.2f << true << 3.0f;
    QTest::newRow("3.2 up") << 3.2f << false << 3.5f;
    // An exact multiple is kept in either direction.
    QTest::newRow("4 stays down") << 4.0f << true << 4.0f;
    QTest::newRow("4 stays up") << 4.0f << false << 4.0f;
    QTest::newRow("4.5 stays") << 4.5f << false << 4.5f;
    QTest::newRow("0 stays") << 0.0f << true << 0.0f;
    QTest::newRow("0.04 down") << 0.04f << true << 0.0f;
    QTest::newRow("0.04 up") << 0.04f << false << 0.5f;
    QTest::newRow("9.96 up") << 9.96f << false << 10.0f;
    // Negatives follow the direction, not zero: -0.3 goes down to -0.5 and up to 0.
    QTest::newRow("-0.3 down") << -0.3f << true << -0.5f;
    QTest::newRow("-0.3 up") << -0.3f << false << 0.0f;
    QTest::newRow("-0.7 down") << -0.7f << true << -1.0f;
    QTest::newRow("-0.7 up") << -0.7f << false << -0.5f;
}

void TestRegles::arrondirDemiVolt()
{
    QFETCH(float, tension);
    QFETCH(bool, versLeBas);
    QFETCH(float, resultat);
    QCOMPARE(ArrondirDemiVolt(tension, versLeBas ? SensArrondi::Bas : SensArrondi::Haut), resultat);
}

QTEST_GUILESS_MAIN(TestRegles)
#include "test_regles.moc"
