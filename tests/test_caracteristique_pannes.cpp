#include "characteristic/fenetre_caracteristique.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "main_window/fenetre_menu.h"
#include "support/banc_caracteristique.h"
#include "support/modal.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The figures a sweep gives, on loops whose faults are known.
class TestCaracteristiquePannes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void figuresDesPannes_data();
    void figuresDesPannes();
    void moyenneDeLecturesDifferentes();
    void lecturesEnRetard();
    void coupureDuBalayage_data();
    void coupureDuBalayage();

private:
    PseudoTerminal m_sansBoitier;
};

void TestCaracteristiquePannes::initTestCase()
{
    QVERIFY(m_sansBoitier.EstPret());
    qputenv("MIVOR_COM1", m_sansBoitier.CheminEsclave().toLocal8Bit());
    Main();
    EtatCommun.ValeurSortie = ValeurSortieTests;
}

void TestCaracteristiquePannes::init()
{
    DechargerCaracteristique();
}

// The whole sweep on the simulated box, one reading a code: every code once
// in increasing order at every resolution, then the output value back; the
// figures as worked out by hand from the loop's faults.
void TestCaracteristiquePannes::figuresDesPannes_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<bool>("barres");
    const QString zeroLsb = QStringLiteral("0.00 LSB");
    const QString zeros = QStringLiteral("0.00 / 0.00 LSB");
    const QString unCode = QStringLiteral("0.020 V (1 code)");
    QTest::newRow("ideale 8 bits") << "boucle" << 8 << QStringList{unCode, zeroLsb, "0.00 %", zeros, zeros, "0"}
                                   << false;
    QTest::newRow("ideale 3 bits") << "boucle" << 3
                                   << QStringList{"0.627 V (32 codes)", zeroLsb, "0.00 %", zeros, zeros, "0"}
                                   << false;
    // One transition: the offset only.
    QTest::newRow("ideale 1 bit") << "boucle" << 1
                                  << QStringList{"2.510 V (128 codes)", zeroLsb, "–", "–", "–", "0"} << false;
    QTest::newRow("decalage=3") << "boucle:decalage=3" << 8
                                << QStringList{unCode, "3.00 LSB", "0.00 %", zeros, zeros, "0"} << false;
    QTest::newRow("decalage=-3") << "boucle:decalage=-3" << 8
                                 << QStringList{unCode, "-3.00 LSB", "0.00 %", zeros, zeros, "0"} << false;
    // One 8-bit LSB low is 1/16 of a 4-bit LSB.
    QTest::newRow("decalage=-1 a 4 bits")
        << "boucle:decalage=-1" << 4
        << QStringList{"0.314 V (16 codes)", "-0.06 LSB", "0.00 %", zeros, zeros, "0"} << false;
    // 246 codes over 254 DAC codes: codes read twice, none skipped; 1.03:
    // 254 over 247, seven codes skipped, none read twice.
    QTest::newRow("gain=0.97") << "boucle:gain=0.97" << 8
                               << QStringList{unCode, zeroLsb, "-3.15 %", "0.00 / +1.00 LSB", "-0.87 / +0.48 LSB",
                                              "0"}
                               << true;
    QTest::newRow("gain=1.03") << "boucle:gain=1.03" << 8
                               << QStringList{unCode,
                                              zeroLsb,
                                              "2.83 %",
                                              "-1.00 / 0.00 LSB",
                                              "-0.85 / +0.44 LSB",
                                              "7 : 17, 51, 86, 120, 154…"}
                               << true;
    QTest::newRow("manquant=128") << "boucle:manquant=128" << 8
                                  << QStringList{unCode,  zeroLsb, "0.00 %", "-1.00 / +1.00 LSB", "0.00 / +1.00 LSB",
                                                 "1 : 128"}
                                  << true;
    QTest::newRow("manquant=32 a 4 bits")
        << "boucle:manquant=32" << 4
        << QStringList{"0.314 V (16 codes)", zeroLsb, "0.00 %", "-0.06 / +0.06 LSB", "0.00 / +0.06 LSB", "0"}
        << true;
}

namespace {

// Whether the DNL graph has a red pixel anywhere, its scale's full height.
bool BarresNldDessinees()
{
    using F = FenetreCaracteristique;
    const QImage &image = Fenetre().ImageGraphe->Image();
    const int haut = static_cast<int>(F::YEcart(F::Ecart::Nld, 1, 1)) - 1;
    const int bas = static_cast<int>(F::YEcart(F::Ecart::Nld, -1, 1)) + 1;
    for (int y = haut; y <= bas; ++y)
        for (int x = static_cast<int>(F::X(0)); x <= static_cast<int>(F::X(256)); ++x)
            if ((image.pixel(x, y) & RGB_MASK) == (qRgb(255, 0, 0) & RGB_MASK))
                return true;
    return false;
}

} // namespace

void TestCaracteristiquePannes::figuresDesPannes()
{
    QFETCH(QString, entree);
    QFETCH(int, nbBits);
    QFETCH(QStringList, figures);
    QFETCH(bool, barres);
    BoitierJournalise boitier(entree);
    FenetreCaracteristique &f = Fenetre();
    Choisir(nbBits, f.Lecture1);
    const int debut = static_cast<int>(boitier.Octets().size());
    Mesurer();
    QVERIFY2(f.BoutonImprimer->isEnabled(), qPrintable(f.TextPort->text()));
    QVERIFY(f.BoutonEnregistrer->isEnabled());
    QCOMPARE(static_cast<int>(f.Points().size()), 256);
    QCOMPARE(TextesFigures(), figures);
    QCOMPARE(BarresNldDessinees(), barres);
    QVERIFY(f.TextPort->text().endsWith(QStringLiteral("Mesure:  256 / 256")));
    QCOMPARE(boitier.OctetsDuBalayage(debut), Suite(0, 255) << ValeurSortieTests);
}

// Readings that differ from one to the next, c - 1, c + 1, c, c + 2, four a
// code: each code reads c + 1/2 on average, but 0 reads 3/4 (-1 clipped) and
// 255 reads 254.75. A quarter of the readings of k - 2 reach k and half of
// those of k - 1: T(k) = k - 1 from T(2) to T(255), where 254 and 255 read
// 256 and 257 clipped; T(1) is below the start, as half of 0's readings
// reach 1. Offset: T(2) = 1 where 1.5 is ideal, +1/2 LSB, as the readings'
// mean says; no gain error, no DNL, no INL.
void TestCaracteristiquePannes::moyenneDeLecturesDifferentes()
{
    const int ecarts[] = {-1, 1, 0, 2};
    BoucleScriptee boucle([&](int code, long rang) { return code + ecarts[rang % 4]; });
    FenetreCaracteristique &f = Fenetre();
    QVERIFY(f.Lectures4->isChecked());
    Mesurer();
    QCOMPARE(static_cast<int>(f.Points().size()), 256);
    QCOMPARE(f.Points()[0].lecture, 0.75);
    QCOMPARE(f.Points()[1].lecture, 1.5);
    QCOMPARE(f.Points()[100].sortie, 100.5);
    QCOMPARE(f.Points()[255].lecture, 254.75);
    QCOMPARE(TextesFigures(), (QStringList{"0.020 V (1 code)", "0.50 LSB", "0.00 %", "0.00 / 0.00 LSB", "0.00 / 0.00 LSB",
                                           "0"}));
}

// A bridge that holds each reading 12 ms: the readings of the settling time
// are left out, so an ideal loop still reads no error with one reading a
// code. (Not the 16 ms of the slowest bridge: a box run by the test's own
// machine may take a few milliseconds to see each code.)
void TestCaracteristiquePannes::lecturesEnRetard()
{
    BoucleScriptee boucle([](int code, long) { return code; }, std::chrono::milliseconds(12));
    FenetreCaracteristique &f = Fenetre();
    f.Lecture1->trigger();
    Mesurer();
    for (const PointCaracteristique &point : f.Points())
        QCOMPARE(point.lecture, double(point.code));
    QCOMPARE(f.TextDecalage->text(), QStringLiteral("0.00 LSB"));
    QCOMPARE(f.TextNld->text(), QStringLiteral("0.00 / 0.00 LSB"));
}

void TestCaracteristiquePannes::coupureDuBalayage_data()
{
    QTest::addColumn<bool>("debranche");
    QTest::newRow("lectures arretees") << false;
    QTest::newRow("boitier debranche") << true;
}

// Readings that stop half-way for longer than a box's restart, or a box that
// vanishes: the sweep ends at once and says so, as after Arrêter, with no
// figure and nothing to print or save. Readings that come again do not take
// it up, and a box still there gets the window's output value.
void TestCaracteristiquePannes::coupureDuBalayage()
{
    QFETCH(bool, debranche);
    BoucleScriptee boucle([](int code, long) { return code; });
    FenetreCaracteristique &f = Fenetre();
    f.Lectures16->trigger();
    f.BoutonMesure->click();
    QTRY_VERIFY_WITH_TIMEOUT(f.Points().size() >= 20, DelaiBalayageMs);
    TemoinMessages temoin;
    if (debranche)
        boucle.Debrancher();
    else
        boucle.Couper(std::chrono::milliseconds(800));
    QTRY_VERIFY_WITH_TIMEOUT(!f.MesureEnCours(), DelaiBalayageMs);
    const std::size_t mesures = f.Points().size();
    QVERIFY(mesures < 256);
    QCOMPARE(f.TextPort->text(),
             QStringLiteral("Mesure interrompue : le boîtier a cessé d'envoyer ses lectures. Recommencez la mesure."));
    for (const QString &texte : TextesFigures())
        QVERIFY(texte.isEmpty());
    QVERIFY(!f.BoutonImprimer->isEnabled());
    QVERIFY(!f.BoutonEnregistrer->isEnabled());
    QVERIFY(f.BoutonMesure->isEnabled());
    QVERIFY(!f.BoutonAnnulStop->isEnabled());
    if (debranche) {
        QTRY_COMPARE(temoin.Textes(), QStringList{QStringLiteral("Com1  n'est plus connecté.")});
        return;
    }
    QTRY_COMPARE(boucle.CodeCna(), ValeurSortieTests);
    // The loop reads its DAC: the readings are back.
    QTRY_COMPARE(EtatCommun.ValeurEntree, ValeurSortieTests);
    QCOMPARE(f.Points().size(), mesures);
    QVERIFY(!f.MesureEnCours());
    QVERIFY(temoin.Textes().isEmpty());
}

QTEST_MAIN(TestCaracteristiquePannes)
#include "test_caracteristique_pannes.moc"
