/*
 * Drives the transfer-characteristic window with Qt Test against a pseudo-terminal posing as COM1.
 * The checks cover the default settings, the menu placement, the fit on screen, the red staircase
 * and the DNL/INL bars drawn after a sweep, and the bytes the logged box receives when a sweep
 * ends in each way. The no-loop and silent-box messages, the clipboard copies, PDF printing and
 * the Return key are checked too. `init` unloads the window before every test, so each one starts
 * from 8 bits and 4 readings. Sweep tests note the byte count before clicking, so they compare
 * only the bytes of their own sweep.
 */
#include "characteristic/fenetre_caracteristique.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/impression.h"
#include "core/graphe/surface_graphe.h"
#include "main_window/fenetre_menu.h"
#include "support/banc_caracteristique.h"
#include "support/modal.h"
#include "support/pdf.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <functional>

namespace {

// Alpha is masked off, and every pixel compared against this is masked the same way, so only the
// RGB values decide a match.
const QRgb RougeMesure = qRgb(255, 0, 0) & RGB_MASK;

// The heights of the red treads of the staircase, one per step.
QSet<int> HauteursRouges()
{
    const QImage &image = Fenetre().ImageGraphe->Image();
    QSet<int> hauteurs;
    // Y() gives a double, and the cast truncates it. With Y(0) = 400.7, rows 0 to 400 are scanned,
    // so the code-0 row is included and anything drawn below it never counts as a tread.
    const int basEscalier = static_cast<int>(FenetreCaracteristique::Y(0)) + 1;
    for (int y = 0; y < basEscalier; ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) == RougeMesure)
                hauteurs.insert(y);
    // A set, so a tread many pixels wide counts once: size() is the number of distinct red
    // heights.
    return hauteurs;
}

// Callers pass the bits and reading counts with their leading space, as the window writes them.
QString LigneEtat(const QString &bits, const QString &lectures)
{
    return QStringLiteral("Port: Com1    Résolution: ") + bits + QStringLiteral("    Moyenne: ") + lectures;
}

// Whether the graph has red between two codes at that height.
bool RougeEntre(double codeDe, double codeA, double y)
{
    // Steps half a pixel from X(codeDe) to X(codeA) inclusive, so thin bars are not skipped, and
    // stops at the first red found.
    for (double x = FenetreCaracteristique::X(codeDe); x <= FenetreCaracteristique::X(codeA); x += 0.5)
        if (Fenetre().ImageGraphe->Couleur(x, y) == RougeMesure)
            return true;
    return false;
}

} // namespace

// Needed so a std::function can be a QTest data column and be fetched with QFETCH in autresFins.
Q_DECLARE_METATYPE(std::function<void()>)

class TestCaracteristique : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void ouverture();
    void tientALEcran();
    void reglages();
    void escalierEtEcarts();
    void arretEnCoursDeMesure();
    void autresFins_data();
    void autresFins();
    void sansBoucle_data();
    void sansBoucle();
    void boitierMuet();
    void copies();
    void impressionSousUnTitre();
    void entreeLanceLaMesure();

private:
    // Kept for the whole test case; its slave path is what COM1 names.
    PseudoTerminal m_sansBoitier;
};

void TestCaracteristique::initTestCase()
{
    QVERIFY(m_sansBoitier.EstPret());
    // Set before Main() runs.
    qputenv("MIVOR_COM1", m_sansBoitier.CheminEsclave().toLocal8Bit());
    Main();
    // Every sweep's byte log is expected to end with this value, whichever way the sweep ends.
    EtatCommun.ValeurSortie = ValeurSortieTests;
}

void TestCaracteristique::init()
{
    // Unloading between tests means settings changed by one test never leak into the next.
    DechargerCaracteristique();
}

void TestCaracteristique::ouverture()
{
    FenetreCaracteristique &f = Fenetre();
    QCOMPARE(f.windowTitle(), QStringLiteral("Caractéristique de transfert"));
    // Exactly one action in each group is checked.
    for (QAction *item : f.Resolution->actions())
        QCOMPARE(item->isChecked(), item == f.Huit);
    for (QAction *item : f.Moyenne->actions())
        QCOMPARE(item->isChecked(), item == f.Lectures4);
    QCOMPARE(f.TextPort->text(), LigneEtat(QStringLiteral(" 8 bits"), QStringLiteral(" 4 lectures")));
    // Being the default button is what lets Return start a measurement in entreeLanceLaMesure.
    QVERIFY(f.BoutonMesure->isDefault());
    QVERIFY(f.BoutonMesure->isEnabled());
    QVERIFY(!f.BoutonAnnulStop->isEnabled());
    QVERIFY(!f.BoutonImprimer->isEnabled());
    QVERIFY(!f.BoutonEnregistrer->isEnabled());
    QVERIFY(f.TextTitre->isHidden());
    // The ideal line in green from (0, 0) to (255, 255).
    for (const int code : {0, 100, 200})
        QCOMPARE(f.ImageGraphe->Couleur(f.X(code), f.Y(code)), qRgb(0, 128, 0) & RGB_MASK);
    // No sweep yet, so no red above the code-0 row.
    QVERIFY(HauteursRouges().isEmpty());

    // The command in a menu of its own where the bar had it, and the bar at
    // the window's own size.
    QCOMPARE(Menu().Analyse->title(), QStringLiteral("Analyse"));
    // Carac first, then Echant, in that order.
    QCOMPARE(Menu().Analyse->actions(), (QList<QAction *>{Menu().Carac, Menu().Echant}));
    QCOMPARE(Menu().Carac->text(), QStringLiteral("Caractéristique de transfert..."));
    const QList<QAction *> barre = Menu().menuBar()->actions();
    // Analyse sits right after Can and right before AideEnLigne.
    QCOMPARE(barre.indexOf(Menu().Analyse->menuAction()), barre.indexOf(Menu().Can) + 1);
    QCOMPARE(barre.indexOf(Menu().AideEnLigne), barre.indexOf(Menu().Analyse->menuAction()) + 1);
    // Every entry fits the window, in a larger font than the 7 points the
    // bar came down to with the command on it.
    QVERIFY(Menu().menuBar()->sizeHint().width() <= Menu().width());
    // The bar must keep a font of at least 7.75 points while fitting the window width.
    QVERIFY2(Menu().menuBar()->font().pointSizeF() >= 7.75, qPrintable(Menu().menuBar()->font().toString()));
}

// On a 1024 x 768 projector's screen, with a frame's usual title bar and
// borders, at most 690 pixels tall; the figures whole, in a column of their
// own that no axis, label or graph runs into.
void TestCaracteristique::tientALEcran()
{
    // Allowance for the frame's title bar and borders: the client height may be at most 690 − 35 =
    // 655 pixels.
    constexpr int CadreUsuel = 35;
    FenetreCaracteristique &f = Fenetre();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Its whole size, where the screen has room for it.
    QVERIFY2(f.maximumHeight() + CadreUsuel <= 690, qPrintable(QString::number(f.maximumHeight())));

    // Rectangle of the figures column in the client area's coordinates, which are the coordinates
    // used to index the graph image below.
    const QRect cadre(f.CadreFigures->mapTo(f.ZoneCliente, QPoint()), f.CadreFigures->size());
    QVERIFY(f.ZoneCliente->rect().contains(cadre));
    const QImage &image = f.ImageGraphe->Image();
    const QRgb fond = f.ImageGraphe->Fond().rgb() & RGB_MASK;
    // Every pixel under the column must be background, so no axis, label or curve is drawn there.
    for (int y = cadre.top(); y <= cadre.bottom(); ++y)
        for (int x = cadre.left(); x <= cadre.right(); ++x)
            QVERIFY2((image.pixel(x, y) & RGB_MASK) == fond, qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));

    // The widest texts each box may have to show.
    const QStringList longs{"2.510 V (128 codes)", "-10.00 / +10.00 LSB", "-100.00 %", "7 : 117, 151, 186, 220, 254…"};
    for (QLineEdit *boite : f.CadreFigures->findChildren<QLineEdit *>()) {
        QVERIFY(f.CadreFigures->rect().contains(boite->geometry()));
        for (const QString &texte : longs) {
            boite->setText(texte);
            // Two pixels of slack for the height, then eight pixels of width for the box's frame
            // and padding.
            QVERIFY2(boite->sizeHint().height() <= boite->height() + 2, qPrintable(boite->objectName()));
            QVERIFY2(QFontMetrics(boite->font()).horizontalAdvance(texte) + 8 <= boite->width(),
                     qPrintable(boite->objectName() + QStringLiteral(": ") + texte));
        }
    }
}

void TestCaracteristique::reglages()
{
    FenetreCaracteristique &f = Fenetre();
    // Each trigger updates the status line at once; no sweep is needed.
    f.Un->trigger();
    f.Lectures16->trigger();
    QCOMPARE(f.TextPort->text(), LigneEtat(QStringLiteral(" 1 bit"), QStringLiteral(" 16 lectures")));
    for (QAction *item : f.Resolution->actions())
        QCOMPARE(item->isChecked(), item == f.Un);
    f.Lecture1->trigger();
    QCOMPARE(f.TextPort->text(), LigneEtat(QStringLiteral(" 1 bit"), QStringLiteral(" 1 lecture")));
    for (QAction *item : f.Moyenne->actions())
        QCOMPARE(item->isChecked(), item == f.Lecture1);
}

// At 3 bits, eight treads of 32 codes; under them, a missing code's DNL bars
// (+1 below it, -1 at it) on a scale of 2 LSB, and nothing elsewhere.
void TestCaracteristique::escalierEtEcarts()
{
    // A looped box whose code 128 reads 127.
    BoitierJournalise boitier(QStringLiteral("boucle:manquant=128"));
    FenetreCaracteristique &f = Fenetre();
    f.Trois->trigger();
    f.Lecture1->trigger();
    Mesurer();
    // 3 bits gives 256 / 32 = 8 steps.
    QCOMPARE(HauteursRouges().size(), 8);
    for (int code = 0; code < 256; code += 32) {
        // Half-way along each tread (code + 16), red sits at that code's height and not at the
        // next tread's height.
        QCOMPARE(f.ImageGraphe->Couleur(f.X(code + 16), f.Y(code)), RougeMesure);
        QVERIFY(f.ImageGraphe->Couleur(f.X(code + 16), f.Y(code + 32)) != RougeMesure);
    }

    // Resweeps at 8 bits; the single reading set above is kept.
    f.Huit->trigger();
    Mesurer();
    using E = FenetreCaracteristique::Ecart;
    // 2 LSB scale, as for a missing code's ±1 bars.
    const auto y = [](E ecart, double lsb) { return FenetreCaracteristique::YEcart(ecart, lsb, 2); };
    // Probing at 0.9 lands inside a ±1 bar: +1 between 127 and 128, −1 between 128 and 129, and
    // nothing at ±0.5 away from 128.
    QVERIFY(RougeEntre(127, 128, y(E::Nld, 0.9)));
    QVERIFY(RougeEntre(128, 129, y(E::Nld, -0.9)));
    QVERIFY(!RougeEntre(20, 120, y(E::Nld, 0.5)));
    QVERIFY(!RougeEntre(20, 120, y(E::Nld, -0.5)));
    // The INL of +1 appears around code 128.
    QVERIFY(RougeEntre(126.5, 128.5, y(E::Nli, 0.9)));
    QVERIFY(!RougeEntre(20, 120, y(E::Nli, 0.5)));
}

// Arrêter ends the sweep within one code: the code under way is the last one
// sent, then the output value, and nothing after it.
void TestCaracteristique::arretEnCoursDeMesure()
{
    BoitierJournalise boitier(QStringLiteral("boucle"));
    FenetreCaracteristique &f = Fenetre();
    f.Lectures16->trigger();
    // Byte count before the click, so only this sweep's bytes are compared.
    const int debut = static_cast<int>(boitier.Octets().size());
    f.BoutonMesure->click();
    // Sixteen readings a code slow the sweep, so the stop lands mid-sweep after at least 20
    // points.
    QTRY_VERIFY_WITH_TIMEOUT(f.Points().size() >= 20, DelaiBalayageMs);
    f.BoutonAnnulStop->click();
    // Stopping takes effect within the click itself.
    QVERIFY(!f.MesureEnCours());
    const int mesures = static_cast<int>(f.Points().size());
    QVERIFY(mesures < 256);
    // Suite is inclusive (see the last check of autresFins). With 37 points, the expected bytes
    // are codes 0 to 37 (the 38th still under way), then the output value.
    QCOMPARE(boitier.OctetsDuBalayage(debut), Suite(0, mesures) << ValeurSortieTests);
    // No reading arrives after the stop to add a point.
    QCOMPARE(static_cast<int>(f.Points().size()), mesures);
    QVERIFY(f.BoutonMesure->isEnabled());
    QVERIFY(!f.BoutonAnnulStop->isEnabled());
    QVERIFY(!f.BoutonImprimer->isEnabled());
    QVERIFY(!f.BoutonEnregistrer->isEnabled());
    // A partial sweep gives no figures.
    QVERIFY(f.TextDecalage->text().isEmpty());
    // The status line shows the progress reached, for example " 37 / 256".
    QCOMPARE(f.TextPort->text(),
             LigneEtat(QStringLiteral(" 8 bits"), QStringLiteral(" 16 lectures")) + QStringLiteral("    Mesure: ")
                 + QStringLiteral(" %1 / 256").arg(mesures));
}

// The other ways a sweep ends give the output back as Arrêter does; Escape
// does not throw the sweep away.
void TestCaracteristique::autresFins_data()
{
    QTest::addColumn<std::function<void()>>("fin");
    QTest::addColumn<bool>("finit");
    // Every row but Echap is expected to end the sweep itself.
    QTest::newRow("Quitter") << std::function<void()>([] { Fenetre().Quitter->trigger(); }) << true;
    QTest::newRow("case de fermeture") << std::function<void()>([] { Fenetre().close(); }) << true;
    QTest::newRow("resolution") << std::function<void()>([] { Fenetre().Quatre->trigger(); }) << true;
    QTest::newRow("moyenne") << std::function<void()>([] { Fenetre().Lecture1->trigger(); }) << true;
    QTest::newRow("Echap") << std::function<void()>([] { QTest::keyClick(&Fenetre(), Qt::Key_Escape); }) << false;
}

void TestCaracteristique::autresFins()
{
    QFETCH(std::function<void()>, fin);
    QFETCH(bool, finit);
    BoitierJournalise boitier(QStringLiteral("boucle"));
    Fenetre().Lectures16->trigger();
    const int debut = static_cast<int>(boitier.Octets().size());
    Fenetre().BoutonMesure->click();
    QTRY_VERIFY_WITH_TIMEOUT(Fenetre().Points().size() >= 5, DelaiBalayageMs);
    fin();
    // Quitter and close may unload the window, so MesureEnCours is asked only while it is still
    // loaded.
    const bool enCours = CaracteristiqueChargee() && Fenetre().MesureEnCours();
    QCOMPARE(enCours, !finit);
    if (enCours)
        Fenetre().BoutonAnnulStop->click();
    const QList<int> octets = boitier.OctetsDuBalayage(debut);
    QVERIFY(!octets.isEmpty());
    QCOMPARE(octets.last(), ValeurSortieTests);
    // The bytes before the output value are 0, 1, … in order: with 9 bytes, 8 codes 0 to 7,
    // matching Suite(0, 7).
    QCOMPARE(octets.mid(0, octets.size() - 1), Suite(0, octets.size() - 2));
}

void TestCaracteristique::sansBoucle_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<int>("nbBits");
    QTest::newRow("entree fixe") << "fixe:77" << 8;
    QTest::newRow("signal sans rapport") << "carre:50" << 8;
    // The no-loop case must also be caught at 1 bit.
    QTest::newRow("entree fixe a 1 bit") << "fixe:200" << 1;
}

void TestCaracteristique::sansBoucle()
{
    QFETCH(QString, entree);
    QFETCH(int, nbBits);
    BoitierJournalise boitier(entree);
    FenetreCaracteristique &f = Fenetre();
    Choisir(nbBits, f.Lecture1);
    const int debut = static_cast<int>(boitier.Octets().size());
    Mesurer();
    // Even without a loop, the sweep runs through all 256 codes.
    QCOMPARE(static_cast<int>(f.Points().size()), 256);
    QCOMPARE(f.TextPort->text(), QStringLiteral("Pas de boucle : reliez la sortie à l'entrée par un diviseur par deux."));
    // No figure is shown for an unlooped box.
    for (const QString &texte : TextesFigures())
        QVERIFY(texte.isEmpty());
    // The last three bytes are 254, 255, then the output value: the sweep reached the end.
    QCOMPARE(boitier.OctetsDuBalayage(debut).mid(254), (QList<int>{254, 255, ValeurSortieTests}));
}

// A box that sends nothing ends the sweep by itself, the output restored.
void TestCaracteristique::boitierMuet()
{
    // "--silence" makes the box send nothing back.
    BoitierJournalise boitier(QStringList{"--silence"});
    const int debut = static_cast<int>(boitier.Octets().size());
    Mesurer();
    FenetreCaracteristique &f = Fenetre();
    QVERIFY(f.Points().empty());
    QCOMPARE(f.TextPort->text(), QStringLiteral("Pas de lecture : le boîtier n'envoie rien sur ce port."));
    QVERIFY(f.BoutonMesure->isEnabled());
    QVERIFY(!f.BoutonImprimer->isEnabled());
    // Only code 0 goes out before the sweep gives up, then the output value.
    QCOMPARE(boitier.OctetsDuBalayage(debut), (QList<int>{0, ValeurSortieTests}));
}

// The measurements as the acquisition's are written, one row a DAC code, and
// the graph with its figures.
void TestCaracteristique::copies()
{
    // A loop that reads 3 codes high, swept at 4 bits with one reading.
    BoitierJournalise boitier(QStringLiteral("boucle:decalage=3"));
    FenetreCaracteristique &f = Fenetre();
    f.Quatre->trigger();
    f.Lecture1->trigger();
    Mesurer();
    f.findChild<QAction *>(QStringLiteral("CopierMesures"))->trigger();
    const QStringList lignes = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    // 258 = two header rows plus one row for each of the 256 codes.
    QCOMPARE(lignes.size(), 258);
    QCOMPARE(lignes[0], QStringLiteral("code\tUe\tN\tNn"));
    QCOMPARE(lignes[1], QStringLiteral("\tV\t\t"));
    // 13 reads 16: 1 at 4 bits. 255 is 10 V out and reads 255 (258 clipped).
    QCOMPARE(lignes[2 + 13], QStringLiteral("13\t0.51\t16.0000\t1.0000"));
    QCOMPARE(lignes[2 + 255], QStringLiteral("255\t10.00\t255.0000\t15.0000"));

    f.findChild<QAction *>(QStringLiteral("CopierGraphique"))->trigger();
    const QImage image = QApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    // The copied image keeps the graph's aspect ratio; the sizes are cross-multiplied to avoid
    // integer division.
    QCOMPARE(image.width() * f.ImageGraphe->height(), image.height() * f.ImageGraphe->width());
    const SourceGraphe source = f.Graphique();
    QVERIFY(source.legende);
    // At 4 bits, 3 codes high is 3/16 = 0.1875 LSB, written as 0.19.
    for (const QString &figure : {QStringLiteral("Décalage : 0.19 LSB"), QStringLiteral("NLD : 0.00 / 0.00 LSB")})
        QVERIFY2(source.legende->texte.contains(figure), qPrintable(source.legende->texte));
}

// On paper: the title in place of the strip, the graphs and the figures.
void TestCaracteristique::impressionSousUnTitre()
{
    BoitierJournalise boitier(QStringLiteral("boucle:manquant=100"));
    Fenetre().Lecture1->trigger();
    Mesurer();
    FenetreCaracteristique &f = Fenetre();
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("caracteristique.pdf"));
    // The PDF output is set only around the click, so later prints are not redirected.
    DefinirSortieImpressionPdf(pdf);
    // The value queued here is expected back as the printed title.
    RepondreValeur(QStringLiteral("Boucle du boîtier 3"));
    f.BoutonImprimer->click();
    DefinirSortieImpressionPdf(QString());
    const QString texte = TexteDuPdf(pdf);
    for (const QString &attendu :
         {QStringLiteral("Boucle du boîtier 3"), QStringLiteral("Codes manquants"), QStringLiteral("1 : 100"),
          QStringLiteral("Code envoyé au CNA"), QStringLiteral("NLD (LSB)"), QStringLiteral("NLI (LSB)"),
          QStringLiteral("-1.00 / +1.00 LSB"), QStringLiteral("0.00 / +1.00 LSB")})
        QVERIFY2(texte.contains(attendu), qPrintable(attendu + QStringLiteral(" in ") + texte));
    // The status strip is left off the paper.
    QVERIFY(!texte.contains(QStringLiteral("Port: Com1")));
    // After printing, the window shows its strip again and the title stays hidden.
    QVERIFY(f.TextTitre->isHidden());
    QVERIFY(!f.FrameImpression->isHidden());
}

void TestCaracteristique::entreeLanceLaMesure()
{
    BoitierJournalise boitier(QStringLiteral("boucle"));
    FenetreCaracteristique &f = Fenetre();
    f.Lecture1->trigger();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Return reaches the default Mesure button.
    QTest::keyClick(&f, Qt::Key_Return);
    // The sweep is already running when keyClick returns, and is then awaited to its 256 points.
    QVERIFY(f.MesureEnCours());
    QTRY_VERIFY_WITH_TIMEOUT(!f.MesureEnCours(), DelaiBalayageMs);
    QCOMPARE(static_cast<int>(f.Points().size()), 256);
}

QTEST_MAIN(TestCaracteristique)
#include "test_caracteristique.moc"
