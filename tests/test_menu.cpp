/*
 * Drives the main window, started once by Main(), against a pseudo-terminal that plays the box as
 * MIVOR_COM1. Every test shares that window, its port and EtatCommun, so each test first reads off
 * the bytes earlier tests left before it reads its own. The last test closes the window. Bytes
 * written to the terminal become readings in EtatCommun.ValeurEntree and in the input boxes. The
 * sliders, bit boxes and graph windows set EtatCommun.ValeurSortie and send one byte, which the
 * test reads back. A byte of 255 shows as 5 V on the input side and 10 V on the output side.
 */
#include "acquisition/fenetre_acquis.h"
#include "core/dialogues/fenetre_msg.h"
#include "core/dialogues/fenetre_valeur.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/kestal/reception.h"
#include "core/mesure/conversions.h"
#include "generator/fenetre_cna.h"
#include "main_window/controles.h"
#include "main_window/fenetre_menu.h"
#include "support/cases_ecran.h"
#include "support/modal.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A window listening to the readings as the measurement windows do: every
// reading it is told of, as ValeurEntree holds it meanwhile.
class FenetreQuiCompte : public QWidget {
public:
    // OnComm is also emitted for events other than a reception, so only those with the reception
    // code are counted.
    FenetreQuiCompte()
    {
        connect(&Receptions(), &Reception::OnComm, this, [this] {
            if (Liaison().CodeEvenement() == PortSerie::EvenementReception)
                lectures.append(EtatCommun.ValeurEntree);
        });
    }
    // Readings in the order they were received, with duplicates kept.
    QList<int> lectures;
};

// Joins the boxes from index 7 down to 0, so the string reads most significant bit first: a value
// of 100 gives "01100100".
QString Bits(const std::array<QLineEdit *, 8> &boites)
{
    QString texte;
    for (int i = 7; i >= 0; --i)
        texte += boites[static_cast<std::size_t>(i)]->text();
    return texte;
}

} // namespace

// The main window against a pseudo-terminal standing for the box.
class TestMenu : public QObject {
    Q_OBJECT
private slots:
    // MIVOR_COM1 has to be set before Main(), because Main() opens the port. The C locale makes
    // voltages print with a dot, as the expected strings assume.
    void initTestCase();
    void demarrage_deuxOctetsNuls();
    void reception_data();
    void reception();
    void reception_plusieursOctetsEnAttente();
    void reception_rafale_chaqueLectureRecueUnSeulAffichage();
    void entree_commeUneCaseOrdinaire_data();
    void entree_commeUneCaseOrdinaire();
    void curseurTension_data();
    void curseurTension();
    void curseurTensionRelacheSansBouger_data();
    void curseurTensionRelacheSansBouger();
    void curseurDecimal_relacheOuPerteDeFocus();
    void bits_data();
    void bits();
    void bitDeLaValeurPasDeSaCase_data();
    void bitDeLaValeurPasDeSaCase();
    void sortieRedessineeALaFermeture_data();
    void sortieRedessineeALaFermeture();
    void rechoisirPortOuvert_neRienEnvoyer();
    void caseDeFermeture_quitteCommeQuitter();

private:
    void AmenerA(int valeur);

    PseudoTerminal m_boitier;
};

void TestMenu::initTestCase()
{
    QVERIFY(m_boitier.EstPret());
    qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
    QLocale::setDefault(QLocale::c());
    Main();
    QVERIFY(Menu().isVisible());
}

void TestMenu::demarrage_deuxOctetsNuls()
{
    // The two zero bytes come first of all, so no other test has read the line before this one.
    QCOMPARE(m_boitier.Lire(2), QByteArray(2, '\0'));
    QVERIFY(Menu().MSComm1.EstOuvert());
    QCOMPARE(Menu().TexteTension->text(), QStringLiteral("0"));
    QCOMPARE(Menu().TextDecim->text(), QStringLiteral("0"));
    QCOMPARE(Bits(Menu().TextBit), QStringLiteral("00000000"));
    QCOMPARE(Menu().SliderDecim->value(), 0);
    QCOMPARE(Menu().SliderTension->value(), 0);
    QVERIFY(Menu().COM1->isChecked());
    QVERIFY(!Menu().COM2->isChecked() && !Menu().COM3->isChecked() && !Menu().COM4->isChecked());
    QCOMPARE(Menu().TextDecimAn->text(), QString());
    QCOMPARE(Menu().TextTensionAn->text(), QString());
    // Nothing more: the next byte the box gets is the next one sent.
    QTest::mouseClick(Menu().FrameTextBit[0], Qt::LeftButton);
    // Bit 0 of 0 toggled gives 1. LireJusqua returns just that byte, which shows that nothing else
    // was sent between startup and the click.
    QCOMPARE(m_boitier.LireJusqua('\x01'), QByteArray(1, '\x01'));
}

// Input voltage is octet × 5 / 255: 100 gives 1.960784, 128 gives 2.509804 and 255 gives 5.
void TestMenu::reception_data()
{
    QTest::addColumn<int>("octet");
    QTest::addColumn<QString>("tension");
    QTest::addColumn<QString>("bits");
    QTest::newRow("0") << 0 << "0" << "00000000";
    QTest::newRow("100") << 100 << "1.960784" << "01100100";
    QTest::newRow("128") << 128 << "2.509804" << "10000000";
    QTest::newRow("200") << 200 << "3.921569" << "11001000";
    QTest::newRow("255") << 255 << "5" << "11111111";
}

void TestMenu::reception()
{
    QFETCH(int, octet);
    QFETCH(QString, tension);
    QFETCH(QString, bits);
    // With -1 in place, the QTRY below waits for this row's reading, even in the row whose byte is
    // 0.
    EtatCommun.ValeurEntree = -1;
    QVERIFY(m_boitier.Ecrire(QByteArray(1, static_cast<char>(octet))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, octet);
    // The displays may be updated after the value is stored, so this check retries as well.
    QTRY_COMPARE(Menu().TextDecimAn->text(), QString::number(octet));
    QCOMPARE(Menu().TextTensionAn->text(), tension);
    QCOMPARE(Bits(Menu().TextBitAN), bits);
}

void TestMenu::reception_plusieursOctetsEnAttente()
{
    QList<int> vus;
    // The lambda captures vus by reference while the connection lives on this test object. The
    // disconnect below has to happen before vus goes out of scope.
    const auto lien = connect(&Menu().MSComm1, &PortSerie::OnComm, this,
                              [&vus] { vus.append(EtatCommun.ValeurEntree); });
    const QByteArray envoyes("\x05\xff\x00\x80\x07", 5);
    QVERIFY(m_boitier.Ecrire(envoyes));
    // The five bytes go in a single write, yet each one is reported separately and in order, 0x00
    // and 0xff included.
    QTRY_COMPARE(vus.size(), envoyes.size());
    disconnect(lien);
    QList<int> attendus;
    for (const char octet : envoyes)
        attendus.append(static_cast<quint8>(octet));
    QCOMPARE(vus, attendus);
    QTRY_COMPARE(Menu().TextDecimAn->text(), QStringLiteral("7"));
    // The last byte, 7, is what stays shown: 00000111.
    QCOMPARE(Bits(Menu().TextBitAN), QStringLiteral("00000111"));
}

// Every reading of a burst is stored and told to every window, while the
// input side, which shows the latest at the screen's pace, is drawn once or
// twice (the burst may come in two reads) and ends on the last.
void TestMenu::reception_rafale_chaqueLectureRecueUnSeulAffichage()
{
    QByteArray salve(200, Qt::Uninitialized);
    QList<int> attendus;
    for (int i = 0; i < salve.size(); ++i) {
        // 7 is odd, so i × 7 + 3 taken mod 256 is distinct for every i below 256: the 200 readings
        // all differ, and any loss, repeat or swap shows. i = 0 gives 3 and i = 1 gives 10.
        salve[i] = static_cast<char>((i * 7 + 3) & 0xFF);
        attendus.append(static_cast<quint8>(salve[i]));
    }
    FenetreQuiCompte fenetre;
    int affichages = 0;
    // The counting connection has fenetre as its context, so it goes away when fenetre is
    // destroyed at the end of the test.
    connect(Menu().TextDecimAn, &QLineEdit::textChanged, &fenetre, [&affichages] { ++affichages; });

    QVERIFY(m_boitier.Ecrire(salve));
    QTRY_COMPARE(fenetre.lectures.size(), salve.size());
    QCOMPARE(fenetre.lectures, attendus);
    QTRY_COMPARE(Menu().TextDecimAn->text(), QString::number(attendus.last()));
    QCOMPARE(Bits(Menu().TextBitAN), QString::number(attendus.last(), 2).rightJustified(8, u'0'));
    // A burst may arrive in one read or in two, so the box is drawn once or twice, never once per
    // reading.
    QVERIFY2(affichages >= 1 && affichages <= 2, qPrintable(QString::number(affichages)));
}

// The input side is drawn again up to once a frame: on screen, whatever it
// showed before, each box looks as a plain box with its text would, frame,
// background and corners, with or without the focus.
void TestMenu::entree_commeUneCaseOrdinaire_data()
{
    QTest::addColumn<QByteArray>("lectures");
    QTest::addColumn<bool>("focus");
    QTest::newRow("one reading") << QByteArray("\x64", 1) << false;
    QTest::newRow("full scale after zero") << QByteArray("\x00\xff", 2) << false;
    QTest::newRow("zero after full scale") << QByteArray("\xff\x00", 2) << false;
    QTest::newRow("a long voltage, box focused") << QByteArray("\x00\x80", 2) << true;
}

void TestMenu::entree_commeUneCaseOrdinaire()
{
    QFETCH(QByteArray, lectures);
    QFETCH(bool, focus);
    // The window has to be active, or setFocus below would not give a box the focus.
    QApplication::setActiveWindow(&Menu());
    QVERIFY(QTest::qWaitForWindowActive(&Menu()));
    for (const char lecture : lectures) {
        QVERIFY(m_boitier.Ecrire(QByteArray(1, lecture)));
        QTRY_COMPARE(Menu().TextDecimAn->text(), QString::number(static_cast<quint8>(lecture)));
        // Drawn on screen, not only written.
        AEcran(Menu(), *Menu().TextDecimAn);
    }
    // Each input box, as drawn, is compared with what CommeUneCaseOrdinaire gives for the same
    // box.
    for (QLineEdit *boite : Menu().BoitesEntree()) {
        if (focus) {
            boite->setFocus();
            QTRY_VERIFY(boite->hasFocus());
        }
        const QImage vue = AEcran(Menu(), *boite);
        QVERIFY(!vue.isNull());
        QCOMPARE(vue, CommeUneCaseOrdinaire(Menu(), *boite));
        // Dropping the focus keeps the next box and the next row unfocused unless the row asks for
        // focus.
        boite->clearFocus();
    }
}

// Slider positions run from 0 to 1000 for 0 to 10 V. The value is position × 255 / 1000, taken
// down to a whole number: 500 gives 127.5, so 127, which shows as 4.98 V and moves the handle to
// 498. 3 gives 0.765, so 0. 502 gives 128.01, so 128.
void TestMenu::curseurTension_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("valeur");
    QTest::addColumn<QString>("tension");
    QTest::addColumn<int>("positionFinale");
    QTest::newRow("5 V snaps down") << 500 << 127 << "4.98" << 498;
    QTest::newRow("full scale") << 1000 << 255 << "10" << 1000;
    QTest::newRow("below one step") << 3 << 0 << "0" << 0;
    QTest::newRow("one step") << 4 << 1 << "0.04" << 4;
    QTest::newRow("5.02 V") << 502 << 128 << "5.02" << 502;
}

void TestMenu::curseurTension()
{
    QFETCH(int, position);
    QFETCH(int, valeur);
    QFETCH(QString, tension);
    QFETCH(int, positionFinale);
    // Reads off bytes still pending from earlier rows, so Lire(1) below gets this row's byte.
    m_boitier.LireDisponible(20);
    Menu().SliderTension->setValue(position);
    // The release handler is called directly, with no mouse event.
    Menu().SliderTension_MouseUp();
    QCOMPARE(m_boitier.Lire(1), QByteArray(1, static_cast<char>(valeur)));
    QCOMPARE(EtatCommun.ValeurSortie, valeur);
    QCOMPARE(Menu().TexteTension->text(), tension);
    QCOMPARE(Menu().TextDecim->text(), QString::number(valeur));
    QCOMPARE(Menu().SliderTension->value(), positionFinale);
    QCOMPARE(Menu().SliderDecim->value(), valeur);
    // TextBit[i] holds bit i of the value sent.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(Menu().TextBit[static_cast<std::size_t>(i)]->text(), QString::number((valeur >> i) & 1));
}

void TestMenu::curseurTensionRelacheSansBouger_data()
{
    QTest::addColumn<int>("valeur");
    // All 256 values, so every rounding of the shown voltage is covered.
    for (int valeur = 0; valeur <= 255; ++valeur)
        QTest::newRow(qPrintable(QString::number(valeur))) << valeur;
}

// A release where the program left the handle keeps the value and sends it
// again, however the shown voltage was rounded.
void TestMenu::curseurTensionRelacheSansBouger()
{
    QFETCH(int, valeur);
    m_boitier.LireDisponible(5);
    AmenerA(valeur);
    // The position Conversion gave; the release must leave it exactly there.
    const int position = Menu().SliderTension->value();
    Menu().SliderTension_MouseUp();
    QCOMPARE(m_boitier.Lire(1), QByteArray(1, static_cast<char>(valeur)));
    QCOMPARE(EtatCommun.ValeurSortie, valeur);
    QCOMPARE(Menu().SliderTension->value(), position);
    QCOMPARE(Menu().TextDecim->text(), QString::number(valeur));
}

void TestMenu::curseurDecimal_relacheOuPerteDeFocus()
{
    m_boitier.LireDisponible(20);
    // The decimal slider works in values: 128 gives 128 × 10 / 255 = 5.02 V and a voltage-slider
    // position of 502.
    Menu().SliderDecim->setValue(128);
    Menu().SliderDecim_MouseUp();
    QCOMPARE(m_boitier.Lire(1), QByteArray(1, '\x80'));
    QCOMPARE(Menu().TexteTension->text(), QStringLiteral("5.02"));
    QCOMPARE(Menu().SliderTension->value(), 502);
    QCOMPARE(Bits(Menu().TextBit), QStringLiteral("10000000"));

    // Releasing without moving, then tabbing away, send the same byte again.
    Menu().SliderDecim_MouseUp();
    Menu().SliderDecim_LostFocus();
    // The second release and the loss of focus each send 0x80 again: two bytes.
    QCOMPARE(m_boitier.Lire(2), QByteArray(2, '\x80'));
}

void TestMenu::AmenerA(int valeur)
{
    // Conversion sends the value set here. Reading that byte off leaves the caller's next Lire for
    // the caller's own byte.
    EtatCommun.ValeurSortie = valeur;
    Menu().Conversion();
    QCOMPARE(m_boitier.Lire(1), QByteArray(1, static_cast<char>(valeur)));
}

// The value after the click is depart XOR (1 << bit): 127 ^ 128 = 255, which shows 10 V, and 255 ^
// 1 = 254, which shows 9.96 V.
void TestMenu::bits_data()
{
    QTest::addColumn<int>("depart");
    QTest::addColumn<int>("bit");
    QTest::addColumn<int>("valeur");
    QTest::addColumn<QString>("tension");
    QTest::newRow("set bit 7 of 127") << 127 << 7 << 255 << "10";
    QTest::newRow("clear bit 0 of 255") << 255 << 0 << 254 << "9.96";
    QTest::newRow("set bit 0 of 0") << 0 << 0 << 1 << "0.04";
    QTest::newRow("clear bit 7 of 128") << 128 << 7 << 0 << "0";
}

void TestMenu::bits()
{
    QFETCH(int, depart);
    QFETCH(int, bit);
    QFETCH(int, valeur);
    QFETCH(QString, tension);
    m_boitier.LireDisponible(20);
    AmenerA(depart);
    // The click lands on the frame around the bit box.
    QTest::mouseClick(Menu().FrameTextBit[static_cast<std::size_t>(bit)], Qt::LeftButton);
    QCOMPARE(m_boitier.Lire(1), QByteArray(1, static_cast<char>(valeur)));
    QCOMPARE(EtatCommun.ValeurSortie, valeur);
    QCOMPARE(Menu().TexteTension->text(), tension);
    QCOMPARE(Menu().SliderDecim->value(), valeur);
}

// The click toggles the bit of the value held, not of the one shown: 153 ^ 128 = 25, which is 25 ×
// 10 / 255 = 0.98 V.
void TestMenu::bitDeLaValeurPasDeSaCase_data()
{
    QTest::addColumn<int>("affichee");
    QTest::addColumn<int>("valeur");
    QTest::addColumn<int>("bit");
    QTest::addColumn<int>("attendue");
    QTest::addColumn<QString>("tension");
    QTest::newRow("shows 0, holds 153, bit 7") << 0 << 153 << 7 << 25 << "0.98";
    QTest::newRow("shows 128, holds 0, bit 7") << 128 << 0 << 7 << 128 << "5.02";
    QTest::newRow("shows 255, holds 0, bit 0") << 255 << 0 << 0 << 1 << "0.04";
}

// The value changed behind the displays' back (as the generator does): the
// click toggles the bit of the value, so what is shown is what is sent.
void TestMenu::bitDeLaValeurPasDeSaCase()
{
    QFETCH(int, affichee);
    QFETCH(int, valeur);
    QFETCH(int, bit);
    QFETCH(int, attendue);
    QFETCH(QString, tension);
    m_boitier.LireDisponible(20);
    AmenerA(affichee);
    // Changes the value without refreshing any display, so the displays still show affichee.
    EtatCommun.ValeurSortie = valeur;
    QTest::mouseClick(Menu().FrameTextBit[static_cast<std::size_t>(bit)], Qt::LeftButton);
    QCOMPARE(m_boitier.Lire(1), QByteArray(1, static_cast<char>(attendue)));
    QCOMPARE(EtatCommun.ValeurSortie, attendue);
    QCOMPARE(Menu().TextDecim->text(), QString::number(attendue));
    QCOMPARE(Menu().TexteTension->text(), tension);
    QCOMPARE(Bits(Menu().TextBit), QString::number(attendue, 2).rightJustified(8, u'0'));
}

// apresBit7 is laissee XOR 128, the byte a click on bit 7 then sends: 153 gives 25, 200 gives 72
// and 64 gives 192.
void TestMenu::sortieRedessineeALaFermeture_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<int>("depart");
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<int>("clics");
    QTest::addColumn<int>("laissee");
    QTest::addColumn<QString>("tensionLaissee");
    QTest::addColumn<int>("apresBit7");
    // Twelve half-volt steps from 0 V reach 6 V, value 153.
    QTest::newRow("generator left at 153") << "Cna" << 0 << "Plus" << 12 << 153 << "6" << 25;
    // Eleven half-volt steps down from 5.02 V reach 0 V.
    QTest::newRow("generator left at 0") << "Cna" << 128 << "Moins" << 11 << 0 << "0" << 128;
    // No clicks, so the generator leaves 200, which shows as 7.84 V.
    QTest::newRow("generator left as it was") << "Cna" << 200 << QString() << 0 << 200 << "7.84" << 72;
    // The acquisition window sends nothing and leaves 64, which shows as 2.51 V.
    QTest::newRow("acquisition") << "Acquis" << 64 << QString() << 0 << 64 << "2.51" << 192;
}

// Closing a graph window brings the output side up to the value it left,
// without a byte: the box already holds it.
void TestMenu::sortieRedessineeALaFermeture()
{
    QFETCH(QString, fenetre);
    QFETCH(int, depart);
    QFETCH(QString, bouton);
    QFETCH(int, clics);
    QFETCH(int, laissee);
    QFETCH(QString, tensionLaissee);
    QFETCH(int, apresBit7);
    m_boitier.LireDisponible(20);
    AmenerA(depart);
    const bool generateur = fenetre == u"Cna";
    // The callback works the graph window that opens and closes it with Quitter. The checks right
    // after the trigger expect that window already unloaded.
    QuandModal([&](QWidget *) {
        if (!generateur) {
            Acquis().Quitter->trigger();
            return;
        }
        for (int i = 0; i < clics; ++i)
            Cna().findChild<QPushButton *>(bouton)->click();
        Cna().Quitter->trigger();
    });
    if (generateur)
        Menu().Cvna->trigger();
    else
        Menu().Can->trigger();
    QVERIFY(!CnaChargee() && !AcquisChargee());

    // The generator sends the value once on opening and once per step.
    const int envoyes = generateur ? 1 + clics : 0;
    const QByteArray recus = m_boitier.Lire(envoyes);
    QCOMPARE(recus.size(), envoyes);
    // Only the generator sends, and its last byte is the value it left.
    if (envoyes > 0)
        QCOMPARE(static_cast<quint8>(recus.back()), laissee);
    QCOMPARE(EtatCommun.ValeurSortie, laissee);
    QCOMPARE(Menu().TextDecim->text(), QString::number(laissee));
    QCOMPARE(Menu().TexteTension->text(), tensionLaissee);
    QCOMPARE(Bits(Menu().TextBit), QString::number(laissee, 2).rightJustified(8, u'0'));
    QCOMPARE(Menu().SliderDecim->value(), laissee);
    // The handle sits at qRound(100 × voltage): 153 is 6 V, so position 600.
    QCOMPARE(Menu().SliderTension->value(), qRound(100 * TensionDeValeur(laissee)));

    // The next byte the box gets is the next one sent.
    QTest::mouseClick(Menu().FrameTextBit[7], Qt::LeftButton);
    const char suivant = static_cast<char>(apresBit7);
    QCOMPARE(m_boitier.LireJusqua(suivant), QByteArray(1, suivant));
    QCOMPARE(Menu().TextDecim->text(), QString::number(apresBit7));
}

void TestMenu::rechoisirPortOuvert_neRienEnvoyer()
{
    m_boitier.LireDisponible(20);
    AmenerA(100);
    // COM1 is already open. Choosing it again keeps the port open and sends nothing.
    Menu().COM1->trigger();
    QVERIFY(Menu().MSComm1.EstOuvert());
    QVERIFY(Menu().COM1->isChecked());
    // The next byte the box gets is the next one sent, not the value again.
    QTest::mouseClick(Menu().FrameTextBit[0], Qt::LeftButton);
    // Bit 0 of 100 toggled gives 101, 0x65. Getting only that byte shows that 100 was not sent
    // again.
    QCOMPARE(m_boitier.LireJusqua('\x65'), QByteArray(1, '\x65'));
    // Receiving still works on the port chosen again: 0x2a is 42.
    QVERIFY(m_boitier.Ecrire(QByteArray(1, '\x2a')));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 42);
}

void TestMenu::caseDeFermeture_quitteCommeQuitter()
{
    // Loads the value window as well, so closing the main window must unload it too.
    Valeur();
    QVERIFY(ValeurChargee());
    QPointer<FenetreMenu> menu = &Menu();
    QVERIFY(menu->MSComm1.EstOuvert());
    menu->close();
    // Unloaded windows go once the event loop is back; until then the port
    // can still be asked.
    QVERIFY(menu);
    // The port is closed as soon as close() returns, before the window is deleted.
    QVERIFY(!menu->MSComm1.EstOuvert());
    QVERIFY(!MenuCharge() && !ValeurChargee() && !AcquisChargee() && !CnaChargee() && !MsgCharge());
    // The deletion happens once the event loop runs, which the QPointer then shows as null.
    QTRY_VERIFY(!menu);
}

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
