/*
 * Qt Test suite for the analog-to-digital acquisition window: its resolution and time-base menus,
 * the graph with its curve and time marks, and the buttons and timers through a run. It also
 * covers readings arriving from the serial box and the ways the window is closed. initTestCase
 * puts a pseudo-terminal's slave path in MIVOR_COM1 before Main(), so the main window's port opens
 * on it and bytes written to the master arrive as readings. Tests mostly call the timer slots
 * Timer_Timer and TimerEchelle_Timer by hand and inspect pixels of the graph surface. init unloads
 * the window and zeroes the input, so each test starts from a fresh window with default settings.
 */
#include "acquisition/fenetre_acquis.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "main_window/fenetre_menu.h"
#include "support/boucles_occupees.h"
#include "support/modal.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using Marques = QList<QPair<int, QString>>;

// As the surface reports pixel colours: without alpha.
constexpr QRgb Rgb(int r, int g, int b)
{
    // RGB_MASK drops the alpha byte so these constants compare equal to the colours Couleur and
    // the image pixels give.
    return qRgb(r, g, b) & RGB_MASK;
}

const QRgb RougeCourbe = Rgb(255, 0, 0);
const QRgb NoirTrait = Rgb(0, 0, 0);
const QRgb VertPleineEchelle = Rgb(0, 128, 0);
const QRgb Fond = Rgb(255, 255, 255);
// Y scale given to the reference surface in TexteDans; as that helper compares pixels, the text
// must land exactly where the graph would put it.
const double PixelsParUniteY = 14.5416 / 15.0;

SurfaceGraphe &Graphe()
{
    return *Acquis().ImageGraphe;
}

QAction *Item(const QString &nom)
{
    return Acquis().findChild<QAction *>(nom);
}

QString LigneEtat(const QString &bits, const QString &base)
{
    return QStringLiteral("Port: Com1    Résolution: ") + bits + QStringLiteral("    Base de Temps: ") + base;
}

// Compares a zone of the graph, in user units, with the same zone of a blank
// surface on which only the given text was written at (x, y).
bool TexteDans(const QString &texte, double x, double y, const QRectF &zone)
{
    // Draws the text alone on a surface set up like the graph: same font, geometry, background,
    // black ink and pen position. The zone is mapped to pixels with the graph's VersPixel, and the
    // same rectangle is cut from both images, so any other drawing in the zone makes them differ.
    SurfaceGraphe reference(nullptr, 1.0, PixelsParUniteY);
    reference.setFont(Graphe().font());
    reference.Placer(Graphe().geometry(), false);
    reference.DefinirFond(Graphe().Fond());
    reference.DefinirCouleurAvantPlan(Qt::black);
    reference.DefinirCourantX(x);
    reference.DefinirCourantY(y);
    reference.Ecrire(texte);
    const QRect pixels(Graphe().VersPixel(zone.left(), zone.top()),
                       Graphe().VersPixel(zone.right(), zone.bottom()));
    return Graphe().Image().copy(pixels) == reference.Image().copy(pixels);
}

bool EtiquetteA(int x, const QString &texte)
{
    // Below the time axis and its arrow head, right of the mark: only the
    // label is there.
    return TexteDans(texte, x, 390, QRectF(QPointF(x + 1, 394), QPointF(x + 24, 410)));
}

QList<int> AbscissesDesMarques()
{
    QList<int> abscisses;
    // Row 385 lies just above the time axis drawn at 390, so a black pixel there between columns
    // 51 and 550 can only be a mark's tick.
    for (int x = 51; x <= 550; ++x) {
        if (Graphe().Couleur(x, 385) == NoirTrait)
            abscisses << x;
    }
    return abscisses;
}

// The graph holds these marks, and only these, each with its label.
void VerifierMarques(const Marques &marques)
{
    QList<int> abscisses;
    for (const auto &marque : marques)
        abscisses << marque.first;
    // An exact list comparison: an extra, missing or shifted mark fails, then each label is
    // checked under its mark.
    QCOMPARE(AbscissesDesMarques(), abscisses);
    for (const auto &marque : marques)
        QVERIFY2(EtiquetteA(marque.first, marque.second), qPrintable(marque.second));
}

// Counts pure red pixels over the whole image; hauteurs shows one sample adds exactly one, so the
// count equals the points plotted.
int PointsRougesDansLImage()
{
    const QImage &image = Graphe().Image();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & RGB_MASK) == RougeCourbe;
    return n;
}

// Expected enabled state of the measure, stop and print buttons, and whether both timers run.
struct EtatBoutons {
    bool mesure, arreter, imprimer, timers;
};

void VerifierEtat(const EtatBoutons &attendu)
{
    FenetreAcquis &f = Acquis();
    QCOMPARE(f.BoutonMesure->isEnabled(), attendu.mesure);
    QCOMPARE(f.BoutonAnnulStop->isEnabled(), attendu.arreter);
    QCOMPARE(f.BoutonImprimer->isEnabled(), attendu.imprimer);
    QCOMPARE(f.Timer->isActive(), attendu.timers);
    QCOMPARE(f.TimerEchelle->isActive(), attendu.timers);
}

// Pret and Arrete hold the same values; only Complet enables printing, and only EnCours has the
// timers running.
const EtatBoutons Pret{true, false, false, false};
const EtatBoutons EnCours{false, true, false, true};
const EtatBoutons Complet{true, false, true, false};
const EtatBoutons Arrete{true, false, false, false};

// Takes one point per call through the sampling slot directly, without waiting for the timer.
void Echantillonner(int points)
{
    for (int i = 0; i < points; ++i)
        Acquis().Timer_Timer();
}

} // namespace

class TestAcquis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void ouverture();
    void ouverture_grapheVide();
    void reglages_data();
    void reglages();
    void reglage_pendantUneMesure();
    void reglage_pendantUneMesure_marquesRecommencees_data();
    void reglage_pendantUneMesure_marquesRecommencees();
    void hauteurs_data();
    void hauteurs();
    void graduations_data();
    void graduations();
    void marquesOuLHoraireLesMet_data();
    void marquesOuLHoraireLesMet();
    void echantillonnage_surLHoraire();
    void uneSeconde_pasDeRafale();
    void arret_puisNouvelleMesure();
    void mesureComplete_lectures_data();
    void mesureComplete_lectures();
    void mesureEnTempsReel_fenetreModale();
    void dechargement_data();
    void dechargement();

private:
    // Pseudo-terminal whose master side the tests write readings to; it lives for the whole suite,
    // as the port opens once in initTestCase.
    PseudoTerminal m_boitier;
};

void TestAcquis::initTestCase()
{
    QVERIFY(m_boitier.EstPret());
    qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
    Main();
    // Main() must run after MIVOR_COM1 is set for the main window's port to open on the slave.
    QVERIFY(Menu().MSComm1.EstOuvert());
}

void TestAcquis::init()
{
    DechargerAcquis();
    // Readings persist in EtatCommun between tests, so the input is reset along with the window.
    EtatCommun.ValeurEntree = 0;
}

void TestAcquis::ouverture()
{
    FenetreAcquis &f = Acquis();
    QCOMPARE(f.windowTitle(), QStringLiteral("Conversion Analogique - Numérique"));
    QCOMPARE(f.ZoneCliente->size(), QSize(634, 432));
    for (QAction *item : f.Temps->actions())
        QCOMPARE(item->isChecked(), item == f.s1);
    for (QAction *item : f.Resolution->actions())
        QCOMPARE(item->isChecked(), item == f.Huit);
    QCOMPARE(f.TextPort->text(), LigneEtat(QStringLiteral(" 8 bits"), QStringLiteral("1 seconde")));
    QVERIFY(!f.TextPort->isEnabled());
    VerifierEtat(Pret);
    QVERIFY(f.BoutonMesure->isDefault());
    // At the default "1 s" base, the sampling interval is 1 ms and the graduation interval 1000
    // ms, as reglages confirms.
    QCOMPARE(f.Timer->interval(), 1);
    QCOMPARE(f.TimerEchelle->interval(), 1000);
    QVERIFY(f.TextTitre->isHidden());
    QVERIFY(!f.FrameImpression->isHidden());
    QCOMPARE(EtatCommun.MasqueAcq, 255);
    QCOMPARE(EtatCommun.DecompteAcq, 0);
    QCOMPARE(EtatCommun.PositionX, 51.0);
    for (const char *nom : {"ImageGraphe", "TextTitre", "FrameImpression", "TextPort", "BoutonMesure",
                            "BoutonAnnulStop", "BoutonImprimer", "Timer", "TimerEchelle"})
        QVERIFY2(f.findChild<QObject *>(QLatin1String(nom)), nom);
}

void TestAcquis::ouverture_grapheVide()
{
    Acquis();
    // Points on the two axes and their arrow heads, in user units.
    const QList<QPointF> traitsNoirs = {
        {50, 41},   {50, 250},  {50, 394},  // vertical axis
        {48, 122},  {52, 122},              // its arrow head
        {51, 390},  {300, 390}, {554, 390}, // time axis
        {550, 388}, {550, 392},             // its arrow head
    };
    for (const QPointF &p : traitsNoirs)
        QVERIFY2(Graphe().Couleur(p.x(), p.y()) == NoirTrait, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Full scale is 255, drawn at 390 - 255 = 135, hence the green line at y 135 across the graph.
    QCOMPARE(Graphe().Couleur(51, 135), VertPleineEchelle);
    QCOMPARE(Graphe().Couleur(555, 135), VertPleineEchelle);
    QCOMPARE(Graphe().Couleur(300, 250), Fond);
    QVERIFY(TexteDans(QStringLiteral("+ 5 V"), 560, 125, QRectF(QPointF(558, 118), QPointF(632, 150))));
    QVERIFY(TexteDans(QStringLiteral("sec"), 560, 385, QRectF(QPointF(558, 380), QPointF(632, 410))));
    // Checks that TexteDans tells texts apart in the same zone, so the "sec" match above means
    // something.
    QVERIFY(!TexteDans(QStringLiteral("min"), 560, 385, QRectF(QPointF(558, 380), QPointF(632, 410))));
}

void TestAcquis::reglages_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("masque");
    QTest::addColumn<int>("graduationMs");
    QTest::addColumn<int>("echantillonMs");
    QTest::addColumn<QString>("suffixe");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<QString>("ligne");
    // Each test starts the countdown at 7: a resolution leaves it alone.
    QTest::addColumn<int>("decompte");

    const QString seconde = QStringLiteral("1 seconde");
    // The mask keeps the top bits of a reading: for 3 bits, 256 - 2^(8-3) = 224, binary 11100000.
    // At "10 s", 100 ms per point makes 100 points per 10 s graduation.
    QTest::newRow("1 bit") << "Un" << 1 << 128 << 1000 << 1 << "" << "sec" << LigneEtat(" 1 bit", seconde) << 7;
    QTest::newRow("2 bits") << "Deux" << 2 << 192 << 1000 << 1 << "" << "sec" << LigneEtat(" 2 bits", seconde) << 7;
    QTest::newRow("3 bits") << "Trois" << 3 << 224 << 1000 << 1 << "" << "sec" << LigneEtat(" 3 bits", seconde) << 7;
    QTest::newRow("4 bits") << "Quatre" << 4 << 240 << 1000 << 1 << "" << "sec" << LigneEtat(" 4 bits", seconde) << 7;
    QTest::newRow("5 bits") << "Cinq" << 5 << 248 << 1000 << 1 << "" << "sec" << LigneEtat(" 5 bits", seconde) << 7;
    QTest::newRow("6 bits") << "Six" << 6 << 252 << 1000 << 1 << "" << "sec" << LigneEtat(" 6 bits", seconde) << 7;
    QTest::newRow("7 bits") << "Sept" << 7 << 254 << 1000 << 1 << "" << "sec" << LigneEtat(" 7 bits", seconde) << 7;
    QTest::newRow("8 bits") << "Huit" << 8 << 255 << 1000 << 1 << "" << "sec" << LigneEtat(" 8 bits", seconde) << 7;
    QTest::newRow("1 s") << "s1" << 8 << 255 << 1000 << 1 << "" << "sec" << LigneEtat(" 8 bits", seconde) << 0;
    QTest::newRow("10 s") << "s10" << 8 << 255 << 10000 << 100 << "0" << "sec" << LigneEtat(" 8 bits", "10 secondes") << 0;
    QTest::newRow("1 mn") << "mn1" << 8 << 255 << 60000 << 500 << "" << "min" << LigneEtat(" 8 bits", "1 minute") << 0;
    QTest::newRow("10 mn") << "mn10" << 8 << 255 << 60000 << 5000 << "0" << "min" << LigneEtat(" 8 bits", "10 minutes") << 9;
    QTest::newRow("1 h") << "h1" << 8 << 255 << 60000 << 30000 << "" << "h" << LigneEtat(" 8 bits", "1 heure") << 59;
}

void TestAcquis::reglages()
{
    QFETCH(QString, item);
    QFETCH(int, bits);
    QFETCH(int, masque);
    QFETCH(int, graduationMs);
    QFETCH(int, echantillonMs);
    QFETCH(QString, suffixe);
    QFETCH(QString, unite);
    QFETCH(QString, ligne);
    QFETCH(int, decompte);

    FenetreAcquis &f = Acquis();
    QAction *choisi = Item(item);
    QVERIFY(choisi);
    // Twice: choosing the current item again repeats every step.
    for (int fois = 0; fois < 2; ++fois) {
        Graphe().Point(200, 200, Qt::red);
        EtatCommun.PositionX = 300;
        f.BoutonImprimer->setEnabled(true);
        EtatCommun.DecompteAcq = 7;
        choisi->trigger();

        QCOMPARE(EtatCommun.NbBitsAcq, bits);
        QCOMPARE(EtatCommun.MasqueAcq, masque);
        QCOMPARE(EtatCommun.LibelleBitsAcq, bits == 1 ? QStringLiteral(" bit") : QStringLiteral(" bits"));
        QCOMPARE(f.TimerEchelle->interval(), graduationMs);
        QCOMPARE(f.Timer->interval(), echantillonMs);
        QCOMPARE(EtatCommun.SuffixeGraduationAcq, suffixe);
        QCOMPARE(EtatCommun.UniteBaseAcq, unite);
        QCOMPARE(EtatCommun.DecompteAcq, decompte);
        QCOMPARE(f.TextPort->text(), ligne);
        QVERIFY(choisi->isChecked());
        // The chosen item's submenu must have it alone checked, and the other submenu must keep
        // its defaults, s1 or Huit.
        QMenu *sousMenu = f.Temps->actions().contains(choisi) ? f.Temps : f.Resolution;
        QMenu *autre = sousMenu == f.Temps ? f.Resolution : f.Temps;
        for (QAction *a : sousMenu->actions())
            QCOMPARE(a->isChecked(), a == choisi);
        for (QAction *a : autre->actions())
            QCOMPARE(a->isChecked(), a == f.s1 || a == f.Huit);

        QCOMPARE(Graphe().Couleur(200, 200), Fond);
        QCOMPARE(EtatCommun.PositionX, 51.0);
        QVERIFY(TexteDans(unite, 560, 385, QRectF(QPointF(558, 380), QPointF(632, 410))));
        VerifierEtat(Pret);
    }
}

void TestAcquis::reglage_pendantUneMesure()
{
    FenetreAcquis &f = Acquis();
    EtatCommun.ValeurEntree = 100;
    // Input 100 for 30 points, then one graduation tick, gives a mark at 51 + 30 = 81.
    f.BoutonMesure_Click();
    Echantillonner(30);
    f.TimerEchelle_Timer();
    QVERIFY(EtiquetteA(81, QStringLiteral(" 1")));

    EtatCommun.ValeurEntree = 255;
    // Choosing 4 bits mid-run keeps the run going but clears the curve and marks and returns
    // PositionX to 51.
    f.Quatre->trigger();
    VerifierEtat(EnCours);
    QCOMPARE(EtatCommun.PositionX, 51.0);
    QCOMPARE(Graphe().Couleur(60, 290), Fond);
    QVERIFY(AbscissesDesMarques().isEmpty());

    // With 255 masked to 240 the curve sits at 390 - 240 = 150. 40 points then a tick give the
    // mark at 51 + 40 = 91, and 460 more complete the 500 points, ending PositionX at 551.
    Echantillonner(40);
    f.TimerEchelle_Timer();
    Echantillonner(460);
    QCOMPARE(Graphe().Couleur(51, 390 - 240), RougeCourbe);
    QCOMPARE(Graphe().Couleur(550, 390 - 240), RougeCourbe);
    QCOMPARE(PointsRougesDansLImage(), 500);
    // The marks start again with the record.
    QCOMPARE(AbscissesDesMarques(), QList<int>{91});
    QVERIFY(EtiquetteA(91, QStringLiteral(" 1")));
    QCOMPARE(EtatCommun.Graduation, 2.0);
    QCOMPARE(EtatCommun.PositionX, 551.0);
    VerifierEtat(Complet);
}

void TestAcquis::reglage_pendantUneMesure_marquesRecommencees_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("reglage");
    QTest::addColumn<int>("decompte");
    // After the setting: points before each graduation tick, then the first
    // mark expected.
    QTest::addColumn<int>("pointsParTick");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("texte");

    // "10 mn" keeps its countdown of 9, and 12 points times 10 ticks = 120 points put the first
    // mark at 171 with " 10". "1 mn" marks after 120 points in one tick, and "1 s" after 40
    // points, at 91.
    QTest::newRow("10 mn, une résolution") << "mn10" << "Quatre" << 9 << 12 << 10 << 171 << " 10";
    QTest::newRow("10 mn de nouveau") << "mn10" << "mn10" << 9 << 12 << 10 << 171 << " 10";
    QTest::newRow("10 s, puis 1 mn") << "s10" << "mn1" << 0 << 120 << 1 << 171 << " 1";
    QTest::newRow("1 s, une résolution") << "s1" << "Trois" << 0 << 40 << 1 << 91 << " 1";
}

// A setting chosen during a run restarts the marks with the record: their
// count, the countdown and the graduation timer.
void TestAcquis::reglage_pendantUneMesure_marquesRecommencees()
{
    QFETCH(QString, base);
    QFETCH(QString, reglage);
    QFETCH(int, decompte);
    QFETCH(int, pointsParTick);
    QFETCH(int, ticks);
    QFETCH(int, x);
    QFETCH(QString, texte);

    FenetreAcquis &f = Acquis();
    Item(base)->trigger();
    f.BoutonMesure_Click();
    // Into the run: marks drawn, or the countdown under way. At "1 s" the
    // real timer adds its points while the graduation timer runs on.
    for (int tick = 0; tick < 3; ++tick) {
        Echantillonner(30);
        f.TimerEchelle_Timer();
    }
    // Either a mark has already been drawn, raising Graduation, or the countdown has moved down
    // from its starting value.
    QVERIFY(EtatCommun.Graduation > 1 || EtatCommun.DecompteAcq < decompte);
    // Waits until the graduation timer has run for over 100 ms, so the check after the setting can
    // show it was restarted.
    QTRY_VERIFY(f.TimerEchelle->remainingTime() < f.TimerEchelle->interval() - 100);

    Item(reglage)->trigger();
    VerifierEtat(EnCours);
    QCOMPARE(EtatCommun.Graduation, 1.0);
    QCOMPARE(EtatCommun.DecompteAcq, decompte);
    QVERIFY(f.TimerEchelle->remainingTime() > f.TimerEchelle->interval() - 100);
    QVERIFY(f.Mesures().EstVide());
    QVERIFY(AbscissesDesMarques().isEmpty());

    for (int tick = 0; tick < ticks; ++tick) {
        Echantillonner(pointsParTick);
        f.TimerEchelle_Timer();
    }
    QCOMPARE(AbscissesDesMarques(), QList<int>{x});
    QVERIFY(EtiquetteA(x, texte));
}

void TestAcquis::hauteurs_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<int>("valeur");
    QTest::addColumn<int>("y");

    // The curve's row is 390 - (value & mask): 100 gives 290; for 3 bits, 63 & 224 = 32 gives 358
    // and 255 & 224 = 224 gives 166. For 1 bit, 127 & 128 = 0 gives 390 and 128 gives 262.
    QTest::newRow("rien reçu") << "Huit" << 0 << 390;
    QTest::newRow("pleine échelle") << "Huit" << 255 << 135;
    QTest::newRow("8 bits 100") << "Huit" << 100 << 290;
    QTest::newRow("3 bits 255") << "Trois" << 255 << 166;
    QTest::newRow("3 bits 63") << "Trois" << 63 << 358;
    QTest::newRow("1 bit 127") << "Un" << 127 << 390;
    QTest::newRow("1 bit 128") << "Un" << 128 << 262;
    QTest::newRow("1 bit 255") << "Un" << 255 << 262;
}

void TestAcquis::hauteurs()
{
    QFETCH(QString, resolution);
    QFETCH(int, valeur);
    QFETCH(int, y);

    Item(resolution)->trigger();
    EtatCommun.ValeurEntree = valeur;
    Acquis().BoutonMesure_Click();
    Acquis().Timer_Timer();
    QCOMPARE(Graphe().Couleur(51, y), RougeCourbe);
    QCOMPARE(PointsRougesDansLImage(), 1);
    // The mask applies only to the drawing: the stored reading is left as received.
    QCOMPARE(EtatCommun.ValeurEntree, valeur);
    QCOMPARE(EtatCommun.PositionX, 52.0);
}

void TestAcquis::graduations_data()
{
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("ticksMesurePrecedente");
    QTest::addColumn<int>("pointsParTick");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<Marques>("marques");

    // Mark spacing follows the points per tick. At "1 s" 100 points give marks at 151 to 451. From
    // "1 mn" on, marks fall 120 points apart at 171 to 531: "10 mn" draws one every 10 ticks of 12
    // points and "1 h" one every 60 ticks of 2 points.
    const Marques unites{{151, " 1"}, {251, " 2"}, {351, " 3"}, {451, " 4"}};
    const Marques minutes{{171, " 1"}, {291, " 2"}, {411, " 3"}, {531, " 4"}};
    const Marques dizainesDeMinutes{{171, " 10"}, {291, " 20"}, {411, " 30"}, {531, " 40"}};
    QTest::newRow("1 s") << "" << "s1" << 0 << 100 << 4 << unites;
    QTest::newRow("10 s") << "" << "s10" << 0 << 100 << 4
                          << Marques{{151, " 10"}, {251, " 20"}, {351, " 30"}, {451, " 40"}};
    QTest::newRow("1 mn") << "" << "mn1" << 0 << 120 << 4 << minutes;
    QTest::newRow("10 mn") << "" << "mn10" << 0 << 12 << 40 << dizainesDeMinutes;
    QTest::newRow("1 h") << "" << "h1" << 0 << 2 << 240 << minutes;
    QTest::newRow("1 s après 10 mn") << "mn10" << "s1" << 0 << 100 << 4 << unites;
    QTest::newRow("1 h après 10 mn") << "mn10" << "h1" << 0 << 2 << 240 << minutes;
    // The stopped run had used up 5 graduation ticks; the new run must still draw its first mark
    // after ten.
    QTest::newRow("10 mn après une mesure arrêtée") << "" << "mn10" << 5 << 12 << 40 << dizainesDeMinutes;
    // 25 ticks of 12 points make 300 points: only the marks at 120 and 240 points are reached.
    QTest::newRow("10 mn, mesure inachevée") << "" << "mn10" << 0 << 12 << 25
                                              << Marques{{171, " 10"}, {291, " 20"}};
}

void TestAcquis::graduations()
{
    QFETCH(QString, avant);
    QFETCH(QString, base);
    QFETCH(int, ticksMesurePrecedente);
    QFETCH(int, pointsParTick);
    QFETCH(int, ticks);
    QFETCH(Marques, marques);

    FenetreAcquis &f = Acquis();
    if (!avant.isEmpty())
        Item(avant)->trigger();
    Item(base)->trigger();
    EtatCommun.ValeurEntree = 100;
    if (ticksMesurePrecedente > 0) {
        f.BoutonMesure_Click();
        for (int t = 0; t < ticksMesurePrecedente; ++t)
            f.TimerEchelle_Timer();
        f.BoutonAnnulStop_Click();
    }

    f.BoutonMesure_Click();
    for (int t = 0; t < ticks; ++t) {
        Echantillonner(pointsParTick);
        f.TimerEchelle_Timer();
    }

    VerifierMarques(marques);
    // Graduation holds the number of the next mark, so it is one more than the marks drawn.
    QCOMPARE(EtatCommun.Graduation, marques.size() + 1.0);
}

void TestAcquis::marquesOuLHoraireLesMet_data()
{
    QTest::addColumn<QString>("base");
    // The points plotted before each graduation tick.
    QTest::addColumn<QList<int>>("points");
    QTest::addColumn<Marques>("marques");

    const Marques dix{{151, " 10"}};
    QTest::newRow("10 s, graduation en avance") << "s10" << QList<int>{97} << dix;
    QTest::newRow("10 s, graduation en retard") << "s10" << QList<int>{104} << dix;
    QTest::newRow("10 s, en retard puis en avance") << "s10" << QList<int>{103, 94} << Marques{{151, " 10"}, {251, " 20"}};
    QTest::newRow("1 mn, graduation en avance") << "mn1" << QList<int>{117} << Marques{{171, " 1"}};
    QTest::newRow("10 mn, minutes inégales")
        << "mn10" << QList<int>{11, 13, 12, 12, 10, 14, 12, 12, 12, 11} << Marques{{171, " 10"}};
    // The fifth period of "10 s" ends with the run: its mark would stand
    // past the last point.
    QTest::newRow("10 s, rien au-delà du dernier point")
        << "s10" << QList<int>{100, 100, 100, 100, 99}
        << Marques{{151, " 10"}, {251, " 20"}, {351, " 30"}, {451, " 40"}};
    // The platform sets the pace: the mark stands where the curve has got.
    QTest::newRow("1 s, où en est la courbe") << "s1" << QList<int>{97} << Marques{{148, " 1"}};
}

// Where the schedule keeps the pace, a mark stands every 100 points at
// "10 s" and every 120 from "1 mn" on, whether the graduation tick comes
// before or after the point due with it.
void TestAcquis::marquesOuLHoraireLesMet()
{
    QFETCH(QString, base);
    QFETCH(QList<int>, points);
    QFETCH(Marques, marques);

    FenetreAcquis &f = Acquis();
    Item(base)->trigger();
    EtatCommun.ValeurEntree = 100;
    f.BoutonMesure_Click();
    // Each list entry is how many points are plotted before the next graduation tick.
    for (const int n : points) {
        Echantillonner(n);
        f.TimerEchelle_Timer();
    }
    VerifierMarques(marques);
}

// The sampling timer is armed for the next point's due time, counted from
// the start of the run: a point taken early does not bring the next forward.
void TestAcquis::echantillonnage_surLHoraire()
{
    FenetreAcquis &f = Acquis();
    f.s10->trigger();
    f.BoutonMesure_Click();
    QVERIFY(f.Timer->isActive());
    // The first sample at "10 s" is due within one 100 ms interval of the start.
    QVERIFY(f.Timer->remainingTime() <= 100);
    f.Timer_Timer();
    QVERIFY(f.Timer->isActive());
    // The hand-taken point did not pull the schedule forward: the next due time is still more than
    // 150 ms off, though the interval is 100 ms.
    QVERIFY2(f.Timer->remainingTime() > 150, qPrintable(QString::number(f.Timer->remainingTime())));
    // A tick before the due time, as a starved single shot may deliver one:
    // no point, and the run keeps a tick to come.
    f.Timer->stop();
    // With the timer stopped, timeout is emitted directly; it comes before the next due time, so
    // no second sample is taken and the timer is armed again.
    QVERIFY(QMetaObject::invokeMethod(f.Timer, "timeout"));
    QCOMPARE(f.Mesures().Echantillons().size(), std::size_t(1));
    QVERIFY(f.Timer->isActive());
    f.BoutonAnnulStop_Click();
    // Stopping leaves the timer at the base's nominal 100 ms interval.
    QCOMPARE(f.Timer->interval(), 100);
}

// At the fastest base the timer's ticks come as often as the platform
// gives them, a late one followed at once by the next: on a busy machine
// too, no two points are taken less than half an interval apart.
void TestAcquis::uneSeconde_pasDeRafale()
{
    // Two busy loops load the machine while the run goes on real timers.
    const BouclesOccupees charge(2);
    QVERIFY(charge.EnMarche());
    FenetreAcquis &f = Acquis();
    f.BoutonMesure_Click();
    // The run is complete once printing is enabled; up to 20 s are allowed under load.
    QTRY_VERIFY_WITH_TIMEOUT(f.BoutonImprimer->isEnabled(), 20000);
    const std::vector<Echantillon> &points = f.Mesures().Echantillons();
    QCOMPARE(points.size(), std::size_t(500));
    for (std::size_t i = 1; i < points.size(); ++i)
        QVERIFY2(points[i].t - points[i - 1].t >= 0.0005, qPrintable(QString::number(i)));
}

void TestAcquis::arret_puisNouvelleMesure()
{
    FenetreAcquis &f = Acquis();
    VerifierEtat(Pret);
    f.BoutonMesure_Click();
    VerifierEtat(EnCours);
    // 50 points at input 50 put the curve at 390 - 50 = 340, end at PositionX 101, and the tick
    // marks column 101.
    EtatCommun.ValeurEntree = 50;
    Echantillonner(50);
    f.TimerEchelle_Timer();

    f.BoutonAnnulStop_Click();
    VerifierEtat(Arrete);
    QCOMPARE(EtatCommun.PositionX, 101.0);
    QCOMPARE(PointsRougesDansLImage(), 50);
    QCOMPARE(Graphe().Couleur(100, 340), RougeCourbe);
    QCOMPARE(AbscissesDesMarques(), QList<int>{101});

    // A new run clears the old curve and marks; 10 points then a tick give a mark at 61.
    f.BoutonMesure_Click();
    VerifierEtat(EnCours);
    QCOMPARE(PointsRougesDansLImage(), 0);
    QVERIFY(AbscissesDesMarques().isEmpty());
    Echantillonner(10);
    f.TimerEchelle_Timer();
    QVERIFY(EtiquetteA(61, QStringLiteral(" 1")));
}

void TestAcquis::mesureComplete_lectures_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<int>("masque");

    QTest::newRow("8 bits") << "Huit" << 255;
    QTest::newRow("3 bits") << "Trois" << 224;
}

void TestAcquis::mesureComplete_lectures()
{
    QFETCH(QString, resolution);
    QFETCH(int, masque);

    // The slowest base keeps the real timers quiet: each sample is taken by
    // hand once the box's reading has come through the main window.
    FenetreAcquis &f = Acquis();
    // At "1 h" the sampling interval is 30 s and graduations 60 s, so neither timer fires during
    // the loop.
    Item(QStringLiteral("h1"))->trigger();
    Item(resolution)->trigger();
    VerifierEtat(Pret);
    f.BoutonMesure_Click();
    VerifierEtat(EnCours);

    QList<int> lectures;
    for (int i = 0; i < 500; ++i) {
        // 37 is odd, so (i * 37 + 11) % 256 gives 256 distinct bytes before repeating: i = 0 gives
        // 11, i = 1 gives 48, i = 7 gives 270 % 256 = 14.
        const int lecture = (i * 37 + 11) % 256;
        QVERIFY(m_boitier.Ecrire(QByteArray(1, static_cast<char>(lecture))));
        // Waits for the byte written to the pseudo-terminal to reach ValeurEntree through the main
        // window, before sampling it.
        QTRY_COMPARE(EtatCommun.ValeurEntree, lecture);
        lectures << lecture;
        // Just before the 500th point, the run must still be in progress.
        if (i == 499)
            VerifierEtat(EnCours);
        f.Timer_Timer();
    }

    VerifierEtat(Complet);
    QCOMPARE(EtatCommun.PositionX, 551.0);
    QCOMPARE(PointsRougesDansLImage(), 500);
    for (int i = 0; i < 500; ++i)
        QVERIFY2(Graphe().Couleur(51 + i, 390 - (lectures[i] & masque)) == RougeCourbe, qPrintable(QString::number(i)));
    QCOMPARE(EtatCommun.ValeurEntree, lectures.last());
    QTRY_COMPARE(Menu().TextDecimAn->text(), QString::number(lectures.last()));
}

void TestAcquis::mesureEnTempsReel_fenetreModale()
{
    QVERIFY(m_boitier.Ecrire(QByteArray(1, static_cast<char>(200))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 200);

    bool modale = false;
    bool termine = false;
    bool entreeSuivie = false;
    int pointsAttendus = 0;
    // The handler receives the modal window while Can_Click is still inside it; everything is done
    // there and reported through the captured flags, checked once Can_Click returns.
    QuandModal([&](QWidget *fenetre) {
        modale = fenetre == &Acquis();
        Acquis().BoutonMesure->click();
        termine = QTest::qWaitFor([] { return Acquis().BoutonImprimer->isEnabled(); }, 20000);
        pointsAttendus = PointsRougesDansLImage();
        // Each of the 500 columns without red at y 190 (390 - 200) costs 1000, so the total is 500
        // only when the whole curve sits at 190 and no other red pixel exists.
        for (int x = 51; x <= 550; ++x)
            pointsAttendus -= Graphe().Couleur(x, 190) == RougeCourbe ? 0 : 1000;
        // A reading sent during the modal window must still reach the main window's display.
        m_boitier.Ecrire(QByteArray(1, static_cast<char>(77)));
        entreeSuivie = QTest::qWaitFor([] { return Menu().TextDecimAn->text() == u"77"; });
        Acquis().Quitter->trigger();
    });
    Menu().Can_Click();

    QVERIFY(modale);
    QVERIFY(termine);
    QCOMPARE(pointsAttendus, 500);
    QVERIFY(entreeSuivie);
    QVERIFY(!AcquisChargee());
}

void TestAcquis::dechargement_data()
{
    QTest::addColumn<QString>("moyen");
    QTest::addColumn<bool>("decharge");

    // Quitter and the close box unload the window; Escape leaves it loaded and the run going.
    QTest::newRow("Quitter") << "Quitter" << true;
    QTest::newRow("case de fermeture") << "fermeture" << true;
    QTest::newRow("Échap garde la mesure") << "Echap" << false;
}

void TestAcquis::dechargement()
{
    QFETCH(QString, moyen);
    QFETCH(bool, decharge);

    FenetreAcquis &f = Acquis();
    f.show();
    // The QPointer becomes null once the old window is deleted, which the wait below relies on.
    QPointer<FenetreAcquis> ancienne(&f);
    f.Trois->trigger();
    f.s10->trigger();
    f.BoutonMesure_Click();
    Echantillonner(5);

    if (moyen == u"Quitter")
        f.Quitter->trigger();
    else if (moyen == u"fermeture")
        f.close();
    else
        QTest::keyClick(&f, Qt::Key_Escape);

    QCOMPARE(AcquisChargee(), !decharge);
    QVERIFY(ancienne);
    QCOMPARE(ancienne->isVisible(), !decharge);
    QCOMPARE(ancienne->Timer->isActive(), !decharge);
    QCOMPARE(ancienne->TimerEchelle->isActive(), !decharge);
    if (!decharge) {
        // The window kept by Escape is unloaded here so the next test starts fresh.
        DechargerAcquis();
        return;
    }
    // Deletion may come later, so the test waits for it before loading a new window.
    QTRY_VERIFY(!ancienne);

    // The new window must come back with the default settings and an empty graph, not the 3 bits
    // and "10 s" chosen before.
    FenetreAcquis &nouvelle = Acquis();
    QVERIFY(nouvelle.s1->isChecked());
    QVERIFY(nouvelle.Huit->isChecked());
    QVERIFY(!nouvelle.Trois->isChecked());
    QCOMPARE(EtatCommun.NbBitsAcq, 8);
    QCOMPARE(EtatCommun.MasqueAcq, 255);
    QCOMPARE(EtatCommun.UniteBaseAcq, QStringLiteral("sec"));
    QCOMPARE(PointsRougesDansLImage(), 0);
    VerifierEtat(Pret);
}

QTEST_MAIN(TestAcquis)
#include "test_acquis.moc"
