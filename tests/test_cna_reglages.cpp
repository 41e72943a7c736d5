/*
 * Checks the generator window's menu settings: resolution, time base, maximum speed and the
 * repetition prompt. Each test reads the shared state fields, the menu check marks found by Coches
 * and the status line built by Etat. init leaves a red curve and a running sample timer. A yellow
 * curve found by CourbeDe, together with a stopped timer, therefore shows that the setting redrew
 * the graph. Repondre answers each input window that a menu item opens, in turn, and records what
 * each one showed.
 */
#include "core/dialogues/fenetre_valeur.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "generator/fenetre_cna.h"
#include "support/modal.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

// Pixel colours as the surface reports them, without alpha.
constexpr QRgb Rouge = 0xFF0000;
// The colour that every redraw checked here is expected to produce, as opposed to the red left by
// init.
constexpr QRgb Jaune = 0xFFFF00;

// A sentinel answer that presses Cancel instead of typing text.
const QString Annuler = QStringLiteral("<Annuler>");

// Tests the pixel at each column from 51 to 350, at the height held by that column's sample. It
// returns false at the first mismatch.
bool CourbeDe(QRgb couleur)
{
    for (int x = 51; x <= 350; ++x)
        if (Cna().ImageGraphe->Couleur(x, EtatCommun.Echantillons[static_cast<std::size_t>(x)]) != couleur)
            return false;
    return true;
}

// findChild returns nullptr when no action carries that object name.
QAction *Item(const QString &nom)
{
    return Cna().findChild<QAction *>(nom);
}

// The names of the checked actions, in menu order; a single-item list proves that only one mark is
// set.
QStringList Coches(const QMenu *menu)
{
    QStringList coches;
    for (const QAction *action : menu->actions())
        if (action->isChecked())
            coches << action->objectName();
    return coches;
}

// What the input window showed when it asked.
struct Invite {
    // champ is the field text, selection its selected part, texte the prompt label and titre the
    // window title.
    QString champ;
    QString selection;
    QString texte;
    QString titre;
};

// Answers the next prompts in turn, noting what each one showed.
void Repondre(const QStringList &reponses, QList<Invite> *invites)
{
    // With no answers left, no handler is armed, so the recursion ends.
    if (reponses.isEmpty())
        return;
    QuandModal([reponses, invites](QWidget *modal) {
        // Modal widgets other than the input window are skipped.
        auto *valeur = qobject_cast<FenetreValeur *>(modal);
        if (!valeur)
            return;
        invites->append({valeur->TexteValeur->text(), valeur->TexteValeur->selectedText(), valeur->Texte->text(),
                         valeur->windowTitle()});
        // The handler for the next prompt is armed before this one is answered. A prompt reopened
        // from within OK_Click after an out-of-range answer then already has its reply, as in
        // "30001 puis 7".
        Repondre(reponses.mid(1), invites);
        if (reponses.first() == Annuler) {
            valeur->Annuler_Click();
        } else {
            valeur->TexteValeur->setText(reponses.first());
            valeur->OK_Click();
        }
    });
}

QString Etat(const QString &resolution, const QString &base, const QString &repetitions)
{
    // Fields are separated by four spaces; each part passed in carries its own leading space, e.g.
    // " 3 bits".
    return QStringLiteral("Port: Com1    Résolution: ") + resolution + QStringLiteral("    Base de Temps: ") + base
           + QStringLiteral("    Répétition: ") + repetitions;
}

} // namespace

class TestCnaReglages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Makes the status line start with "Port: Com1".
        EtatCommun.NomPort = QStringLiteral("Com1");
    }

    // A red curve and a running sample timer, so that each Init shows.
    void init()
    {
        Cna().Sinus_Click();
        Cna().Timer->start();
    }

    void cleanup()
    {
        Cna().Timer->stop();
    }

    void resolution_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("nbBits");
        QTest::addColumn<int>("masque");
        QTest::addColumn<QString>("libelle");
        // The mask keeps the top nbBits bits, e.g. 3 bits gives 11100000 = 224. Only one bit takes
        // the singular label.
        QTest::newRow("1bit") << "Un" << 1 << 128 << " bit";
        QTest::newRow("2 bits") << "Deux" << 2 << 192 << " bits";
        QTest::newRow("3 bits") << "Trois" << 3 << 224 << " bits";
        QTest::newRow("4 bits") << "Quatre" << 4 << 240 << " bits";
        QTest::newRow("5 bits") << "Cinq" << 5 << 248 << " bits";
        QTest::newRow("6 bits") << "six" << 6 << 252 << " bits";
        QTest::newRow("7 bits") << "Sept" << 7 << 254 << " bits";
        QTest::newRow("8 bits") << "Huit" << 8 << 255 << " bits";
    }

    // Each item sets its fields and its own mark alone, and redraws; chosen
    // again, it does all of it again.
    void resolution()
    {
        QFETCH(QString, item);
        QFETCH(int, nbBits);
        QFETCH(int, masque);
        QFETCH(QString, libelle);
        // The second pass proves that choosing the checked item again redoes everything, including
        // the redraw.
        for (int fois = 0; fois < 2; ++fois) {
            Cna().Sinus_Click();
            Cna().Timer->start();
            Item(item)->trigger();
            QCOMPARE(EtatCommun.NbBitsCna, nbBits);
            QCOMPARE(EtatCommun.MasqueCna, masque);
            QCOMPARE(EtatCommun.LibelleBitsCna, libelle);
            QCOMPARE(Coches(Cna().Resolution), QStringList(item));
            // With no repetition count set, the status line ends with " 0".
            QCOMPARE(Cna().TextPort->text(),
                     Etat(QStringLiteral(" %1").arg(nbBits) + libelle, EtatCommun.LibelleBaseCna, QStringLiteral(" 0")));
            QVERIFY(CourbeDe(Jaune));
            QVERIFY(!Cna().Timer->isActive());
        }
    }

    void baseDeTemps_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("diviseur");
        QTest::addColumn<int>("intervalle");
        QTest::addColumn<double>("graduation");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("unite");
        // The scale timer's interval is the divisor times 1000 ms. One minute shows graduation 1.0
        // in "min" rather than 60 in seconds.
        QTest::newRow("1 seconde") << "sec1" << 1 << 1000 << 1.0 << "1 seconde" << "sec";
        QTest::newRow("5 secondes") << "s5" << 5 << 5000 << 5.0 << "5 secondes" << "sec";
        QTest::newRow("10 secondes") << "s10" << 10 << 10000 << 10.0 << "10 secondes" << "sec";
        QTest::newRow("1 minute") << "mn1" << 60 << 60000 << 1.0 << "1 minute" << "min";
    }

    void baseDeTemps()
    {
        QFETCH(QString, item);
        QFETCH(int, diviseur);
        QFETCH(int, intervalle);
        QFETCH(double, graduation);
        QFETCH(QString, libelle);
        QFETCH(QString, unite);
        Item(item)->trigger();
        QCOMPARE(EtatCommun.DiviseurCna, diviseur);
        QCOMPARE(Cna().TimerEchelle->interval(), intervalle);
        // The sample timer stays at 1 ms whatever the time base.
        QCOMPARE(Cna().Timer->interval(), 1);
        QCOMPARE(EtatCommun.Graduation, graduation);
        QCOMPARE(EtatCommun.PasGraduation, graduation);
        QCOMPARE(EtatCommun.LibelleBaseCna, libelle);
        QCOMPARE(EtatCommun.UniteBaseCna, unite);
        QCOMPARE(Coches(Cna().Temps), QStringList(item));
        QVERIFY(Cna().TextPort->text().contains(QStringLiteral("    Base de Temps: ") + libelle + QStringLiteral("    ")));
        QVERIFY(CourbeDe(Jaune));
        QVERIFY(!Cna().Timer->isActive());
    }

    void vitesseMaximale_data()
    {
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<double>("repetitions");
        QTest::addColumn<QString>("etat");
        // In maximum speed, "Vitesse maximale" replaces the time-base field of the status line.
        QTest::newRow("défauts") << "Huit" << 0.0
                                 << "Port: Com1    Résolution:  8 bits    Vitesse maximale    Répétition:  0";
        QTest::newRow("1bit, 2.5 fois") << "Un" << 2.5
                                        << "Port: Com1    Résolution:  1 bit    Vitesse maximale    Répétition:  2.5";
    }

    // Switching on reads the mark as it was, greys the time base, hides the
    // panel and rewrites the status line without redrawing; switching off
    // undoes all of it and redraws.
    void vitesseMaximale()
    {
        QFETCH(QString, resolution);
        QFETCH(double, repetitions);
        QFETCH(QString, etat);
        FenetreCna &cna = Cna();
        Item(resolution)->trigger();
        EtatCommun.RepetitionsCna = repetitions;
        cna.Sinus_Click();
        cna.Timer->start();
        // Kept so that switching off can be checked to restore the same line.
        const QString etatBase = cna.TextPort->text();

        cna.Performance->trigger();
        QVERIFY(cna.Performance->isChecked());
        QVERIFY(!cna.Temps->menuAction()->isEnabled());
        QVERIFY(cna.FrameOptionBinaire->isHidden());
        QVERIFY(cna.FrameTension->isHidden());
        QVERIFY(cna.FrameOption->isHidden());
        QCOMPARE(cna.TextPort->text(), etat);
        // A curve still red and a timer still active prove that switching on did not redraw.
        QVERIFY(CourbeDe(Rouge));
        QVERIFY(cna.Timer->isActive());

        cna.Performance->trigger();
        QVERIFY(!cna.Performance->isChecked());
        QVERIFY(cna.Temps->menuAction()->isEnabled());
        QVERIFY(!cna.FrameOptionBinaire->isHidden());
        QVERIFY(!cna.FrameTension->isHidden());
        QVERIFY(!cna.FrameOption->isHidden());
        QCOMPARE(cna.TextPort->text(), etatBase);
        QVERIFY(CourbeDe(Jaune));
        QVERIFY(!cna.Timer->isActive());
        // Reset so that other tests start with no repetition count.
        EtatCommun.RepetitionsCna = 0;
    }

    // Called straight, as a test or a script would, the switch behaves alike.
    void vitesseMaximaleDirecte()
    {
        // Called without the action, the handler still toggles the check mark itself.
        Cna().Performance_Click();
        QVERIFY(Cna().Performance->isChecked());
        QVERIFY(Cna().FrameOption->isHidden());
        Cna().Performance_Click();
        QVERIFY(!Cna().Performance->isChecked());
        QVERIFY(!Cna().FrameOption->isHidden());
    }

    void repetition_data()
    {
        QTest::addColumn<double>("avant");
        QTest::addColumn<QStringList>("reponses");
        QTest::addColumn<double>("apres");
        QTest::addColumn<bool>("accepte");
        // Leading digits are kept and letters give 0. Blanks are dropped and &H reads hex, so "
        // &H1 0" gives 16. 30001 and -1 are out of range and asked again.
        QTest::newRow("12abc") << 0.0 << QStringList{"12abc"} << 12.0 << true;
        QTest::newRow("lettres") << 5.0 << QStringList{"abc"} << 0.0 << true;
        QTest::newRow("2.5") << 0.0 << QStringList{"2.5"} << 2.5 << true;
        QTest::newRow("30000") << 0.0 << QStringList{"30000"} << 30000.0 << true;
        QTest::newRow("blancs et &H") << 0.0 << QStringList{" &H1 0"} << 16.0 << true;
        QTest::newRow("30001 puis 7") << 3.0 << QStringList{"30001", "7"} << 7.0 << true;
        QTest::newRow("-1 puis 0") << 4.0 << QStringList{"-1", "0"} << 0.0 << true;
        QTest::newRow("annulé") << 3.0 << QStringList{Annuler} << 3.0 << false;
        QTest::newRow("30001 puis annulé") << 3.0 << QStringList{"30001", Annuler} << 3.0 << false;
    }

    // The prompt shows the count in number-text form, selected; an answer out
    // of range asks again with the count unchanged; a cancel changes nothing.
    void repetition()
    {
        QFETCH(double, avant);
        QFETCH(QStringList, reponses);
        QFETCH(double, apres);
        QFETCH(bool, accepte);
        EtatCommun.RepetitionsCna = avant;
        // -1 marks the remaining count as untouched, so the test can tell that an accepted answer
        // copied the count into it.
        EtatCommun.RepetitionsRestantes = -1;
        Cna().Sinus_Click();
        Cna().Timer->start();
        QList<Invite> invites;
        Repondre(reponses, &invites);
        Cna().Repetition->trigger();

        QCOMPARE(invites.size(), reponses.size());
        // The field shows the old count with a leading space, e.g. 3 shows " 3", and is selected
        // whole.
        const QString champ = QStringLiteral(" %1").arg(avant);
        for (const Invite &invite : invites) {
            QCOMPARE(invite.champ, champ);
            QCOMPARE(invite.selection, champ);
            QCOMPARE(invite.texte, QStringLiteral("Répéter le Graphe   (0 à 30000)... fois."));
            QCOMPARE(invite.titre, QStringLiteral("Répétition du graphe"));
        }
        QCOMPARE(EtatCommun.RepetitionsCna, apres);
        QCOMPARE(EtatCommun.RepetitionsRestantes, accepte ? apres : -1.0);
        // An accepted answer redraws and stops the timer; a cancel leaves the red curve and the
        // running timer.
        QCOMPARE(CourbeDe(Jaune), accepte);
        QCOMPARE(Cna().Timer->isActive(), !accepte);
        if (accepte)
            QVERIFY(Cna().TextPort->text().endsWith(QStringLiteral("Répétition:  %1").arg(apres)));
        EtatCommun.RepetitionsCna = 0;
    }
};

QTEST_MAIN(TestCnaReglages)
#include "test_cna_reglages.moc"
