/*
 * Tests the acquisition window's save and copy features: the save button and its menu, the
 * measures file and clipboard text, the exported graph, and the folder remembered between dialogs.
 * initTestCase starts a box process and passes its serial path through MIVOR_COM1 before Main()
 * opens the port. Many tests then make runs by hand: they choose the slow 1-hour base and call
 * Timer_Timer with EtatCommun.ValeurEntree set. A few wait for real runs fed by the box. Modal
 * dialogs are answered by QuandModal callbacks registered before the action that opens them. Saved
 * files are read back raw or through pandas in a Python process and compared with the window's
 * record from Mesures().
 */
#include "acquisition/fenetre_acquis.h"
#include "core/dialogues/exportation.h"
#include "core/dialogues/fenetre_msg.h"
#include "core/etat/etat_commun.h"
#include "core/fichiers/tableau_mesures.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "generator/fenetre_cna.h"
#include "main_window/fenetre_menu.h"
#include "support/modal.h"
#include "support/processus_boitier.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// qRgb sets the alpha byte to opaque. Masking it off gives the same form that `pixel & RGB_MASK`
// produces, so the two can be compared directly.
const QRgb RougeCourbe = qRgb(255, 0, 0) & RGB_MASK;

FenetreAcquis &F()
{
    return Acquis();
}

// The four save and copy actions of MenuEnregistrer, without its separator. Their enabled state
// must follow the button's.
QList<QAction *> ItemsEnregistrer()
{
    return {F().EnregistrerMesures, F().CopierMesures, F().EnregistrerGraphique, F().CopierGraphique};
}

// The save button and every item of its menu, shortcuts included.
bool EnregistrementActif()
{
    // The result equals the button's state only if all four items agree with it. One item that
    // differs makes the result the opposite. For example, if the button is enabled but
    // CopierGraphique is disabled, the function returns false, and `EnregistrementActif() ==
    // actif` fails for an expected true.
    const bool actif = F().BoutonEnregistrer->isEnabled();
    for (QAction *item : ItemsEnregistrer())
        if (item->isEnabled() != actif)
            return !actif;
    return actif;
}

// A run of as many points, each reading given by hand.
void Echantillonner(int points, int lecture = 100)
{
    // Each call to Timer_Timer takes one sample of the value just set. With the default lecture of
    // 100 the readings are 100, 107, 114 and so on, wrapping modulo 256 after about 22 points. The
    // varied readings keep the samples from all being equal.
    for (int i = 0; i < points; ++i) {
        EtatCommun.ValeurEntree = (lecture + 7 * i) % 256;
        F().Timer_Timer();
    }
}

QByteArray Lire(const QString &chemin)
{
    QFile fichier(chemin);
    // A file that cannot be opened reads as an empty array, so a missing file fails the comparison
    // instead of stopping the test.
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Notes the time on a clock when a button becomes enabled.
class TemoinActivation : public QObject {
public:
    // The filter is installed on the watched button only. The clock is held by reference, so it
    // must outlive this object; the tests declare the clock first.
    TemoinActivation(QWidget *bouton, const QElapsedTimer &horloge) : m_bouton(bouton), m_horloge(horloge)
    {
        bouton->installEventFilter(this);
    }
    std::optional<double> Secondes() const { return m_secondes; }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        // Events before horloge.start() are ignored because an unstarted QElapsedTimer is invalid.
        // Each later enabling overwrites the time, so the last one is kept.
        if (objet == m_bouton && evenement->type() == QEvent::EnabledChange && m_bouton->isEnabled()
            && m_horloge.isValid())
            m_secondes = m_horloge.nsecsElapsed() / 1e9;
        // Returning false lets the event reach the button as usual.
        return false;
    }

private:
    QWidget *m_bouton;
    const QElapsedTimer &m_horloge;
    std::optional<double> m_secondes;
};

// The rows pandas reads from the file, as "t N U" lines.
QStringList LuParPandas(const QString &chemin, QString &erreurs)
{
    // pandas is given the semicolon separator and the decimal comma. skiprows=[1] drops the units
    // row that follows the header. The asserts make Python exit non-zero if the columns are not
    // exactly t, N, U or are not numeric. Each row is printed with t at four decimals, N as an
    // integer and U at three decimals, which is the same formatting the callers rebuild on the C++
    // side.
    const QString script = QStringLiteral(
        "import sys, pandas\n"
        "d = pandas.read_csv(sys.argv[1], sep=';', decimal=',', skiprows=[1])\n"
        "assert list(d.columns) == ['t', 'N', 'U'], list(d.columns)\n"
        "assert all(d[c].dtype.kind in 'fi' for c in d.columns), d.dtypes\n"
        "for t, n, u in d.itertuples(index=False):\n"
        "    print('%.4f %d %.3f' % (t, n, u))\n");
    QProcess python;
    // Debian's own Python, which has Debian's pandas.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, chemin});
    // After 60 seconds without finishing, the caller gets an empty list and erreurs stays
    // unchanged.
    if (!python.waitForFinished(60000))
        return {};
    // Standard error is kept even on success, so the caller can show pandas' message when the row
    // count is wrong.
    erreurs = QString::fromUtf8(python.readAllStandardError());
    if (python.exitCode() != 0)
        return {};
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestAcquisExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bouton_dansLeBandeau();
    void bouton_ouvreSonMenu();
    void bouton_etats_data();
    void bouton_etats();
    // First of those that save through the dialog: it starts in the
    // documents folder only until a folder has been chosen.
    void enregistrerMesures_dialogue_data();
    void enregistrerMesures_dialogue();
    void mesureSurLeBoitier_fichierRelu();
    void troisMesuresUneSeconde_tempsCroissants();
    void reglagePendantLaMesure_releveRecommence_data();
    void reglagePendantLaMesure_releveRecommence();
    void enregistrerMesures_impossible();
    void remplacement_data();
    void remplacement();
    void nomDejaPris_pasPropose();
    void dossierRetenu_entreFenetres();
    void copierMesures();
    void enregistrerGraphique_data();
    void enregistrerGraphique();
    void enregistrerGraphique_formatDuFiltre();
    void copierGraphique_titre_data();
    void copierGraphique_titre();
    void generateur_copierLeGraphique();

private:
    // The box process. It runs for the whole test case and is built with a triangle input.
    std::unique_ptr<ProcessusBoitier> m_boitier;
    // A temporary home folder, so the dialogs open in a Documents folder made for the test.
    QTemporaryDir m_maison;
    // Where most tests save their files. It is shared by every test, so names already saved here
    // can affect later dialogs.
    QTemporaryDir m_dossier;
};

void TestAcquisExport::initTestCase()
{
    QVERIFY(m_maison.isValid());
    QVERIFY(m_dossier.isValid());
    // The dialogs open in a documents folder that is not the user's.
    qputenv("HOME", m_maison.path().toLocal8Bit());
    QVERIFY(QDir(m_maison.path()).mkpath(QStringLiteral("Documents")));
    const QStringList triangle{QStringLiteral("--entree"), QStringLiteral("triangle:2")};
    m_boitier = std::make_unique<ProcessusBoitier>(qEnvironmentVariable("MIVOR_BOITIER"), triangle);
    QVERIFY(!m_boitier->Esclave().isEmpty());
    // The port path must be in the environment before Main(), which opens the port checked on the
    // next line.
    qputenv("MIVOR_COM1", m_boitier->Esclave().toLocal8Bit());
    Main();
    QVERIFY(Menu().MSComm1.EstOuvert());
}

void TestAcquisExport::init()
{
    // Unloads the acquisition window before each test. Tests that use F() then get the window back
    // through Acquis().
    DechargerAcquis();
}

void TestAcquisExport::cleanup()
{
    // Several tests set a French or C locale, and the number formats in files and readouts follow
    // the default locale. Resetting it here keeps one test's locale out of the next.
    QLocale::setDefault(QLocale::system());
}

void TestAcquisExport::bouton_dansLeBandeau()
{
    FenetreAcquis &f = F();
    QPushButton *bouton = f.BoutonEnregistrer;
    QCOMPARE(bouton->parentWidget(), f.FrameImpression);
    // The button must sit in the print strip, between AnnulStop and Imprimer, aligned with
    // Imprimer and the same size. It shows an icon with no text, so its tooltip and accessible
    // name carry the label.
    QVERIFY(bouton->geometry().left() > f.BoutonAnnulStop->geometry().right());
    QVERIFY(bouton->geometry().right() < f.BoutonImprimer->geometry().left());
    QCOMPARE(bouton->geometry().top(), f.BoutonImprimer->geometry().top());
    QCOMPARE(bouton->size(), f.BoutonImprimer->size());
    QVERIFY(!bouton->icon().isNull());
    QVERIFY(bouton->text().isEmpty());
    QCOMPARE(bouton->toolTip(), QStringLiteral("Enregistrer ou copier les mesures"));
    QCOMPARE(bouton->accessibleName(), QStringLiteral("Enregistrer ou copier les mesures"));

    QStringList textes;
    // Separators are written as "-" so the whole menu, including its order, is checked in one
    // comparison.
    for (QAction *item : f.MenuEnregistrer->actions())
        textes << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(textes, (QStringList{"Enregistrer les mesures...", "Copier les mesures", "-",
                                  "Enregistrer le graphique...", "Copier le graphique"}));
    QCOMPARE(f.EnregistrerMesures->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(f.CopierMesures->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
}

void TestAcquisExport::bouton_ouvreSonMenu()
{
    FenetreAcquis &f = F();
    f.show();
    // Three samples followed by a stop enable the button (see "stopped after points" in
    // bouton_etats_data), so clicking it opens the menu.
    f.BoutonMesure_Click();
    Echantillonner(3);
    f.BoutonAnnulStop_Click();
    QTest::mouseClick(f.BoutonEnregistrer, Qt::LeftButton);
    QTRY_VERIFY(f.MenuEnregistrer->isVisible());
    // The menu opens at or below the top of the button, in global coordinates.
    QVERIFY(f.MenuEnregistrer->geometry().top() >= f.BoutonEnregistrer->mapToGlobal(QPoint(0, 0)).y());
    f.MenuEnregistrer->close();
}

void TestAcquisExport::bouton_etats_data()
{
    // etapes is a space-separated script. "mesure" starts a run, "arret" stops it, "reglage" picks
    // the 3-bit resolution, and a number adds that many samples by hand.
    QTest::addColumn<QString>("etapes");
    QTest::addColumn<bool>("actif");

    QTest::newRow("at opening") << "" << false;
    QTest::newRow("running") << "mesure 20" << false;
    QTest::newRow("complete") << "mesure 500" << true;
    QTest::newRow("stopped after points") << "mesure 20 arret" << true;
    QTest::newRow("stopped before any point") << "mesure arret" << false;
    QTest::newRow("settings changed after a complete run") << "mesure 500 reglage" << false;
    QTest::newRow("settings changed after a stopped run") << "mesure 20 arret reglage" << false;
    QTest::newRow("new run after a complete one") << "mesure 500 mesure 5" << false;
    // A setting chosen during a run starts the record again. After 30 points and the change, 500
    // more complete the new run, so the button is enabled.
    QTest::newRow("settings changed while running, then complete") << "mesure 30 reglage 500" << true;
}

void TestAcquisExport::bouton_etats()
{
    QFETCH(QString, etapes);
    QFETCH(bool, actif);

    FenetreAcquis &f = F();
    // The slowest base: the real timers stay quiet, the points come by hand.
    f.h1->trigger();
    // SkipEmptyParts turns the empty "at opening" script into no steps at all, so that row checks
    // the freshly opened window.
    for (const QString &etape : etapes.split(u' ', Qt::SkipEmptyParts)) {
        if (etape == u"mesure")
            f.BoutonMesure_Click();
        else if (etape == u"arret")
            f.BoutonAnnulStop_Click();
        else if (etape == u"reglage")
            f.Trois->trigger();
        else
            Echantillonner(etape.toInt());
    }
    // The button and the items are checked apart, so a failure shows which of the two is out of
    // step.
    QCOMPARE(f.BoutonEnregistrer->isEnabled(), actif);
    QVERIFY(EnregistrementActif() == actif);
}

void TestAcquisExport::mesureSurLeBoitier_fichierRelu()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FenetreAcquis &f = F();
    QElapsedTimer horloge;
    // The run is timed from AnnulStop becoming enabled to Imprimer becoming enabled, both read on
    // one clock. The clock starts after both filters are installed.
    TemoinActivation debut(f.BoutonAnnulStop, horloge);
    TemoinActivation fin(f.BoutonImprimer, horloge);
    horloge.start();
    // A real run fed by the box. The test waits up to 30 seconds for the save button, which is
    // enabled once the run is complete.
    f.BoutonMesure->click();
    QTRY_VERIFY_WITH_TIMEOUT(f.BoutonEnregistrer->isEnabled(), 30000);
    QVERIFY(debut.Secondes() && fin.Secondes());
    const double duree = *fin.Secondes() - *debut.Secondes();

    const QString chemin = m_dossier.filePath(QStringLiteral("boitier.csv"));
    QVERIFY(f.EnregistrerMesuresSous(chemin));
    QString erreurs;
    const QStringList lignes = LuParPandas(chemin, erreurs);
    // Under the French locale the file uses ';' and ',' as pandas is told to read it. Any pandas
    // error is shown if the count is not 500.
    QVERIFY2(lignes.size() == 500, qPrintable(erreurs));

    const std::vector<Echantillon> &points = f.Mesures().Echantillons();
    QCOMPARE(points.size(), std::size_t(500));
    double tPrecedent = -1;
    QSet<int> valeurs;
    for (int i = 0; i < 500; ++i) {
        const QStringList champs = lignes[i].split(u' ');
        const double t = champs[0].toDouble();
        const int n = champs[1].toInt();
        // The row is the point plotted at that x.
        QVERIFY2(f.ImageGraphe->Couleur(51 + i, 390 - n) == RougeCourbe, qPrintable(lignes[i]));
        QCOMPARE(n, points[std::size_t(i)].valeur);
        QCOMPARE(champs[0], QString::number(points[std::size_t(i)].t, 'f', 4));
        // U is rebuilt from N at 5 V full scale over 255. N = 51 gives 1.000.
        QCOMPARE(champs[2], QString::number(n * 5.0 / 255, 'f', 3));
        QVERIFY2(t > tPrecedent, qPrintable(lignes[i]));
        tPrecedent = t;
        valeurs << n;
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        QVERIFY(points[i].t > points[i - 1].t);
    // The triangle from the box moves the curve.
    QVERIFY(valeurs.size() > 20);
    // The allowed gap is one sampling interval: the larger of the timer's interval and the run's
    // mean spacing, which is the last t divided by 499 gaps. The last t must match the timed run
    // within that gap.
    const double intervalle = std::max(f.Timer->interval() / 1000.0, points.back().t / 499);
    QVERIFY2(qAbs(points.back().t - duree) <= intervalle,
             qPrintable(QStringLiteral("last t %1 s, run %2 s").arg(points.back().t).arg(duree)));
}

// Real runs at the fastest base, each read back from its file and from the
// clipboard: every row's t, as written, is above the one before.
void TestAcquisExport::troisMesuresUneSeconde_tempsCroissants()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FenetreAcquis &f = F();
    // Three full runs back to back. Each is saved, read by pandas, and copied to the clipboard.
    for (int mesure = 1; mesure <= 3; ++mesure) {
        f.BoutonMesure->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.BoutonEnregistrer->isEnabled(), 30000);
        const QString chemin = m_dossier.filePath(QStringLiteral("rapide-%1.csv").arg(mesure));
        QVERIFY(f.EnregistrerMesuresSous(chemin));
        QString erreurs;
        const QStringList fichier = LuParPandas(chemin, erreurs);
        QVERIFY2(fichier.size() == 500, qPrintable(erreurs));
        f.CopierMesures->trigger();
        // The clipboard text is tab-separated with two header rows, which mid(2) drops.
        const QStringList copie = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts).mid(2);
        QCOMPARE(copie.size(), 500);

        QString tPrecedentFichier;
        double tPrecedentCopie = -1;
        for (int i = 0; i < 500; ++i) {
            const QString tFichier = fichier[i].section(u' ', 0, 0);
            const QString tCopie = copie[i].section(u'\t', 0, 0);
            // Four decimals after the comma, the tenth of a millisecond.
            QVERIFY2(tCopie.indexOf(u',') == tCopie.size() - 5, qPrintable(tCopie));
            const double t = QString(tCopie).replace(u',', u'.').toDouble();
            // The file's t must be the clipboard's t written to four decimals, so both exports
            // carry the same value.
            QCOMPARE(tFichier, QString::number(t, 'f', 4));
            QVERIFY2(t > tPrecedentCopie,
                     qPrintable(QStringLiteral("run %1, row %2: %3 after %4")
                                    .arg(mesure).arg(i).arg(tCopie, tPrecedentFichier)));
            tPrecedentCopie = t;
            tPrecedentFichier = tCopie;
        }
    }
}

void TestAcquisExport::reglagePendantLaMesure_releveRecommence_data()
{
    QTest::addColumn<QString>("baseDepart");
    QTest::addColumn<QString>("resolutionDepart");
    QTest::addColumn<QString>("reglage");
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<int>("indexBase");
    QTest::addColumn<QString>("libelleBase");
    QTest::addColumn<int>("masque");

    // Slow bases: the real timers stay quiet, the points come by hand.
    QTest::newRow("8 bits, then 3") << "h1" << "Huit" << "Trois" << 3 << 4 << "1 heure" << 0xE0;
    QTest::newRow("10 mn, then 1 h") << "mn10" << "Cinq" << "h1" << 5 << 4 << "1 heure" << 0xF8;
    QTest::newRow("1 h, then 10 mn") << "h1" << "Deux" << "mn10" << 2 << 3 << "10 minutes" << 0xC0;
}

// A setting chosen during a run starts the curve again, and its record with
// it: what is saved, and what the cursors read, is the run since then.
void TestAcquisExport::reglagePendantLaMesure_releveRecommence()
{
    QFETCH(QString, baseDepart);
    QFETCH(QString, resolutionDepart);
    QFETCH(QString, reglage);
    QFETCH(int, nbBits);
    QFETCH(int, indexBase);
    QFETCH(QString, libelleBase);
    QFETCH(int, masque);
    // The C locale makes the file use ',' between fields and '.' for decimals, as the parsing
    // below expects.
    QLocale::setDefault(QLocale::c());

    FenetreAcquis &f = F();
    const auto item = [&](const QString &nom) { return f.findChild<QAction *>(nom); };
    item(baseDepart)->trigger();
    item(resolutionDepart)->trigger();
    f.BoutonMesure_Click();
    // 40 points of reading 3 come before the change. None of them may reach the file.
    Echantillonner(40, 3);
    // A clock kept from the first start would read this much more.
    QTest::qWait(50);

    // The start kept in the record must be no earlier than one second before the setting is
    // chosen.
    const QDateTime avantReglage = QDateTime::currentDateTime().addSecs(-1);
    QElapsedTimer depuisReglage;
    depuisReglage.start();
    // The run goes on through the change; only its record restarts.
    item(reglage)->trigger();
    QVERIFY(f.Timer->isActive());
    QList<int> lectures;
    double tPremier = 0;
    for (int i = 0; i < 60; ++i) {
        // The readings climb by 4 from 0 to 236. The masking then shows them rounded down to the
        // new resolution.
        lectures << (i * 4) % 256;
        EtatCommun.ValeurEntree = lectures.last();
        f.Timer_Timer();
        if (i == 0)
            tPremier = depuisReglage.nsecsElapsed() / 1e9;
    }
    const double tDernier = depuisReglage.nsecsElapsed() / 1e9;
    f.BoutonAnnulStop_Click();

    const ReglagesMesure &reglages = f.Mesures().Reglages();
    QCOMPARE(reglages.nbBits, nbBits);
    QCOMPARE(reglages.indexBase, indexBase);
    QCOMPARE(reglages.libelleBase, libelleBase);
    QVERIFY(reglages.debut >= avantReglage);

    // The offered name is the new start's.
    const QString chemin = m_dossier.filePath(QStringLiteral("%1.csv").arg(QTest::currentDataTag()));
    QString nomPropose;
    QuandModal([&](QWidget *modal) {
        auto *dialogue = qobject_cast<QFileDialog *>(modal);
        if (!dialogue)
            return;
        nomPropose = QFileInfo(dialogue->selectedFiles().value(0)).fileName();
        dialogue->selectFile(chemin);
        static_cast<QDialog *>(dialogue)->accept();
    });
    f.EnregistrerMesures->trigger();
    // The offered name comes from the record's start time, so it changes with the restart.
    QCOMPARE(nomPropose, NomFichierMesures(reglages.debut));

    // The file holds the 60 points since the change, t from 0, at the new
    // resolution. Ticks by hand come microseconds apart: rows may share a t.
    const QStringList lignes = QString::fromUtf8(Lire(chemin))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                   .mid(2);
    QCOMPARE(lignes.size(), 60);
    double tPrecedent = 0;
    for (int i = 0; i < 60; ++i) {
        const QStringList champs = lignes[i].split(u',');
        const double t = champs[0].toDouble();
        // Each t is bounded by the elapsed time since the change: row 0 by the time measured just
        // after the first sample, the others by the time after the last one. 0.00005 is half of
        // the fourth decimal, which allows for rounding up.
        QVERIFY2(t >= tPrecedent && t <= (i == 0 ? tPremier : tDernier) + 0.00005, qPrintable(lignes[i]));
        tPrecedent = t;
        QCOMPARE(champs[1].toInt(), lectures[i] & masque);
    }

    // Cursors on rows 10 and 50: their difference in quanta of the new
    // resolution, worked out from the readings.
    f.ImageGraphe_MouseDown(Qt::LeftButton, Qt::NoModifier, 51 + 10, 300);
    f.ImageGraphe_MouseDown(Qt::LeftButton, Qt::ShiftModifier, 51 + 50, 300);
    // Worked for the 3-bit row: lectures[10] = 40 masked to 32, lectures[50] = 200 masked to 192.
    // ΔN is 160, which is 160 / 32 = 5 quanta, so the readout must contain "ΔN = 160 (5 quanta à 3
    // bits)".
    const int ecartN = (lectures[50] & masque) - (lectures[10] & masque);
    const int quanta = ecartN / (256 >> nbBits);
    const QString attendu = QStringLiteral("ΔN = %1 (%2 %3 à %4 bit%5)")
                                .arg(ecartN)
                                .arg(quanta)
                                .arg(std::abs(quanta) <= 1 ? "quantum" : "quanta")
                                .arg(nbBits)
                                .arg(nbBits == 1 ? "" : "s");
    QVERIFY2(f.LectureCurseur->toPlainText().contains(attendu), qPrintable(f.LectureCurseur->toPlainText()));
}

void TestAcquisExport::enregistrerMesures_dialogue_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("enregistre");
    QTest::addColumn<bool>("raccourci");
    QTest::addColumn<bool>("premier");

    // The first dialog of the session opens in the documents, the next one
    // where the last file went.
    QTest::newRow("from the menu, no extension") << "essai" << "essai.csv" << false << true;
    // The rows depend on their order. The second expects the folder where the first saved its
    // file.
    QTest::newRow("Ctrl+S, a text file") << "essai.txt" << "essai.txt" << true << false;
}

void TestAcquisExport::enregistrerMesures_dialogue()
{
    QFETCH(QString, nom);
    QFETCH(QString, enregistre);
    QFETCH(bool, raccourci);
    QFETCH(bool, premier);

    FenetreAcquis &f = F();
    f.h1->trigger();
    f.BoutonMesure_Click();
    Echantillonner(12);
    f.BoutonAnnulStop_Click();

    QString dossierPropose;
    QString nomPropose;
    const QString chemin = m_dossier.filePath(nom);
    QuandModal([&](QWidget *modal) {
        auto *dialogue = qobject_cast<QFileDialog *>(modal);
        if (!dialogue)
            return;
        dossierPropose = dialogue->directory().absolutePath();
        nomPropose = QFileInfo(dialogue->selectedFiles().value(0)).fileName();
        dialogue->selectFile(chemin);
        static_cast<QDialog *>(dialogue)->accept();
    });
    // A keyboard shortcut reaches the window only while it is active, so the window is shown and
    // activated first.
    if (raccourci) {
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    } else {
        f.EnregistrerMesures->trigger();
    }

    QCOMPARE(dossierPropose,
             premier ? QDir(m_maison.path()).filePath(QStringLiteral("Documents")) : m_dossier.path());
    // The offered name has the form mesures-YYYY-MM-DD-HHhMMmSS.csv and comes from the run's start
    // time.
    QCOMPARE(nomPropose, NomFichierMesures(f.Mesures().Reglages().debut));
    const QRegularExpression forme(QStringLiteral("^mesures-\\d{4}-\\d\\d-\\d\\d-\\d\\dh\\d\\dm\\d\\d\\.csv$"));
    QVERIFY(forme.match(nomPropose).hasMatch());
    const QByteArray contenu = Lire(m_dossier.filePath(enregistre));
    // Only the extension-less name gets ".csv" appended. "essai.txt" is kept as typed, with the
    // same content.
    QCOMPARE(contenu, TexteMesures(f.Mesures(), FormatFichier()).toUtf8());
    QVERIFY(contenu.startsWith("t,N,U\r\ns,,V\r\n"));
    // 12 samples plus the header and units rows make 14 CRLF-ended lines.
    QCOMPARE(contenu.count("\r\n"), 14);
}

void TestAcquisExport::remplacement_data()
{
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<bool>("remplace");

    QTest::newRow("Non") << "Non" << false;
    QTest::newRow("Oui") << "Oui" << true;
}

// "essai" typed where essai.csv exists: the dialog asks about essai.csv
// before anything is written; "Non" leaves it byte for byte and the dialog
// open for another name.
void TestAcquisExport::remplacement()
{
    QFETCH(QString, reponse);
    QFETCH(bool, remplace);

    FenetreAcquis &f = F();
    f.h1->trigger();
    f.BoutonMesure_Click();
    Echantillonner(12);
    f.BoutonAnnulStop_Click();
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("essai.csv"));
    // The length is given explicitly because the bytes include a NUL; the const char* constructor
    // would stop there.
    const QByteArray ancien("ancien\r\n\x00\xff;1,5\n", 15);
    {
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::WriteOnly) && fichier.write(ancien) == ancien.size());
    }

    QString titre;
    QString question;
    QStringList boutons;
    bool resteOuvert = false;
    QuandModal([&](QWidget *modal) {
        auto *dialogue = qobject_cast<QFileDialog *>(modal);
        if (!dialogue)
            return;
        // The typing below uses Qt's own dialog widgets, found by object name. Without them the
        // dialog is rejected and the checks fail.
        auto *nom = dialogue->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!nom) {
            dialogue->reject();
            return;
        }
        // The handler for the replace question is registered before Return is pressed, because the
        // question appears as soon as Return is pressed.
        QuandModal([&](QWidget *modal) {
            auto *boite = qobject_cast<QMessageBox *>(modal);
            if (!boite)
                return;
            titre = boite->windowTitle();
            question = boite->text();
            QAbstractButton *choisi = nullptr;
            for (QAbstractButton *bouton : boite->buttons()) {
                boutons << bouton->text();
                if (bouton->text() == reponse)
                    choisi = bouton;
            }
            if (choisi)
                choisi->click();
            else
                boite->reject();
        });
        dialogue->setDirectory(dossier.path());
        nom->clear();
        QTest::keyClicks(nom, QStringLiteral("essai"));
        QTest::keyClick(nom, Qt::Key_Return);
        // With "Non" the dialog must still be open for another name. With "Oui" it closes after
        // writing.
        resteOuvert = dialogue->isVisible();
        if (resteOuvert)
            dialogue->reject();
    });
    f.EnregistrerMesures->trigger();

    QCOMPARE(titre, QStringLiteral("Enregistrer les mesures"));
    QCOMPARE(question, QStringLiteral("essai.csv existe déjà.\nVoulez-vous le remplacer ?"));
    boutons.sort();
    QCOMPARE(boutons, (QStringList{"Non", "Oui"}));
    QCOMPARE(resteOuvert, !remplace);
    QCOMPARE(Lire(chemin), remplace ? TexteMesures(f.Mesures(), FormatFichier()).toUtf8() : ancien);
    // The folder holds only essai.csv afterwards, whichever the answer, so nothing else is written
    // beside it.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList{"essai.csv"});
}

// The same run saved again, as a second run within the same second would
// be: the dialog never offers the name of a file already there.
void TestAcquisExport::nomDejaPris_pasPropose()
{
    FenetreAcquis &f = F();
    f.h1->trigger();
    f.BoutonMesure_Click();
    Echantillonner(5);
    f.BoutonAnnulStop_Click();
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // The remembered folder is set to a fresh directory so the three dialogs open there.
    RetenirDossier(dossier.filePath(QStringLiteral("dernier.csv")));

    QStringList proposes;
    for (int i = 0; i < 3; ++i) {
        QuandModal([&](QWidget *modal) {
            auto *dialogue = qobject_cast<QFileDialog *>(modal);
            if (!dialogue)
                return;
            // The handler accepts only a name that is free. Each accepted name is then saved, so
            // the next dialog sees it as taken.
            const QString propose = dialogue->selectedFiles().value(0);
            proposes << QFileInfo(propose).fileName();
            // A name taken would ask about replacing: not this time.
            if (QFileInfo::exists(propose))
                dialogue->reject();
            else
                static_cast<QDialog *>(dialogue)->accept();
        });
        f.EnregistrerMesures->trigger();
    }
    const QString nom = NomFichierMesures(f.Mesures().Reglages().debut);
    const QString base = nom.chopped(QStringLiteral(".csv").size());
    // Taken names get " (2)", then " (3)", inserted before ".csv".
    QCOMPARE(proposes, (QStringList{nom, base + QStringLiteral(" (2).csv"), base + QStringLiteral(" (3).csv")}));
    QStringList enregistres = QDir(dossier.path()).entryList(QDir::Files);
    std::sort(enregistres.begin(), enregistres.end());
    std::sort(proposes.begin(), proposes.end());
    // Every offered name was accepted and written, so the folder's files are exactly the offered
    // names.
    QCOMPARE(enregistres, proposes);
}

// The generator's open dialog starts where the acquisition's last file went.
void TestAcquisExport::dossierRetenu_entreFenetres()
{
    FenetreAcquis &f = F();
    f.h1->trigger();
    f.BoutonMesure_Click();
    Echantillonner(5);
    f.BoutonAnnulStop_Click();
    QTemporaryDir dossier;
    QuandModal([&](QWidget *modal) {
        if (auto *dialogue = qobject_cast<QFileDialog *>(modal)) {
            dialogue->selectFile(dossier.filePath(QStringLiteral("retenu.csv")));
            static_cast<QDialog *>(dialogue)->accept();
        }
    });
    f.EnregistrerMesures->trigger();
    QVERIFY(QFileInfo::exists(dossier.filePath(QStringLiteral("retenu.csv"))));

    QString dossierPropose;
    QuandModal([&](QWidget *modal) {
        if (auto *dialogue = qobject_cast<QFileDialog *>(modal)) {
            dossierPropose = dialogue->directory().absolutePath();
            dialogue->reject();
        }
    });
    // The generator's open dialog is rejected once its folder is read. DechargerCna then unloads
    // that window for the following tests.
    Cna().OuvrirSignal->trigger();
    QCOMPARE(dossierPropose, dossier.path());
    DechargerCna();
}

void TestAcquisExport::enregistrerMesures_impossible()
{
    FenetreAcquis &f = F();
    f.h1->trigger();
    f.BoutonMesure_Click();
    Echantillonner(8);
    f.BoutonAnnulStop_Click();

    QString titre;
    QString texte;
    bool texteEntier = false;
    QuandModal([&](QWidget *modal) {
        auto *msg = qobject_cast<FenetreMsg *>(modal);
        if (!msg)
            return;
        titre = msg->windowTitle();
        texte = msg->TexteAffiche();
        // The text fits when its height at the current width is no more than the label's height,
        // so no wrapped line is cut off.
        texteEntier = msg->Texte->heightForWidth(msg->Texte->width()) <= msg->Texte->height();
        msg->BPOK_Click();
    });
    // The path names a missing subfolder, so saving fails and reports through FenetreMsg.
    QVERIFY(!f.EnregistrerMesuresSous(m_dossier.filePath(QStringLiteral("absent/mesures.csv"))));
    QCOMPARE(titre, QStringLiteral("Message d'erreur"));
    QCOMPARE(texte, QStringLiteral("Fichier non enregistré : le dossier n'existe pas."));
    QVERIFY2(texteEntier, "the message does not fit in its window");
    // Nothing is lost: the run can be saved elsewhere.
    QCOMPARE(f.Mesures().Echantillons().size(), std::size_t(8));
    QVERIFY(f.BoutonEnregistrer->isEnabled());
    QVERIFY(f.EnregistrerMesuresSous(m_dossier.filePath(QStringLiteral("ailleurs.csv"))));
}

void TestAcquisExport::copierMesures()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FenetreAcquis &f = F();
    f.h1->trigger();
    f.BoutonMesure_Click();
    // 500 samples complete the run, so the copy works without a stop.
    Echantillonner(500);
    f.CopierMesures->trigger();
    const QStringList lignes = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    // Two header rows and 500 data rows. The French locale gives decimal commas.
    QCOMPARE(lignes.size(), 502);
    QCOMPARE(lignes.mid(0, 2), (QStringList{"t\tN\tU", "s\t\tV"}));
    const Echantillon &premier = f.Mesures().Echantillons().front();
    // With lecture 100 the first sample has N = 100, so U = 100 × 5 / 255 = 1.96078…, written
    // "1,961".
    QCOMPARE(lignes[2], QStringLiteral("%1\t%2\t%3")
                            .arg(QString::number(premier.t, 'f', 4).replace(u'.', u','))
                            .arg(premier.valeur)
                            .arg(QString::number(premier.valeur * 5.0 / 255, 'f', 3).replace(u'.', u',')));
}

void TestAcquisExport::enregistrerGraphique_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("enregistre");
    QTest::addColumn<QByteArray>("signature");

    // Each signature is the file's first bytes: the PNG header, the XML prolog of an SVG, or
    // "%PDF".
    QTest::newRow("png") << "graphique.png" << "graphique.png" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "graphique.svg" << "graphique.svg" << QByteArray("<?xml");
    // An upper-case extension still selects the PDF format.
    QTest::newRow("PDF") << "graphique.PDF" << "graphique.PDF" << QByteArray("%PDF");
    // With no extension, the kind selected in the dialog decides the format. The offered name ends
    // in .png, and the file gets ".png" appended.
    QTest::newRow("no extension: the kind chosen") << "sans-extension" << "sans-extension.png"
                                                   << QByteArray("\x89PNG");
}

void TestAcquisExport::enregistrerGraphique()
{
    QFETCH(QString, nom);
    QFETCH(QString, enregistre);
    QFETCH(QByteArray, signature);

    FenetreAcquis &f = F();
    f.h1->trigger();
    f.BoutonMesure_Click();
    Echantillonner(500);
    QString nomPropose;
    QuandModal([&](QWidget *modal) {
        auto *dialogue = qobject_cast<QFileDialog *>(modal);
        if (!dialogue)
            return;
        nomPropose = QFileInfo(dialogue->selectedFiles().value(0)).fileName();
        dialogue->selectFile(m_dossier.filePath(nom));
        static_cast<QDialog *>(dialogue)->accept();
    });
    f.EnregistrerGraphique->trigger();
    QVERIFY(nomPropose.startsWith(QStringLiteral("graphique-")) && nomPropose.endsWith(QStringLiteral(".png")));
    QVERIFY(Lire(m_dossier.filePath(enregistre)).startsWith(signature));
}

// The kind chosen in the dialog's list after a name was typed: the name
// takes its extension, and the file its format.
void TestAcquisExport::enregistrerGraphique_formatDuFiltre()
{
    FenetreAcquis &f = F();
    f.h1->trigger();
    f.BoutonMesure_Click();
    Echantillonner(50);
    f.BoutonAnnulStop_Click();
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // Remembering a fresh folder makes the dialog open in it, so only this test's file can be
    // found there.
    RetenirDossier(dossier.filePath(QStringLiteral("dernier.png")));
    QString filtre;
    QuandModal([&](QWidget *modal) {
        auto *dialogue = qobject_cast<QFileDialog *>(modal);
        auto *nom = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *liste = modal->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        if (!dialogue || !nom || !liste) {
            modal->close();
            return;
        }
        nom->clear();
        // The typed name ends in .png, but End in the type list selects its last kind. The file
        // that is saved follows that kind, not the typed extension.
        QTest::keyClicks(nom, QStringLiteral("courbe.png"));
        liste->setFocus();
        QTest::keyClick(liste, Qt::Key_End);
        filtre = dialogue->selectedNameFilter();
        QTest::keyClick(nom, Qt::Key_Return);
        // If a Return leaves the dialog open, it is rejected, and the file checks below then fail.
        if (dialogue->isVisible())
            dialogue->reject();
    });
    f.EnregistrerGraphique->trigger();
    QCOMPARE(filtre, QStringLiteral("Document PDF (*.pdf)"));
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("courbe.pdf")});
    QVERIFY(Lire(dossier.filePath(QStringLiteral("courbe.pdf"))).startsWith("%PDF"));
}

void TestAcquisExport::copierGraphique_titre_data()
{
    QTest::addColumn<QString>("titre");
    QTest::addColumn<bool>("avecTitre");

    QTest::newRow("title of the user's") << "Décharge du condensateur" << true;
    QTest::newRow("initial text") << "Titre du tracé" << false;
    QTest::newRow("cancelled request") << "" << false;
}

void TestAcquisExport::copierGraphique_titre()
{
    QFETCH(QString, titre);
    QFETCH(bool, avecTitre);

    FenetreAcquis &f = F();
    f.h1->trigger();
    f.BoutonMesure_Click();
    Echantillonner(500, 200);
    f.TextTitre->setText(titre);
    f.CopierGraphique->trigger();
    const QImage image = QApplication::clipboard()->image();
    // The copied image must be an exact whole-number enlargement, at least three times, of the
    // graph image.
    const int k = image.width() / f.ImageGraphe->Image().width();
    QVERIFY(k >= 3);
    QCOMPARE(image.size(), f.ImageGraphe->Image().size() * k);
    // The run drawn from its samples, in red.
    int rouges = 0;
    // Only every second pixel in each direction is sampled, and more than 500 of them must be red.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            rouges += (image.pixel(x, y) & RGB_MASK) == RougeCourbe;
    QVERIFY2(rouges > 500, qPrintable(QString::number(rouges)));
    const QByteArray svg = [&] {
        const QString chemin = m_dossier.filePath(QStringLiteral("titre.svg"));
        // The SVG export of the same graph shows whether the title is drawn as text.
        f.EnregistrerGraphiqueSous(chemin);
        return Lire(chemin);
    }();
    QCOMPARE(svg.contains(QStringLiteral(">Décharge du condensateur<").toUtf8()), avecTitre);
    // The title field's initial text and the empty title never appear in the export. Only a title
    // the user typed does.
    QVERIFY(!svg.contains(QStringLiteral("Titre du tracé").toUtf8()));
    QVERIFY(svg.contains(QStringLiteral(">Résolution : 8 bits    Base de temps : 1 heure<").toUtf8()));
}

void TestAcquisExport::generateur_copierLeGraphique()
{
    FenetreCna &cna = Cna();
    const QList<QAction *> items = cna.Signaux->actions();
    // CopierGraphique is the last item of the generator's signal menu, with a separator just
    // before it.
    QCOMPARE(items.last(), cna.CopierGraphique);
    QCOMPARE(cna.CopierGraphique->text(), QStringLiteral("Copier le graphique"));
    QVERIFY(items.at(items.size() - 2)->isSeparator());

    cna.CopierGraphique->trigger();
    const QImage image = QApplication::clipboard()->image();
    const QSize surface = cna.ImageGraphe->Image().size();
    const int k = image.width() / surface.width();
    QVERIFY(k >= 3);
    QCOMPARE(image.size(), surface * k);
    // The sine the generator opens with, one red pixel of the graph for
    // each of its 300 samples at least.
    int rouges = 0;
    // Stepping by k samples one device pixel per graph pixel.
    for (int y = 0; y < image.height(); y += k)
        for (int x = 0; x < image.width(); x += k)
            rouges += (image.pixel(x, y) & RGB_MASK) == RougeCourbe;
    QVERIFY2(rouges >= 300, qPrintable(QString::number(rouges)));
    DechargerCna();
}

// QTEST_MAIN builds the application and runs every private slot in declaration order, so the data
// rows that depend on earlier ones keep their order. The moc include after it is needed because
// the class is declared in this .cpp.
QTEST_MAIN(TestAcquisExport)
#include "test_acquis_export.moc"
