/*
 * Tests the waveform files of the generator: `TexteSignal` writes a table of 300 values in a
 * locale's separators, and `LireTexteSignal`/`LireFichierSignal` read it back. They also accept a
 * plain column of numbers and refuse other input with a message naming the line. The first group
 * of slots calls these functions directly. The second drives `FenetreCna`'s menu items through
 * file and message dialogs answered by `QuandModal` handlers, and checks the table, the graph and
 * the bytes played on the pseudo-terminal. `init` and `cleanup` reset the default locale, unload
 * the window and drain the terminal around every slot, so each slot loads a fresh window.
 */
#include "core/dialogues/fenetre_msg.h"
#include "core/etat/etat_commun.h"
#include "core/fichiers/ecriture_signal.h"
#include "core/fichiers/lecture_signal.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "generator/fenetre_cna.h"
#include "support/modal.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Lets `ValeursSignal` be a `QTest` data column in `allerRetour`.
Q_DECLARE_METATYPE(ValeursSignal)

namespace {

constexpr QRgb Rouge = 0xFF0000;
constexpr QRgb Jaune = 0xFFFF00;
// French gives the semicolon separator with a decimal comma; US English gives the comma separator
// with a decimal point.
const QLocale Francais(QLocale::French, QLocale::France);
const QLocale Anglais(QLocale::English, QLocale::UnitedStates);

ValeursSignal ValeursDeForme(Signal signal)
{
    const FormeSignal forme = CalculerSignal(signal);
    // Shapes are computed as pixel rows, and 280 minus the rounded row gives the value stored in a
    // file, the same relation the window uses for the bytes it plays.
    ValeursSignal valeurs{};
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        valeurs[i] = 280 - static_cast<int>(std::nearbyint(forme.y[i]));
    return valeurs;
}

ValeursSignal ValeursAuHasard()
{
    // A fixed seed makes the random table, and so the data rows, the same on every run;
    // `bounded(256)` keeps each value in 0 to 255.
    QRandomGenerator hasard(19);
    ValeursSignal valeurs{};
    for (int &valeur : valeurs)
        valeur = static_cast<int>(hasard.bounded(256));
    return valeurs;
}

// A plain column of count values 0, 1, 2 ...; each line ends with fin.
QByteArray Colonne(int nombre, const QByteArray &fin = "\n")
{
    // Values wrap with `% 256`, so `Colonne(3)` is "0\n1\n2\n" and the 257th line holds 0 again.
    QByteArray texte;
    for (int i = 0; i < nombre; ++i)
        texte += QByteArray::number(i % 256) + fin;
    return texte;
}

ValeursSignal ValeursDeColonne()
{
    ValeursSignal valeurs{};
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        valeurs[i] = static_cast<int>(i % 256);
    return valeurs;
}

// The file form of the column above, with a line replaced (1-based).
QByteArray Fichier(const FormatTableau &format, int ligne = 0, const QByteArray &remplacement = {})
{
    QList<QByteArray> lignes = TexteSignal(ValeursDeColonne(), format).split('\n');
    // Without a line number, the file is returned as written.
    if (ligne > 0)
        lignes[ligne - 1] = remplacement;
    return lignes.join('\n');
}

// Same replacement on any text, with lines counted from 1; on a `Colonne`, line k holds the value
// k − 1.
QByteArray AvecLigne(QByteArray texte, int ligne, const QByteArray &remplacement)
{
    QList<QByteArray> lignes = texte.split('\n');
    lignes[ligne - 1] = remplacement;
    return lignes.join('\n');
}

// One refused input: a row name shared by the two data-driven slots, the raw bytes, and the exact
// message expected.
struct CasRefuse {
    const char *nom;
    QByteArray contenu;
    QString message;
};

// Files that are not a table, with the message each one gets.
std::vector<CasRefuse> CasRefuses()
{
    // Files in both separator styles, so a row written for the wrong style can be refused.
    const FormatTableau pointVirgule = FormatFichier(Francais);
    const FormatTableau virgule = FormatFichier(Anglais);
    return {
        {"vide", "", "Le fichier est vide."},
        {"lignes blanches", "\n  \r\n\t\n", "Le fichier est vide."},
        {"299 valeurs", Colonne(299), "Ligne 300 : fin du fichier après 299 valeurs sur 300."},
        {"301 valeurs", Colonne(301), "Ligne 301 : plus de 300 valeurs."},
        {"256", AvecLigne(Colonne(300), 7, "256"), "Ligne 7 : « 256 » est hors de 0 à 255."},
        {"-1", AvecLigne(Colonne(300), 1, "-1"), "Ligne 1 : « -1 » est hors de 0 à 255."},
        {"trop de chiffres", AvecLigne(Colonne(300), 9, "99999999999999"),
         "Ligne 9 : « 99999999999… » est hors de 0 à 255."},
        {"décimale", AvecLigne(Colonne(300), 3, "12,5"), "Ligne 3 : « 12,5 » n'est pas un nombre entier."},
        {"mot", AvecLigne(Colonne(300), 2, "abc"), "Ligne 2 : « abc » n'est pas un nombre entier."},
        {"phrase", AvecLigne(Colonne(300), 1, "Bonjour tout le monde"),
         "Ligne 1 : « Bonjour tou… » n'est pas un nombre entier."},
        {"ligne vide au milieu", AvecLigne(Colonne(300), 10, ""), "Ligne 10 : ligne vide."},
        {"octet nul", AvecLigne(Colonne(300), 4, QByteArray("12\0", 3)), "Ligne 4 : ce n'est pas du texte."},
        {"Latin-1", AvecLigne(Colonne(300), 2, "\xE9t\xE9"), "Ligne 2 : ce n'est pas du texte."},
        {"image PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "Ligne 1 : ce n'est pas du texte."},
        {"sans ligne des unités", Fichier(pointVirgule, 2, "1;0;0,000"), "Ligne 2 : unités ;;V attendues."},
        {"unités d'un autre séparateur", Fichier(pointVirgule, 2, ",,V"), "Ligne 2 : unités ;;V attendues."},
        {"indice sauté", Fichier(pointVirgule, 5, "4;3;0,118"), "Ligne 5 : indice 3 attendu."},
        {"deux champs", Fichier(pointVirgule, 3, "1;0"), "Ligne 3 : 3 champs attendus (i;N;U)."},
        {"virgule décimale entre virgules", Fichier(virgule, 3, "1,0,0,000"), "Ligne 3 : 3 champs attendus (i,N,U)."},
        {"valeur hors plage", Fichier(pointVirgule, 4, "2;300;11,765"), "Ligne 4 : « 300 » est hors de 0 à 255."},
        {"tension illisible", Fichier(virgule, 3, "1,0,x"), "Ligne 3 : « x » n'est pas une tension."},
        {"299 rangées", Fichier(pointVirgule, 302, ""),
         "Ligne 302 : fin du fichier après 299 valeurs sur 300."},
    };
}

// Returns an empty path if the file can't be created or fully written, so a failed write shows up
// as a failed read in the test.
QString Ecrire(const QTemporaryDir &dossier, const QString &nom, const QByteArray &contenu)
{
    const QString chemin = dossier.filePath(nom);
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size())
        return {};
    return chemin;
}

// A copy of the whole shared table, so later changes can be compared against this snapshot.
std::array<std::int16_t, 10001> Table()
{
    return EtatCommun.Echantillons;
}

// Picks the path in the next file dialog, or cancels it when it is empty.
void ChoisirFichier(const QString &chemin)
{
    // Only the next file dialog is handled; any other modal widget passes through untouched.
    QuandModal([chemin](QWidget *modal) {
        auto *dialogue = qobject_cast<QFileDialog *>(modal);
        if (!dialogue)
            return;
        if (chemin.isEmpty()) {
            dialogue->reject();
            return;
        }
        dialogue->selectFile(chemin);
        // The dialog's own accept, which checks the name as a click would.
        static_cast<QDialog *>(dialogue)->accept();
    });
}

struct Message {
    QString titre;
    QString texte;
    bool entier = false;
};

// Records the title, the text, and whether the text fits the label, then presses OK to close the
// message.
void NoterMessage(Message *message)
{
    QuandModal([message](QWidget *modal) {
        auto *msg = qobject_cast<FenetreMsg *>(modal);
        if (!msg)
            return;
        message->titre = msg->windowTitle();
        message->texte = msg->TexteAffiche();
        // The text fits when the height it needs at the label's current width is no more than the
        // label's height.
        message->entier = msg->Texte->heightForWidth(msg->Texte->width()) <= msg->Texte->height();
        msg->BPOK_Click();
    });
}

} // namespace

// The slots declared before `menu` test the file functions alone; `menu` and the slots after it go
// through the loaded window.
class TestCnaFichierSignal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ecriture_data();
    void ecriture();
    void allerRetour_data();
    void allerRetour();
    void colonneSimple_data();
    void colonneSimple();
    void lectureRefusee_data();
    void lectureRefusee();
    void tailleLimite();

    void menu();
    void enregistrerPuisOuvrir_data();
    void enregistrerPuisOuvrir();
    void fichierRefuse_data();
    void fichierRefuse();
    void ouvertureAnnulee();
    void enregistrementImpossible();
    void remplacementDemande();

private:
    PseudoTerminal m_boitier;
    // All files the slots write go to this temporary folder.
    QTemporaryDir m_dossier;
};

void TestCnaFichierSignal::initTestCase()
{
    QVERIFY(m_boitier.EstPret());
    QVERIFY(m_dossier.isValid());
    qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
    Main();
    // Only the count of startup bytes is checked here; their values are checked in the window
    // test.
    QCOMPARE(m_boitier.Lire(2).size(), 2);
}

void TestCnaFichierSignal::init()
{
    // Each slot starts in the C locale; the slots that need French or English set it themselves.
    QLocale::setDefault(QLocale::c());
}

void TestCnaFichierSignal::cleanup()
{
    QLocale::setDefault(QLocale::c());
    // Unloading and then sending the pending deferred deletes destroys the window now, so the next
    // `Cna()` builds a fresh one.
    if (CnaChargee()) {
        DechargerCna();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Drops whatever the box received during the slot.
    m_boitier.LireDisponible(50);
}

void TestCnaFichierSignal::ecriture_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("debut");
    QTest::addColumn<QByteArray>("fin");
    // Worked voltages: N × 10 / 255 with three decimals, so 127 gives 4.980, 1 gives 0.039 and 254
    // gives 9.961.
    QTest::newRow("français") << Francais << QByteArray("i;N;U\r\n;;V\r\n1;127;4,980\r\n2;0;0,000\r\n3;1;0,039\r\n")
                              << QByteArray("\r\n299;254;9,961\r\n300;255;10,000\r\n");
    QTest::newRow("anglais") << Anglais << QByteArray("i,N,U\r\n,,V\r\n1,127,4.980\r\n2,0,0.000\r\n3,1,0.039\r\n")
                             << QByteArray("\r\n299,254,9.961\r\n300,255,10.000\r\n");
}

// Names, units, then index, value and DAC voltage with 3 decimals.
void TestCnaFichierSignal::ecriture()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, debut);
    QFETCH(QByteArray, fin);
    // The first and last three values are set so the start and end of the text are known exactly.
    ValeursSignal valeurs = ValeursDeColonne();
    valeurs[0] = 127;
    valeurs[1] = 0;
    valeurs[2] = 1;
    valeurs[298] = 254;
    valeurs[299] = 255;
    const QByteArray texte = TexteSignal(valeurs, FormatFichier(locale));
    QVERIFY2(texte.startsWith(debut), texte.left(80).constData());
    QVERIFY2(texte.endsWith(fin), texte.right(80).constData());
    // Two header lines plus 300 rows make 302 lines, and equal counts of "\r\n" and '\n' mean
    // every line ends with "\r\n".
    QCOMPARE(texte.count("\r\n"), 302);
    QCOMPARE(texte.count('\n'), 302);
}

void TestCnaFichierSignal::allerRetour_data()
{
    QTest::addColumn<ValeursSignal>("valeurs");
    QTest::addColumn<QLocale>("locale");
    // Every predefined shape plus a random table, each written in both locales, must read back
    // unchanged.
    const std::pair<const char *, Signal> signaux[] = {
        {"Sinus", Signal::Sinus},     {"Carré", Signal::Carre},     {"Triangle", Signal::Triangle},
        {"Rampe", Signal::Rampe},     {"Echelon", Signal::Echelon}, {"Impulsion", Signal::Impulsion},
    };
    for (const QLocale &locale : {Francais, Anglais}) {
        const QString langue = locale == Francais ? QStringLiteral("français") : QStringLiteral("anglais");
        for (const auto &[nom, signal] : signaux)
            QTest::addRow("%s, %s", nom, qPrintable(langue)) << ValeursDeForme(signal) << locale;
        QTest::addRow("au hasard, %s", qPrintable(langue)) << ValeursAuHasard() << locale;
    }
}

void TestCnaFichierSignal::allerRetour()
{
    QFETCH(ValeursSignal, valeurs);
    QFETCH(QLocale, locale);
    // Writing, then reading the same bytes back, with no file in between.
    const LectureSignal lecture = LireTexteSignal(TexteSignal(valeurs, FormatFichier(locale)));
    QVERIFY2(lecture.Reussie(), qPrintable(lecture.erreur));
    QVERIFY(lecture.valeurs == valeurs);
}

void TestCnaFichierSignal::colonneSimple_data()
{
    QTest::addColumn<QByteArray>("texte");
    // A plain column must read the same despite line endings, a missing final newline, trailing
    // blank lines, a UTF-8 byte order mark, or spaces and tabs around the numbers.
    QTest::newRow("fins de ligne \\n") << Colonne(300);
    QTest::newRow("fins de ligne \\r\\n") << Colonne(300, "\r\n");
    QTest::newRow("sans fin de ligne finale") << Colonne(300).chopped(1);
    QTest::newRow("lignes blanches à la fin") << Colonne(300) + "\n\r\n  \n";
    QTest::newRow("marque d'ordre UTF-8") << "\xEF\xBB\xBF" + Colonne(300, "\r\n");
    QTest::newRow("blancs autour des nombres") << Colonne(300, " \t\n").replace("\n", "\n  ");
}

void TestCnaFichierSignal::colonneSimple()
{
    QFETCH(QByteArray, texte);
    const LectureSignal lecture = LireTexteSignal(texte);
    QVERIFY2(lecture.Reussie(), qPrintable(lecture.erreur));
    QVERIFY(lecture.valeurs == ValeursDeColonne());
}

void TestCnaFichierSignal::lectureRefusee_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("message");
    // The same refused cases are used again in `fichierRefuse_data`, written to files and opened
    // through the window.
    for (const CasRefuse &cas : CasRefuses())
        QTest::newRow(cas.nom) << cas.contenu << cas.message;
}

void TestCnaFichierSignal::lectureRefusee()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, message);
    // Only the error text is compared; its exact wording, line number included, is part of what is
    // checked.
    QCOMPARE(LireTexteSignal(contenu).erreur, message);
}

// Exactly 1 MiB is read; one byte more, or a device without end, is not.
void TestCnaFichierSignal::tailleLimite()
{
    const QByteArray colonne = Colonne(300);
    // The padding is newlines, which the reader takes as trailing blank lines, so the file is
    // exactly `TailleMaxSignal` bytes and still valid.
    const QByteArray pleine = colonne + QByteArray(TailleMaxSignal - colonne.size(), '\n');
    const LectureSignal lue = LireFichierSignal(Ecrire(m_dossier, QStringLiteral("pleine.csv"), pleine));
    QVERIFY2(lue.Reussie(), qPrintable(lue.erreur));
    QVERIFY(lue.valeurs == ValeursDeColonne());
    const QString tropGrand = QStringLiteral("Le fichier dépasse 1 Mio : ce n'est pas un signal.");
    QCOMPARE(LireFichierSignal(Ecrire(m_dossier, QStringLiteral("grande.csv"), pleine + '\n')).erreur, tropGrand);
    // `/dev/zero` reads without ever ending, so the size limit has to stop the read.
    QCOMPARE(LireFichierSignal(QStringLiteral("/dev/zero")).erreur, tropGrand);
}

void TestCnaFichierSignal::menu()
{
    // The generator's other items may follow.
    const QList<QAction *> actions = Cna().Signaux->actions();
    // The file items are found relative to "Impulsion", so items elsewhere in the menu don't break
    // the check.
    const auto impulsion = actions.indexOf(Cna().Impulsion);
    QVERIFY(actions.size() >= impulsion + 4);
    QVERIFY(actions[impulsion + 1]->isSeparator());
    QCOMPARE(actions[impulsion + 2], Cna().OuvrirSignal);
    QCOMPARE(actions[impulsion + 3], Cna().EnregistrerSignal);
    QCOMPARE(Cna().OuvrirSignal->text(), QStringLiteral("Ouvrir un signal..."));
    QCOMPARE(Cna().EnregistrerSignal->text(), QStringLiteral("Enregistrer le signal..."));
}

void TestCnaFichierSignal::enregistrerPuisOuvrir_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<int>("masque");
    QTest::newRow("Triangle, français, 8 bits") << Francais << QStringLiteral("Triangle") << QStringLiteral("Huit")
                                                << 255;
    // With 3 bits the mask 224 keeps only the three high bits of each byte.
    QTest::newRow("Sinus, anglais, 3 bits") << Anglais << QStringLiteral("Sinus") << QStringLiteral("Trois") << 224;
}

// Through the menu and its dialogs: the file opened gives back the table
// saved, drawn in red as a predefined signal is, and the box receives the
// same bytes, masked by the resolution, as from the table saved.
void TestCnaFichierSignal::enregistrerPuisOuvrir()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, signal);
    QFETCH(QString, resolution);
    QFETCH(int, masque);
    // The default locale set here picks the separators that the save writes.
    QLocale::setDefault(locale);
    FenetreCna &cna = Cna();
    // Consumes the value byte sent when the window loads, so the next read holds only the played
    // samples.
    QCOMPARE(m_boitier.Lire(1).size(), 1);
    // The resolution is set before the signal is chosen, so the bytes played are masked by it.
    cna.findChild<QAction *>(resolution)->trigger();
    cna.Performance->trigger();
    cna.findChild<QAction *>(signal)->trigger();
    // Snapshot of the predefined table, before it is played, saved and reopened.
    const auto enregistree = Table();
    cna.BoutonSortir->click();
    // Exactly 300 bytes, one per sample column.
    const QByteArray envoyes = m_boitier.Lire(300, 10000);
    QCOMPARE(envoyes.size(), 300);
    // Worked example: a sample at row 153 plays as 280 − 153 = 127; with 3 bits, 127 & 224 gives
    // 96.
    for (int x = 51; x <= 350; ++x)
        QCOMPARE(static_cast<quint8>(envoyes[x - 51]), (280 - enregistree[static_cast<std::size_t>(x)]) & masque);

    // The data tag is part of the file name, so the two rows write different files.
    const QString chemin = m_dossier.filePath(QStringLiteral("signal-%1.csv").arg(QTest::currentDataTag()));
    ChoisirFichier(chemin);
    cna.EnregistrerSignal->trigger();
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    // The header's separator shows which locale the save used.
    QCOMPARE(fichier.readLine(), locale == Francais ? QByteArray("i;N;U\r\n") : QByteArray("i,N,U\r\n"));
    fichier.close();

    // Switching to the square wave changes the table, so the reopened file has something visible
    // to restore.
    cna.Carre->trigger();
    ChoisirFichier(chemin);
    cna.OuvrirSignal->trigger();
    // Opening restores the saved table, is drawn in red, and leaves no yellow pixel, just as
    // choosing a predefined signal does.
    QVERIFY(Table() == enregistree);
    for (int x = 51; x <= 350; ++x)
        QCOMPARE(cna.ImageGraphe->Couleur(x, enregistree[static_cast<std::size_t>(x)]) & RGB_MASK, Rouge);
    const QImage image = cna.ImageGraphe->Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY((image.pixel(x, y) & RGB_MASK) != Jaune);

    // Played again after reopening, the table must send the same 300 bytes as before it was saved.
    cna.BoutonSortir->click();
    QCOMPARE(m_boitier.Lire(300, 10000), envoyes);
}

void TestCnaFichierSignal::fichierRefuse_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("message");
    for (const CasRefuse &cas : CasRefuses()) {
        const QString nom = QStringLiteral("refuse-%1.csv").arg(QString::fromUtf8(cas.nom));
        // The files are written while the data rows are built, so each row carries a path to a
        // file already on disk.
        QTest::newRow(cas.nom) << Ecrire(m_dossier, nom, cas.contenu) << cas.message;
    }
    // One byte more than the limit allows, on top of a valid column.
    QTest::newRow("plus de 1 Mio") << Ecrire(m_dossier, QStringLiteral("refuse-grand.csv"),
                                             Colonne(300) + QByteArray(TailleMaxSignal, '\n'))
                                   << QStringLiteral("Le fichier dépasse 1 Mio : ce n'est pas un signal.");
    // This path is never written, so opening it fails to read.
    QTest::newRow("inexistant") << m_dossier.filePath(QStringLiteral("absent.csv"))
                                << QStringLiteral("Le fichier ne peut pas être lu.");
}

// Each refusal beeps into "Message d'erreur", its text whole in the box, and
// leaves the table and the graph as they were.
void TestCnaFichierSignal::fichierRefuse()
{
    QFETCH(QString, chemin);
    QFETCH(QString, message);
    FenetreCna &cna = Cna();
    // The ramp gives a known table and graph that a refusal must leave untouched.
    cna.Rampe->trigger();
    const auto avant = Table();
    // A copy of the graph's image, compared pixel for pixel after the refusal.
    const QImage graphe = cna.ImageGraphe->Image();
    Message vu;
    NoterMessage(&vu);
    // A refused file returns false after its message has been shown and closed.
    QVERIFY(!cna.OuvrirFichierSignal(chemin));
    QCOMPARE(vu.titre, QStringLiteral("Message d'erreur"));
    QCOMPARE(vu.texte, message);
    // The failing message is printed, so a clipped message names itself.
    QVERIFY2(vu.entier, qPrintable(message));
    QVERIFY(Table() == avant);
    QCOMPARE(cna.ImageGraphe->Image(), graphe);
}

void TestCnaFichierSignal::ouvertureAnnulee()
{
    FenetreCna &cna = Cna();
    // The step signal gives a known table to compare after the cancel.
    cna.Echelon->trigger();
    const auto avant = Table();
    // An empty path makes the file dialog's handler cancel it.
    ChoisirFichier({});
    cna.OuvrirSignal->trigger();
    // A cancel loads no message window and leaves the table unchanged.
    QVERIFY(!MsgCharge());
    QVERIFY(Table() == avant);
}

void TestCnaFichierSignal::enregistrementImpossible()
{
    Message vu;
    NoterMessage(&vu);
    // The target sits in a subfolder that doesn't exist, so the save must fail with the folder
    // message.
    QVERIFY(!Cna().EnregistrerFichierSignal(m_dossier.filePath(QStringLiteral("absent/signal.csv"))));
    QCOMPARE(vu.titre, QStringLiteral("Message d'erreur"));
    QCOMPARE(vu.texte, QStringLiteral("Fichier non enregistré : le dossier n'existe pas."));
    QVERIFY(vu.entier);
}

// The waveform's dialog is the acquisition's: "essai" typed where essai.csv
// exists asks first, and "Non" keeps the file as it was.
void TestCnaFichierSignal::remplacementDemande()
{
    const QByteArray ancien("i;N;U\r\n");
    // The existing file holds only a header, so any overwrite would show in the final comparison.
    const QString chemin = Ecrire(m_dossier, QStringLiteral("essai.csv"), ancien);
    QVERIFY(!chemin.isEmpty());
    QString question;
    QuandModal([&](QWidget *modal) {
        auto *dialogue = qobject_cast<QFileDialog *>(modal);
        if (!dialogue)
            return;
        // Registered inside the dialog's handler, this second handler takes the replace question
        // raised while the dialog accepts.
        QuandModal([&](QWidget *modal) {
            auto *boite = qobject_cast<QMessageBox *>(modal);
            if (!boite)
                return;
            question = boite->text();
            for (QAbstractButton *bouton : boite->buttons())
                if (bouton->text() == u"Non")
                    bouton->click();
        });
        // No extension is typed; the question names "essai.csv", so the dialog adds the suffix.
        dialogue->selectFile(m_dossier.filePath(QStringLiteral("essai")));
        static_cast<QDialog *>(dialogue)->accept();
        // After "Non" the file dialog stays open, and `reject()` closes it, so the save sees a
        // cancel and writes nothing.
        dialogue->reject();
    });
    Cna().EnregistrerSignal->trigger();
    QCOMPARE(question, QStringLiteral("essai.csv existe déjà.\nVoulez-vous le remplacer ?"));
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    // The file keeps its old bytes exactly.
    QCOMPARE(fichier.readAll(), ancien);
}

QTEST_MAIN(TestCnaFichierSignal)
#include "test_cna_fichier_signal.moc"
