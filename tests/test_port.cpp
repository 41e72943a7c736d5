/*
 * Drives the main window's COM1 to COM4 menu items against pseudo-terminals used as the serial
 * box, each port being found through an environment variable MIVOR_COMn that names its device. The
 * cases share one program started in initTestCase, so the selected port, the open line and the
 * variables carry over from one case to the next, and several cases restore what they change.
 * Error reports are caught with TemoinMessages and compared word for word, including the double
 * blank after the port name. SeulCoche and EtatCommun give the chosen port, and bytes the program
 * sends are read back on the box's side.
 */
#include "core/dialogues/fenetre_msg.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "main_window/controles.h"
#include "main_window/fenetre_menu.h"
#include "support/modal.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPort>
#include <QTest>
#include <QTimer>

namespace {

// True when, of the four port items, only the one for numero is checked; a numero outside 1 to 4
// gives true only when none is checked.
bool SeulCoche(int numero)
{
    const QAction *items[] = {Menu().COM1, Menu().COM2, Menu().COM3, Menu().COM4};
    for (int i = 0; i < 4; ++i) {
        // Item i is port i + 1, so for numero 2 only items[1] may be checked.
        if (items[i]->isChecked() != (i + 1 == numero))
            return false;
    }
    return true;
}

} // namespace

// Choosing ports that are missing, busy or already open.
class TestPort : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void portInexistant_repliSurCom1();
    void portOccupe_selectionGardee();
    void deuxErreurs_deuxMessages();
    void com1Inexistant_unSeulMessage();
    void pasUnPortSerie_data();
    void pasUnPortSerie();
    void textesErreur_entiers_data();
    void textesErreur_entiers();
    void envoiPortFerme_octetPerdu();
    void entreeDansMsg_agitCommeOK();
    void peripheriqueRetrouve_data();
    void peripheriqueRetrouve();
    void reouverture_sortieRetablieSurLeMemeBoitier_data();
    void reouverture_sortieRetablieSurLeMemeBoitier();

private:
    PseudoTerminal m_boitier;
    PseudoTerminal m_autreBoitier;
};

void TestPort::initTestCase()
{
    // The pseudo-terminal must be open before its slave path can be handed to the program as COM1.
    QVERIFY(m_boitier.EstPret());
    // Set before Main() so that the port the program opens at start is this pseudo-terminal.
    qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
    Main();
    // Starting is expected to send two zero bytes to the box on COM1; reading them here also
    // leaves nothing pending for the next case.
    QCOMPARE(m_boitier.Lire(2), QByteArray(2, '\0'));
}

void TestPort::portInexistant_repliSurCom1()
{
    // The witness collects the title and text of each message window shown while it lives.
    TemoinMessages temoin;
    // No MIVOR_COM3 is set at this point, so Com3 counts as missing.
    Menu().COM3->trigger();
    QCOMPARE(temoin.Titres(), QStringList{QStringLiteral("Message d'erreur")});
    QCOMPARE(temoin.Textes(), QStringList{QStringLiteral("Com3  n'existe pas sur cet ordinateur.")});
    // A missing port does not stay selected: the choice falls back to COM1, both in the menu and
    // in EtatCommun.
    QVERIFY(SeulCoche(1));
    QCOMPARE(EtatCommun.NumeroPort, 1);
    QCOMPARE(EtatCommun.NomPort, QStringLiteral("Com1"));
    // The fallback re-opened COM1, and the failed opening closed it again.
    QVERIFY(!Menu().MSComm1.EstOuvert());
    // Sending nothing meanwhile: once COM1 is back, the next byte the box
    // gets is the next one sent. Then closed again, as the fallback left it.
    Menu().COM1->trigger();
    QVERIFY(Menu().MSComm1.EstOuvert());
    EtatCommun.ValeurSortie = 77;
    Menu().Conversion();
    // 0x4D is the 77 just set; getting it as the only byte read shows that nothing else was queued
    // ahead of it.
    QCOMPARE(m_boitier.LireJusqua('\x4d'), QByteArray(1, '\x4d'));
    Menu().MSComm1.Fermer();
}

void TestPort::portOccupe_selectionGardee()
{
    // A second owner of the line holds its lock, as another program would.
    QSerialPort detenteur(m_boitier.CheminEsclave());
    // The open must succeed, or the case would test a missing port instead of a busy one.
    QVERIFY(detenteur.open(QIODevice::ReadWrite));

    // COM2 names the same line as COM1, now held by detenteur.
    qputenv("MIVOR_COM2", m_boitier.CheminEsclave().toLocal8Bit());
    TemoinMessages temoin;
    Menu().COM2->trigger();
    QCOMPARE(temoin.Textes(), QStringList{QStringLiteral("Com2  est déjà affecté à une autre tâche.")});
    QCOMPARE(temoin.Titres(), QStringList{QStringLiteral("Message d'erreur")});
    // Unlike a missing port, a busy one stays selected, while the port itself stays closed.
    QVERIFY(SeulCoche(2));
    QCOMPARE(EtatCommun.NumeroPort, 2);
    QVERIFY(!Menu().MSComm1.EstOuvert());
    // Releasing the lock lets COM1, on the same line, open again below.
    detenteur.close();

    Menu().COM1->trigger();
    QVERIFY(Menu().MSComm1.EstOuvert());
    // Reopening COM1 adds no message: the busy report is still the only one.
    QCOMPARE(temoin.Textes().size(), 1);
}

void TestPort::deuxErreurs_deuxMessages()
{
    TemoinMessages temoin;
    // Each missing port reports once and falls back to COM1, and that fallback succeeds silently,
    // so two choices give exactly two texts.
    Menu().COM4->trigger();
    Menu().COM3->trigger();
    QCOMPARE(temoin.Textes(), (QStringList{QStringLiteral("Com4  n'existe pas sur cet ordinateur."),
                                           QStringLiteral("Com3  n'existe pas sur cet ordinateur.")}));
    QVERIFY(SeulCoche(1));
}

void TestPort::com1Inexistant_unSeulMessage()
{
    // Saved so it can be restored at the end, since later cases need COM1 on the box.
    const QByteArray ancien = qgetenv("MIVOR_COM1");
    qputenv("MIVOR_COM1", "/nonexistent/mivor-com1");
    TemoinMessages temoin;
    // With COM1 itself missing there is nowhere to fall back to: one report, COM1 ticked, the port
    // closed.
    Menu().COM1->trigger();
    QCOMPARE(temoin.Textes(), QStringList{QStringLiteral("Com1  n'existe pas sur cet ordinateur.")});
    QVERIFY(SeulCoche(1));
    QVERIFY(!Menu().MSComm1.EstOuvert());

    // From another missing port: its report, then one for COM1, then stop.
    Menu().COM3->trigger();
    // Index 0 is the COM1 report from above, so the two new reports sit at indexes 1 and 2.
    QCOMPARE(temoin.Textes().size(), 3);
    QCOMPARE(temoin.Textes().at(1), QStringLiteral("Com3  n'existe pas sur cet ordinateur."));
    QCOMPARE(temoin.Textes().at(2), QStringLiteral("Com1  n'existe pas sur cet ordinateur."));
    QVERIFY(SeulCoche(1));
    QVERIFY(!Menu().MSComm1.EstOuvert());
    qputenv("MIVOR_COM1", ancien);
}

void TestPort::pasUnPortSerie_data()
{
    QTest::addColumn<QString>("chemin");
    // Three paths that exist but are not serial lines: this source file, found by QFINDTESTDATA,
    // the null device and a folder.
    QTest::newRow("regular file") << QFINDTESTDATA("test_port.cpp");
    QTest::newRow("/dev/null") << QStringLiteral("/dev/null");
    QTest::newRow("folder") << QDir::tempPath();
}

void TestPort::pasUnPortSerie()
{
    QFETCH(QString, chemin);
    // encodeName gives the path in the local 8-bit form that the variable holds.
    qputenv("MIVOR_COM3", QFile::encodeName(chemin));
    TemoinMessages temoin;
    Menu().COM3->trigger();
    QCOMPARE(temoin.Titres(), QStringList{QStringLiteral("Message d'erreur")});
    // A path that exists but cannot be opened as a port gets its own text, distinct from a missing
    // port's.
    QCOMPARE(temoin.Textes(), QStringList{QStringLiteral("Com3  ne peut pas être ouvert.")});
    // It stays selected, without the fallback to COM1 seen for missing ports.
    QVERIFY(SeulCoche(3));
    QCOMPARE(EtatCommun.NomPort, QStringLiteral("Com3"));
    QVERIFY(!Menu().MSComm1.EstOuvert());
    // Back to a missing path, so that later cases see Com3 as missing again.
    qputenv("MIVOR_COM3", "/nonexistent/mivor-com3");
    Menu().COM1->trigger();
    QVERIFY(Menu().MSComm1.EstOuvert());
}

void TestPort::textesErreur_entiers_data()
{
    QTest::addColumn<QString>("texte");
    // One row per report ending, named by that ending, each prefixed with "Com4" and two blanks,
    // as the port reports above are.
    for (const char *fin : {"n'existe pas sur cet ordinateur.", "est déjà affecté à une autre tâche.",
                            "n'est pas autorisé pour votre compte (groupe dialout).", "ne peut pas être ouvert."})
        QTest::newRow(fin) << QStringLiteral("Com4  ") + QString::fromUtf8(fin);
}

// Every report of a port fits the message window's text box, wrapped at
// blanks, with no line cut and none hidden below.
void TestPort::textesErreur_entiers()
{
    QFETCH(QString, texte);
    bool entier = false;
    // QuandModal runs the callback once the window is shown modally, so the measure is taken on
    // the label after layout.
    QuandModal([&](QWidget *modal) {
        auto *msg = qobject_cast<FenetreMsg *>(modal);
        const QLabel *boite = msg->Texte;
        // The rectangle the text needs when wrapped at word boundaries inside the label's usable
        // area; if it spills past that area, a line is cut or hidden.
        const QRect besoin = boite->fontMetrics().boundingRect(boite->contentsRect(), Qt::TextWordWrap, texte);
        entier = boite->contentsRect().contains(besoin);
        if (!entier)
            qWarning() << "needs" << besoin << "in" << boite->contentsRect();
        // Closing through OK lets exec() below return.
        msg->BPOK_Click();
    });
    Msg().setWindowTitle(QStringLiteral("Message d'erreur"));
    Msg().DefinirTexte(texte);
    Msg().exec();
    QVERIFY(entier);
}

void TestPort::envoiPortFerme_octetPerdu()
{
    // The port is closed first, so the value set below cannot be sent.
    Menu().MSComm1.Fermer();
    EtatCommun.ValeurSortie = 200;
    Menu().Conversion();
    // The window still shows 200 even though the byte was lost.
    QCOMPARE(Menu().TextDecim->text(), QStringLiteral("200"));
    Menu().COM1->trigger();
    QVERIFY(Menu().MSComm1.EstOuvert());
    // The lost byte is not sent on reopening: the next byte the box gets is
    // the next one sent.
    QTest::mouseClick(Menu().FrameTextBit[0], Qt::LeftButton);
    // 0xC9 is 201, the 200 with bit 0 set by the click; it comes first, so the lost 200 was never
    // queued.
    QCOMPARE(m_boitier.LireJusqua('\xc9'), QByteArray(1, '\xc9'));
}

void TestPort::entreeDansMsg_agitCommeOK()
{
    bool ferme = false;
    QuandModal([&ferme](QWidget *modal) {
        // Return goes to the About box, a message window, and must close it as OK would; MsgCharge
        // being false afterwards shows that it was unloaded.
        QTest::keyClick(modal, Qt::Key_Return);
        ferme = !MsgCharge();
    });
    Menu().Apropos_Click();
    QVERIFY(ferme);
}

void TestPort::peripheriqueRetrouve_data()
{
    QTest::addColumn<int>("portAvant");
    QTest::addColumn<QString>("cheminAvant");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<bool>("retrouve");

    const QString usb0 = QStringLiteral("/dev/ttyUSB0");
    const QString usb1 = QStringLiteral("/dev/ttyUSB1");
    // Only the same port number with the same device path counts as found again; a changed path, a
    // changed number, or no port opened before (0 with an empty path) does not.
    QTest::newRow("same port, same device") << 1 << usb0 << 1 << usb0 << true;
    QTest::newRow("Com3 chosen again") << 3 << QStringLiteral("/dev/ttyS2") << 3 << QStringLiteral("/dev/ttyS2")
                                       << true;
    QTest::newRow("another port, another device") << 1 << usb0 << 2 << usb1 << false;
    QTest::newRow("port assigned elsewhere") << 2 << usb0 << 2 << usb1 << false;
    QTest::newRow("another port, same device") << 1 << usb0 << 2 << usb0 << false;
    QTest::newRow("nothing opened before") << 0 << QString() << 1 << usb0 << false;
}

void TestPort::peripheriqueRetrouve()
{
    QFETCH(int, portAvant);
    QFETCH(QString, cheminAvant);
    QFETCH(int, port);
    QFETCH(QString, chemin);
    QFETCH(bool, retrouve);
    // The braced initialisers build the before and after pairs of port number and device path.
    QCOMPARE(RetrouveLePeripherique({portAvant, cheminAvant}, {port, chemin}), retrouve);
}

void TestPort::reouverture_sortieRetablieSurLeMemeBoitier_data()
{
    QTest::addColumn<int>("portAvant");
    QTest::addColumn<bool>("boitierAvant");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("boitier");
    QTest::addColumn<QByteArray>("retabli");

    // boitier: true for the first box, false for the other one.
    QTest::newRow("Com1 chosen again") << 1 << true << 1 << true << QByteArray(1, '\x4d');
    QTest::newRow("switch from Com1 to Com2") << 1 << true << 2 << false << QByteArray();
    QTest::newRow("switch back from Com2 to Com1") << 2 << false << 1 << true << QByteArray();
    QTest::newRow("Com1 assigned elsewhere") << 1 << true << 1 << false << QByteArray();
}

// The box answering after an opening gets the window's value only when the
// port opened the device it had open; after a switch the next byte it gets
// is the next one sent.
void TestPort::reouverture_sortieRetablieSurLeMemeBoitier()
{
    QFETCH(int, portAvant);
    QFETCH(bool, boitierAvant);
    QFETCH(int, port);
    QFETCH(bool, boitier);
    QFETCH(QByteArray, retabli);
    QVERIFY(m_autreBoitier.EstPret());
    const QByteArray ancienCom1 = qgetenv("MIVOR_COM1");
    // choisir points port numero, which can only be 1 or 2 given the items array, at the first or
    // the other pseudo-terminal, triggers that menu item, and returns the line now on the port.
    const auto choisir = [&](int numero, bool premier) {
        PseudoTerminal &ligne = premier ? m_boitier : m_autreBoitier;
        qputenv(qPrintable(QStringLiteral("MIVOR_COM%1").arg(numero)), QFile::encodeName(ligne.CheminEsclave()));
        QAction *items[] = {Menu().COM1, Menu().COM2};
        items[numero - 1]->trigger();
        return &ligne;
    };

    PseudoTerminal *avant = choisir(portAvant, boitierAvant);
    QVERIFY(Menu().MSComm1.EstOuvert());
    EtatCommun.ValeurSortie = 77;
    Menu().Conversion();
    // endsWith, because bytes from earlier cases or rows may still sit ahead of the 77 on that
    // line.
    QVERIFY(avant->LireJusqua('\x4d').endsWith('\x4d'));

    PseudoTerminal *ligne = choisir(port, boitier);
    QVERIFY(Menu().MSComm1.EstOuvert());
    // Two input bytes; each QTRY_COMPARE runs events until the program has read the byte into
    // ValeurEntree.
    QVERIFY(ligne->Ecrire(QByteArray(1, char(31))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 31);
    QVERIFY(ligne->Ecrire(QByteArray(1, char(32))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 32);
    // The value at the first reading or nothing, nothing at the second: then
    // the byte sent next.
    QTest::mouseClick(Menu().FrameTextBit[7], Qt::LeftButton);
    // Bit 7 adds 128 to the 77, giving 205, which is sent as 0xCD.
    QCOMPARE(EtatCommun.ValeurSortie, 77 + 128);
    QCOMPARE(ligne->LireJusqua('\xcd'), retabli + QByteArray(1, '\xcd'));

    // Back to COM1 on the first box, with COM2 missing, as the other cases expect.
    qputenv("MIVOR_COM1", ancienCom1);
    qputenv("MIVOR_COM2", "/nonexistent/mivor-com2");
    Menu().COM1->trigger();
    QVERIFY(Menu().MSComm1.EstOuvert());
}

QTEST_MAIN(TestPort)
#include "test_port.moc"
