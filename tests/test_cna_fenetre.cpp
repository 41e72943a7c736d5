/*
 * Tests the digital-to-analogue generator window against a pseudo-terminal that stands in for the
 * serial box, so every byte the window sends can be read back. `initTestCase` points `MIVOR_COM1`
 * at that terminal before `Main()` starts the program. The test slots then share one loaded window
 * and the global `EtatCommun` state. Some slots run it modally: they register a handler with
 * `QuandModal`, then call `exec()` or the menu command, and that handler does the work and closes
 * the window. Most slots end by draining the terminal so the next one starts with nothing pending.
 */
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "core/mesure/signaux.h"
#include "generator/fenetre_cna.h"
#include "main_window/fenetre_menu.h"
#include "support/modal.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cmath>

namespace {

// Pixel colours as the surface reports them, without alpha.
constexpr QRgb Rouge = 0xFF0000;
constexpr QRgb Jaune = 0xFFFF00;

// Reads the shared sample table at column x, the pixel row the curve passes through at that
// column.
std::int16_t Echantillon(int x)
{
    return EtatCommun.Echantillons[static_cast<std::size_t>(x)];
}

// The curve passes through every stored sample in this colour, and no pixel
// of the other curve colour is left.
bool CourbeDe(QRgb couleur, QRgb autre)
{
    // Columns 51 to 350 are the 300 columns that hold samples; the first loop checks that the
    // curve crosses each of them in the expected colour.
    const SurfaceGraphe &surface = *Cna().ImageGraphe;
    for (int x = 51; x <= 350; ++x)
        if (surface.Couleur(x, Echantillon(x)) != couleur)
            return false;
    // The second loop scans the whole image, masking alpha with `RGB_MASK`, so a single leftover
    // pixel of the other colour fails the check.
    const QImage &image = surface.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) == autre)
                return false;
    return true;
}

// Each of the 300 samples must equal the rounded formula. For example, at x = 51 the angle is (51
// − 29.5 + 128) / 47.55 ≈ 3.1441, its sine is about −0.0025, and −0.0025 × 127 + 153 rounds to
// 153.
bool SinusParDefaut()
{
    for (int x = 51; x <= 350; ++x)
        if (Echantillon(x) != std::nearbyint(std::sin((x - 29.5 + 128) / 47.55) * 127 + 153))
            return false;
    return true;
}

// Gives each menu entry's text in order, with "-" for a separator, so a whole menu can be compared
// to one list.
QStringList Textes(const QMenu *menu)
{
    QStringList textes;
    for (const QAction *action : menu->actions())
        textes << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return textes;
}

// Sorted object names of the window's checked actions; sorting makes the result independent of
// child order.
QStringList Coches(const FenetreCna &cna)
{
    QStringList coches;
    for (const QAction *action : cna.findChildren<QAction *>())
        if (action->isChecked())
            coches << action->objectName();
    coches.sort();
    return coches;
}

// Status-line text expected with the default port, resolution, time base and repetition.
const QString EtatParDefaut =
    QStringLiteral("Port: Com1    Résolution:  8 bits    Base de Temps: 1 seconde    Répétition:  0");

// Columns from the leftmost to the rightmost dark pixel.
int LargeurEncre(const QImage &image)
{
    // Starts with an empty span (`gauche` past the right edge, `droite` at −1), so an image with
    // no pixel whose grey level is below 128 returns 0.
    int gauche = image.width();
    int droite = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                gauche = qMin(gauche, x);
                droite = qMax(droite, x);
            }
        }
    }
    return droite < 0 ? 0 : droite - gauche + 1;
}

} // namespace

// Slots run in declaration order and share one program instance. Later slots count on earlier
// ones: loading happens in `chargement` and the default-reload check comes last.
class TestCnaFenetre : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The pseudo-terminal must be open before its slave path is exported, so the program opens
        // it as Com1 when `Main()` starts.
        QVERIFY(m_boitier.EstPret());
        qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
        Main();
        // Startup must send exactly two bytes, both zero, which are consumed here so they don't
        // reach `chargement`.
        QCOMPARE(m_boitier.Lire(2), QByteArray(2, '\0'));
    }

    // Loading sends the current value once, fills the panel with it and draws
    // the default sine in red.
    void chargement()
    {
        // The shared state is set before the first `Cna()` call because loading reads it to fill
        // the panel and to pick the byte it sends. Zeroing the table lets the test see which
        // columns loading writes.
        EtatCommun.ValeurSortie = 77;
        EtatCommun.TensionSortie = 3.02F;
        EtatCommun.Echantillons.fill(0);
        FenetreCna &cna = Cna();
        // Exactly one byte, the current value, is sent; the empty `LireDisponible` shows nothing
        // follows it.
        QCOMPARE(m_boitier.Lire(1), QByteArray(1, char(77)));
        QCOMPARE(m_boitier.LireDisponible(), QByteArray());

        QCOMPARE(cna.TexteTension->text(), QStringLiteral("3.02"));
        QCOMPARE(cna.TextSimul->text(), QStringLiteral("77"));
        // Worked example: 77 = 64 + 8 + 4 + 1, which is binary 1001101; read from bit 0 upward
        // that gives 1,0,1,1,0,0,1,0.
        const char *bits = "10110010"; // bit 0 first
        for (int i = 0; i < 8; ++i)
            QCOMPARE(cna.TextBit[static_cast<std::size_t>(i)]->text(), QString(QChar::fromLatin1(bits[i])));

        QCOMPARE(EtatCommun.NbBitsCna, 8);
        QCOMPARE(EtatCommun.RepetitionsCna, 0.0);
        // With 8 bits the mask keeps all of a byte (255).
        QCOMPARE(EtatCommun.MasqueCna, 255);
        QCOMPARE(EtatCommun.LibelleBitsCna, QStringLiteral(" bits"));
        QCOMPARE(EtatCommun.DiviseurCna, 1);
        QCOMPARE(EtatCommun.Graduation, 1.0);
        QCOMPARE(EtatCommun.PasGraduation, 1.0);
        QCOMPARE(EtatCommun.LibelleBaseCna, QStringLiteral("1 seconde"));
        QCOMPARE(EtatCommun.UniteBaseCna, QStringLiteral("sec"));

        QVERIFY(SinusParDefaut());
        // Columns 50 and 351 stay at the zero written before loading, so loading writes only the
        // 300 sample columns.
        QCOMPARE(Echantillon(50), std::int16_t(0));
        QCOMPARE(Echantillon(351), std::int16_t(0));
        QVERIFY(CourbeDe(Rouge, Jaune));
        QCOMPARE(cna.TextPort->text(), EtatParDefaut);
        // Only the 8-bit resolution ("Huit") and the one-second base ("sec1") are checked after
        // loading.
        QCOMPARE(Coches(cna), QStringList({QStringLiteral("Huit"), QStringLiteral("sec1")}));
        QVERIFY(cna.BoutonImprimer->isEnabled());
        // The stop button and the plot title start hidden and only appear while a trace runs or
        // prints.
        QVERIFY(cna.BoutonArreter->isHidden());
        QVERIFY(cna.TextTitre->isHidden());
    }

    void disposition()
    {
        FenetreCna &cna = Cna();
        QCOMPARE(cna.windowTitle(), QStringLiteral("Conversion Numérique - Analogique"));
        QCOMPARE(cna.Client->size(), QSize(634, 432));
        QCOMPARE(cna.ImageGraphe->geometry(), QRect(224, 40, 405, 313));
        // The drawing image is 4 pixels narrower and shorter than the widget's geometry (401×309
        // against 405×313).
        QCOMPARE(cna.ImageGraphe->Image().size(), QSize(401, 309));
        QCOMPARE(cna.ImageGraphe->Fond(), QColor(Qt::white));
        QCOMPARE(cna.TextPort->geometry(), QRect(8, 8, 617, 19));
        QVERIFY(!cna.TextPort->isEnabled());
        QCOMPARE(cna.TextPort->toolTip(), QStringLiteral("Adresse actuelle du Port"));
        QCOMPARE(cna.TextTitre->text(), QStringLiteral("Titre du tracé"));
        QCOMPARE(cna.FrameImpression->geometry(), QRect(0, 88, 217, 297));
        QCOMPARE(cna.FrameTension->title(), QStringLiteral("Tension (V)"));
        QCOMPARE(cna.FrameOptionBinaire->title(), QStringLiteral("Contenu du Port (Binaire)"));
        QCOMPARE(cna.FrameOption->title(), QStringLiteral("Contenu du Port (Décimal)"));
        QCOMPARE(cna.BoutonSortir->text(), QStringLiteral("Envoyer"));
        QCOMPARE(cna.BoutonSortir->geometry(), QRect(304, 376, 65, 25));
        QCOMPARE(cna.BoutonArreter->text(), QStringLiteral("Arrêter"));
        QCOMPARE(cna.BoutonImprimer->toolTip(), QStringLiteral("Imprimer la courbe"));
        for (QPushButton *plus : {cna.Plus, cna.BPDecPlus})
            QCOMPARE(plus->toolTip(), QStringLiteral("Augmenter la tension"));
        for (QPushButton *moins : {cna.Moins, cna.BpDecMoins})
            QCOMPARE(moins->toolTip(), QStringLiteral("Diminuer la tension"));
        // Weights read 1, 2, 4 … 128 for bits 0 to 7. Each bit's frame sits left of the previous
        // one, so bit 7 is leftmost, as a binary number is written.
        for (int i = 0; i < 8; ++i) {
            const auto n = static_cast<std::size_t>(i);
            QCOMPARE(cna.Text1[n]->text(), QString::number(1 << i));
            QVERIFY(!cna.TextBit[n]->isEnabled());
            QVERIFY(!cna.Text1[n]->isEnabled());
            if (i > 0)
                QVERIFY(cna.FrameBit[n]->x() < cna.FrameBit[n - 1]->x());
        }
        QVERIFY(!cna.Frame2->isEnabled());
        QVERIFY(!cna.Frame3->isEnabled());
        QCOMPARE(cna.palette().color(QPalette::Window), QColor(192, 192, 192));
        // `findChild` finds each widget by its object name, including the indexed names such as
        // "TextBit(7)" used for array members.
        for (const char *nom : {"TextPort", "ImageGraphe", "BoutonSortir", "TextBit(7)", "Text1(0)", "FrameBit(3)",
                                "TexteTension", "TextSimul", "Moins", "BPDecPlus", "Frame2", "Frame3"})
            QVERIFY2(cna.findChild<QWidget *>(QLatin1String(nom)), nom);
    }

    void minuteries()
    {
        const FenetreCna &cna = Cna();
        // The sample timer fires every millisecond and the graduation timer every second; neither
        // runs until a trace starts.
        QCOMPARE(cna.Timer->interval(), 1);
        QCOMPARE(cna.TimerEchelle->interval(), 1000);
        QCOMPARE(cna.Timer->timerType(), Qt::PreciseTimer);
        QCOMPARE(cna.TimerEchelle->timerType(), Qt::PreciseTimer);
        QVERIFY(!cna.Timer->isActive());
        QVERIFY(!cna.TimerEchelle->isActive());
    }

    void menus()
    {
        const FenetreCna &cna = Cna();
        QStringList barre;
        for (const QAction *action : cna.BarreMenus->actions())
            barre << action->text();
        // Two top-level titles keep two trailing spaces, so the comparison needs them exactly.
        QCOMPARE(barre, QStringList({"Signaux  ", "Réglages  ", "Quitter"}));
        QCOMPARE(Textes(cna.Signaux),
                 QStringList({"Tracer", "-", "Sinus", "Carré", "Triangle", "Rampe", "Echelon", "Impulsion", "-",
                              "Ouvrir un signal...", "Enregistrer le signal...", "-", "Copier le graphique"}));
        QCOMPARE(Textes(cna.Regler), QStringList({"Base de Temps", "Résolution", "Répétition", "Vitesse maximale"}));
        QCOMPARE(Textes(cna.Temps), QStringList({"1 seconde", "5 secondes", "10 secondes", "1 minute"}));
        QCOMPARE(Textes(cna.Resolution),
                 QStringList({"1bit", "2 bits", "3 bits", "4 bits", "5 bits", "6 bits", "7 bits", "8 bits"}));
        // These object names are the ones other slots pass to `findChild` or use through the
        // members.
        QCOMPARE(cna.Un->objectName(), QStringLiteral("Un"));
        QCOMPARE(cna.six->objectName(), QStringLiteral("six"));
    }

    // Opening "Signaux  " redraws the table in yellow and stops a timer-driven
    // run, its graduation timer and the table left as they were.
    void menuSignauxOuvert()
    {
        FenetreCna &cna = Cna();
        // The ramp replaces the default sine, so the redraw can be checked against a different
        // table.
        cna.Rampe_Click();
        const auto table = EtatCommun.Echantillons;
        QVERIFY(CourbeDe(Rouge, Jaune));
        // Fakes a trace in progress: stop button shown, both flags set, both timers running.
        cna.BoutonArreter->show();
        EtatCommun.TraceAutorise = true;
        EtatCommun.TraceEnCours = true;
        cna.Timer->start();
        cna.TimerEchelle->start();
        // Emitting `aboutToShow` runs the window's handler without opening the menu on screen.
        emit cna.Signaux->aboutToShow();
        QVERIFY(!cna.Timer->isActive());
        // The handler leaves the graduation timer running, so the test stops it here to keep it
        // from firing during later slots.
        QVERIFY(cna.TimerEchelle->isActive());
        cna.TimerEchelle->stop();
        QVERIFY(cna.BoutonArreter->isHidden());
        QVERIFY(!EtatCommun.TraceAutorise);
        QVERIFY(!EtatCommun.TraceEnCours);
        QVERIFY(CourbeDe(Jaune, Rouge));
        // The handler only recolours the existing table; its values are unchanged.
        QVERIFY(EtatCommun.Echantillons == table);
        QCOMPARE(cna.TextPort->text(), EtatParDefaut);
    }

    // The main window's command shows the generator modally; "Quitter" ends
    // it and unloads it, timers stopped.
    void ouvertureModale()
    {
        // `QPointer` turns null once the window object is deleted, which is how the unload is
        // observed after `exec` returns.
        QPointer<FenetreCna> ouverte;
        bool modale = false;
        // The handler receives the modal widget; it starts the graduation timer first so that
        // "Quitter" is seen stopping a running timer.
        QuandModal([&](QWidget *modal) {
            ouverte = qobject_cast<FenetreCna *>(modal);
            modale = ouverte && ouverte->isModal();
            if (ouverte) {
                ouverte->TimerEchelle->start();
                ouverte->Quitter->trigger();
            }
        });
        Menu().Cvna_Click();
        QVERIFY(modale);
        // Unloading happens before the main window's command returns, even if the object itself is
        // deleted later.
        QVERIFY(!CnaChargee());
        if (ouverte) {
            QVERIFY(!ouverte->TimerEchelle->isActive());
            QVERIFY(!ouverte->Timer->isActive());
        }
        // `QTRY_VERIFY` keeps processing events until the pointer is null, so the deletion gets a
        // chance to happen.
        QTRY_VERIFY(ouverte.isNull());
        // Discards the value byte sent when the window opened.
        m_boitier.LireDisponible();
    }

    // Focus goes to "Envoyer" only when it can take it.
    void focusEnvoyer()
    {
        bool focusSurEnvoyer = false;
        bool focusEvite = false;
        // `Init` is called twice inside one modal session: focus must skip a disabled "Envoyer"
        // and land on it once it is enabled again.
        QuandModal([&](QWidget *) {
            FenetreCna &cna = Cna();
            cna.TextPort->setFocus();
            cna.BoutonSortir->setEnabled(false);
            cna.Init();
            focusEvite = cna.focusWidget() != cna.BoutonSortir;
            cna.BoutonSortir->setEnabled(true);
            cna.Init();
            focusSurEnvoyer = cna.focusWidget() == cna.BoutonSortir;
            cna.close();
        });
        // `close()` in the handler ends this `exec` and unloads the window, which the `CnaChargee`
        // check confirms.
        Cna().exec();
        QVERIFY(focusEvite);
        QVERIFY(focusSurEnvoyer);
        QVERIFY(!CnaChargee());
        m_boitier.LireDisponible();
    }

    // Right after opening, Enter plays the table: the panel's buttons are
    // only reached on purpose.
    void entreeALOuverture()
    {
        // Starts with an empty terminal so the four bytes read below are the opening value and the
        // first played samples.
        m_boitier.LireDisponible();
        EtatCommun.ValeurSortie = 100;
        EtatCommun.TensionSortie = 3.92F;
        QString focus;
        QString panneauAvant;
        QString panneauApres;
        bool lectureLancee = false;
        QuandModal([&](QWidget *) {
            FenetreCna &cna = Cna();
            // The focus widget is only meaningful once the window is active; if activation times
            // out, the key goes to the window itself.
            QWidget *cible = QTest::qWaitForWindowActive(&cna) ? QApplication::focusWidget() : nullptr;
            focus = cible ? cible->objectName() : QString();
            // Tension and decimal value together; if Enter had reached a plus or minus button,
            // this text would change.
            const auto panneau = [&cna] { return cna.TexteTension->text() + u'|' + cna.TextSimul->text(); };
            panneauAvant = panneau();
            QTest::keyClick(cible ? cible : &cna, Qt::Key_Return);
            panneauApres = panneau();
            // Waits until the output index has moved more than two samples past
            // `PremierEchantillon`, so at least three samples have gone out to make up the four
            // bytes read after the window closes.
            lectureLancee = QTest::qWaitFor([] { return EtatCommun.IndexSortie > PremierEchantillon + 2; });
            cna.Quitter->trigger();
        });
        Cna().exec();
        QCOMPARE(focus, QStringLiteral("BoutonSortir"));
        QCOMPARE(panneauApres, panneauAvant);
        QVERIFY(lectureLancee);
        // The value once at opening, then the first samples of the default sine.
        const QByteArray recus = m_boitier.Lire(4);
        QCOMPARE(recus, QByteArray::fromHex("647f8285"));
        m_boitier.LireDisponible();
    }

    // Every weight shows whole: its ink spans as wide as in a box of the
    // same font wide enough for any text.
    void poidsEntiers_data()
    {
        // One row per bit, named after its weight, so a failure names the weight that is clipped.
        QTest::addColumn<int>("bit");
        for (int bit = 0; bit < 8; ++bit)
            QTest::newRow(qPrintable(QString::number(1 << bit))) << bit;
    }

    void poidsEntiers()
    {
        QFETCH(int, bit);
        // `Cna()` is shown without `exec` here, and the window must be exposed before its weights
        // can be grabbed.
        QLineEdit *poids = Cna().Text1[static_cast<std::size_t>(bit)];
        Cna().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Cna()));
        // The reference field copies the weight's font, palette, frameless look and disabled
        // state, so only the width differs.
        QLineEdit large(poids->text());
        large.setFont(poids->font());
        large.setPalette(poids->palette());
        large.setFrame(false);
        large.setEnabled(false);
        // At 200 pixels wide the reference never clips, so its ink width is the full width of the
        // digits.
        large.setFixedSize(200, poids->height());
        const int attendue = LargeurEncre(large.grab().toImage());
        QVERIFY(attendue > 0);
        // Equal ink widths mean the weight field shows every digit; a clipped field would show
        // less ink.
        QCOMPARE(LargeurEncre(poids->grab().toImage()), attendue);
        Cna().close();
        m_boitier.LireDisponible();
    }

    // A new load brings the default sine and settings back.
    void rechargement()
    {
        // The first session moves every checked setting away from its default, then closes, which
        // unloads the window.
        QuandModal([](QWidget *) {
            Cna().Carre->trigger();
            Cna().Trois->trigger();
            Cna().mn1->trigger();
            Cna().Performance->trigger();
            Cna().close();
        });
        Cna().exec();
        QVERIFY(!CnaChargee());
        // The square wave's sample at column 100 is still in the shared table after unloading;
        // only a new load replaces it.
        QCOMPARE(Echantillon(100), std::int16_t(25));

        QStringList coches;
        bool sinusRouge = false;
        QString etat;
        // The second session checks, inside the newly loaded window, that checks, curve and status
        // are back to their defaults.
        QuandModal([&](QWidget *) {
            coches = Coches(Cna());
            sinusRouge = SinusParDefaut() && CourbeDe(Rouge, Jaune);
            etat = Cna().TextPort->text();
            Cna().Quitter->trigger();
        });
        Cna().exec();
        QCOMPARE(coches, QStringList({QStringLiteral("Huit"), QStringLiteral("sec1")}));
        QVERIFY(sinusRouge);
        QCOMPARE(etat, EtatParDefaut);
        QCOMPARE(EtatCommun.MasqueCna, 255);
        QCOMPARE(EtatCommun.DiviseurCna, 1);
        m_boitier.LireDisponible();
    }

private:
    // Each byte the window writes to Com1 arrives here; `Lire` takes a count, and `LireDisponible`
    // takes whatever is pending.
    PseudoTerminal m_boitier;
};

QTEST_MAIN(TestCnaFenetre)
#include "test_cna_fenetre.moc"
