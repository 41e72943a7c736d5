// The port assignment window against pseudo-terminals, the choices it keeps
// from one start to the next, and what an account that may not open a port
// is told. Some cases start this program again as a child process: started
// afresh on the same settings, or run by an unprivileged account.
#include "core/dialogues/fenetre_msg.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/ligne/choix_enregistres.h"
#include "main_window/fenetre_attribution.h"
#include "main_window/fenetre_menu.h"
#include "support/modal.h"
#include "support/pseudo_terminal.h"
#include "support/sans_droits.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names the environment variable that makes main run a child role instead of the tests. When it is
// empty or unset, the tests run.
constexpr char VariableRole[] = "MIVOR_ROLE_ENFANT";

// One row of the assignment window: the device text, the origin label, and whether the row may be
// edited.
struct Ligne {
    QString texte;
    QString origine;
    bool modifiable = false;
};

// Row i is Com(i + 1); index 0 is Com1.
std::array<Ligne, 4> LireLignes(const FenetreAttribution &fenetre)
{
    std::array<Ligne, 4> lignes;
    for (std::size_t i = 0; i < lignes.size(); ++i)
        lignes[i] = {fenetre.Peripherique[i]->currentText(), fenetre.Origine[i]->text(),
                     fenetre.Peripherique[i]->isEnabled()};
    return lignes;
}

// Opens the window from the Port menu and runs the action in it; a window
// the action left open (a failed check) is cancelled.
void DansAttribution(const std::function<void(FenetreAttribution &)> &action)
{
    // Any other modal window that opens first is closed so that it cannot block. The assignment
    // window opens modally inside trigger(), so the hook runs before trigger returns. If vue is
    // still false afterwards, the window never appeared.
    bool vue = false;
    QuandModal([&](QWidget *modal) {
        auto *fenetre = qobject_cast<FenetreAttribution *>(modal);
        if (!fenetre) {
            modal->close();
            return;
        }
        vue = true;
        action(*fenetre);
        if (fenetre->isVisible())
            fenetre->reject();
    });
    Menu().AttribuerPorts->trigger();
    QVERIFY2(vue, "the assignment window did not open");
}

// The texts of the checked Com items joined by commas: "Com2" when only COM2 is checked, empty
// when none is.
QString Cochee()
{
    QStringList cochees;
    for (QAction *item : {Menu().COM1, Menu().COM2, Menu().COM3, Menu().COM4})
        if (item->isChecked())
            cochees.append(item->text());
    return cochees.join(u',');
}

// What a child reports, one "key<TAB>value" a line.
void Rapporter(QTextStream &sortie, const QString &cle, const QString &valeur)
{
    // Flushing each line gets it into the pipe even if the child stops before a later line.
    sortie << cle << '\t' << valeur << '\n';
    sortie.flush();
}

void RapporterEtat(QTextStream &sortie, const QString &apres, const TemoinMessages &temoin)
{
    // The witness keeps every message since it was made, so a later step also reports the earlier
    // messages. That is why "Com3 messages" also holds Com2's message.
    Rapporter(sortie, apres + QStringLiteral(" messages"), temoin.Textes().join(u'|'));
    Rapporter(sortie, apres + QStringLiteral(" coche"), Cochee());
    // The parent compares these "oui"/"non" values as text.
    Rapporter(sortie, apres + QStringLiteral(" ouvert"), Menu().MSComm1.EstOuvert() ? "oui" : "non");
}

// The program started again on the settings its parent left: what the
// window shows, then Com2 chosen.
int RejouerDemarrage(QTextStream &sortie)
{
    // The witness is made before Main, so messages shown at start-up are caught.
    TemoinMessages temoin;
    Main();
    DansAttribution([&](FenetreAttribution &fenetre) {
        const auto lignes = LireLignes(fenetre);
        for (std::size_t i = 0; i < lignes.size(); ++i)
            Rapporter(sortie, QStringLiteral("Com%1").arg(i + 1),
                      QStringList{lignes[i].texte, lignes[i].origine, lignes[i].modifiable ? "oui" : "non"}.join(u'|'));
        // Cancelled, so the restart saves nothing of its own before Com2 is chosen.
        fenetre.Annuler_Click();
    });
    Menu().COM2->trigger();
    RapporterEtat(sortie, QStringLiteral("Com2"), temoin);
    Menu().Quitte_Click();
    return 0;
}

// An account outside the group that owns the ports: Com1 it may open, Com2
// it may not, Com3 another program holds.
int JouerSansDroits(QTextStream &sortie)
{
    TemoinMessages temoin;
    Main();
    // Reports the state right after start-up, before any other port is chosen.
    RapporterEtat(sortie, QStringLiteral("Main"), temoin);
    Menu().COM2->trigger();
    RapporterEtat(sortie, QStringLiteral("Com2"), temoin);
    Menu().COM3->trigger();
    RapporterEtat(sortie, QStringLiteral("Com3"), temoin);
    Menu().Quitte_Click();
    return 0;
}

int JouerEnfant(const QString &role)
{
    QTextStream sortie(stdout);
    if (role == u"redemarrage")
        return RejouerDemarrage(sortie);
    if (role == u"sans-droits")
        return JouerSansDroits(sortie);
    // An unknown role exits with 2, which LancerEnfant treats as a failed run and answers with an
    // empty report.
    return 2;
}

// Runs this program again in a role, and returns what it reported. The copy
// it runs lies where any account may run it, whatever the build folder's
// rights.
QMap<QString, QString> LancerEnfant(const QString &role, const QProcessEnvironment &environnement,
                                    const QStringList &avant = {})
{
    // Every failure gives an empty map: no copy, a timeout, a crash or a nonzero exit. The callers
    // treat an empty map as the child not finishing.
    QMap<QString, QString> rapport;
    QTemporaryDir dossier;
    const QString copie = CopiePourTous(dossier);
    if (copie.isEmpty())
        return rapport;

    QProcess enfant;
    QProcessEnvironment env = environnement;
    env.insert(QString::fromLatin1(VariableRole), role);
    enfant.setProcessEnvironment(env);
    // The temporary folder holds the copy and serves as the working folder. It is removed when
    // this function returns, after the child has ended.
    enfant.setWorkingDirectory(dossier.path());
    enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // avant prefixes the command, such as setpriv and its options, so that its first word is the
    // program to start.
    const QStringList commande = avant + QStringList{copie};
    enfant.start(commande.first(), commande.mid(1));
    if (!enfant.waitForFinished(60000))
        return rapport;
    if (enfant.exitStatus() != QProcess::NormalExit || enfant.exitCode() != 0)
        return rapport;
    // Only standard output is parsed; standard error goes to the test log. A line whose first tab
    // comes after at least one character gives key and value. A later duplicate key replaces the
    // earlier value.
    for (const QString &ligne : QString::fromUtf8(enfant.readAllStandardOutput()).split(u'\n')) {
        const qsizetype tab = ligne.indexOf(u'\t');
        if (tab > 0)
            rapport.insert(ligne.left(tab), ligne.mid(tab + 1));
    }
    return rapport;
}

} // namespace

// QTest runs the slots in declaration order, and the cases build on one another. For example,
// portCourantReattribue expects the Com2 that the previous case chose, and annuler_rienNeChange
// expects Com2 on m_ligne3.
class TestAttribution : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void ligneFixeeParVariable_nonModifiable();
    void clavierSeul_nomsFrancais();
    void attribuerCom2_auClavier_lecturesArrivent();
    void portCourantReattribue_rouvert();
    void annuler_rienNeChange();
    void ligneVidee_choixAutomatique();
    void autreChoixEnregistreEntreTemps_OKRouvreDessus();
    void reglagesNonEcrits_messageEtFenetreOuverte();
    void nomNu_luDansDev();
    void reglagesAbsurdes_ignores();
    void redemarrage_attributionGardee();
    void permissionRefusee_messageDialout();
    void cleanupTestCase();

private:
    // Points XDG_CONFIG_HOME at a temporary folder, so the settings written by the tests stay
    // there.
    QTemporaryDir m_config;
    // Com1's device, fixed through MIVOR_COM1.
    PseudoTerminal m_boitier;
    // m_ligne2 and m_ligne3 are the devices the cases move Com2 and Com3 between.
    PseudoTerminal m_ligne2;
    PseudoTerminal m_ligne3;
};

void TestAttribution::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Must be set before Main so that start-up reads and writes the temporary settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QVERIFY(m_boitier.EstPret() && m_ligne2.EstPret() && m_ligne3.EstPret());
    qputenv("MIVOR_COM1", QFile::encodeName(m_boitier.CheminEsclave()));
    Main();
    // Start-up must have sent exactly two zero bytes to Com1's device.
    QCOMPARE(m_boitier.Lire(2), QByteArray(2, '\0'));
}

void TestAttribution::init()
{
    // Com2 and Com3 follow the window; Com4 stays fixed by its variable.
    qunsetenv("MIVOR_COM2");
    qunsetenv("MIVOR_COM3");
}

void TestAttribution::ligneFixeeParVariable_nonModifiable()
{
    DansAttribution([&](FenetreAttribution &fenetre) {
        QCOMPARE(fenetre.windowTitle(), QStringLiteral("Attribution des ports"));
        const auto lignes = LireLignes(fenetre);
        // Row 0 shows MIVOR_COM1's path and is disabled. Row 1 falls back to /dev/ttyS1, marked
        // "par défaut", and may be edited.
        QCOMPARE(lignes[0].texte, m_boitier.CheminEsclave());
        QCOMPARE(lignes[0].origine, QStringLiteral("variable MIVOR_COM1"));
        QVERIFY(!lignes[0].modifiable);
        QCOMPARE(lignes[3].origine, QStringLiteral("variable MIVOR_COM4"));
        QVERIFY(!lignes[3].modifiable);
        QCOMPARE(lignes[1].texte, QStringLiteral("/dev/ttyS1"));
        QCOMPARE(lignes[1].origine, QStringLiteral("par défaut"));
        QVERIFY(lignes[1].modifiable);
        // The keyboard starts on the first row it may change.
        fenetre.activateWindow();
        // Activation is asynchronous, so the focus is waited for.
        QTRY_COMPARE(QApplication::focusWidget(), fenetre.Peripherique[1]);
        fenetre.Annuler_Click();
    });
}

// Tab reaches every row that may change and every button, each with a
// French name a screen reader can say.
void TestAttribution::clavierSeul_nomsFrancais()
{
    DansAttribution([&](FenetreAttribution &fenetre) {
        fenetre.activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), fenetre.Peripherique[1]);
        QSet<QWidget *> atteints;
        // Twelve presses go round the five expected stops more than twice, so any extra widget in
        // the tab order would show up in the set.
        for (int i = 0; i < 12; ++i) {
            atteints.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const QSet<QWidget *> attendus = {fenetre.Peripherique[1], fenetre.Peripherique[2], fenetre.OK,
                                          fenetre.Annuler, fenetre.Actualiser};
        QCOMPARE(atteints, attendus);
        const QStringList noms = {fenetre.Peripherique[1]->lineEdit()->accessibleName(),
                                  fenetre.Origine[1]->accessibleName(), fenetre.OK->text(), fenetre.Annuler->text(),
                                  fenetre.Actualiser->text()};
        QCOMPARE(noms, (QStringList{QStringLiteral("Périphérique de Com2"), QStringLiteral("Origine de Com2 : par défaut"),
                                    QStringLiteral("OK"), QStringLiteral("Annuler"), QStringLiteral("Actualiser")}));
        // Return in a row accepts the window because OK is the default button.
        QVERIFY(fenetre.OK->isDefault());
        fenetre.Annuler_Click();
    });
}

void TestAttribution::attribuerCom2_auClavier_lecturesArrivent()
{
    QString origineTapee;
    DansAttribution([&](FenetreAttribution &fenetre) {
        fenetre.activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), fenetre.Peripherique[1]);
        QWidget *saisie = QApplication::focusWidget();
        // Ctrl+A selects the row's text so that the typed path replaces it.
        QTest::keyClick(saisie, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(saisie, m_ligne2.CheminEsclave());
        // Read before Return: typing alone already switches the origin to "choisi".
        origineTapee = fenetre.Origine[1]->text();
        QTest::keyClick(saisie, Qt::Key_Return);
    });
    QCOMPARE(origineTapee, QStringLiteral("choisi"));
    QCOMPARE(ChoixEnregistre(2), m_ligne2.CheminEsclave());
    QCOMPARE(ChoixEnregistre(3), QString());
    // Saving Com2's device does not change the current port: Com1 stays checked and open.
    QCOMPARE(Cochee(), QStringLiteral("Com1"));
    QVERIFY(Menu().MSComm1.EstOuvert());

    Menu().COM2->trigger();
    QVERIFY(Menu().MSComm1.EstOuvert());
    QVERIFY(m_ligne2.Ecrire(QByteArray(1, char(123))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 123);
    QTRY_COMPARE(Menu().TextDecimAn->text(), QStringLiteral("123"));
    // A switch to another box sends it nothing, the window's 0 at its first
    // reading included: the next byte it gets is the next one sent.
    QVERIFY(m_ligne2.Ecrire(QByteArray(1, char(124))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 124);
    EtatCommun.ValeurSortie = 67;
    Menu().Conversion();
    // 67 is 0x43. Reading up to that byte and getting exactly one byte means nothing was sent to
    // the new line before it.
    QCOMPARE(m_ligne2.LireJusqua('\x43'), QByteArray(1, '\x43'));
}

void TestAttribution::portCourantReattribue_rouvert()
{
    // The Com2 chosen by the previous case must still be current.
    QCOMPARE(Cochee(), QStringLiteral("Com2"));
    DansAttribution([&](FenetreAttribution &fenetre) {
        QCOMPARE(LireLignes(fenetre)[1].origine, QStringLiteral("choisi"));
        fenetre.Peripherique[1]->setEditText(m_ligne3.CheminEsclave());
        fenetre.OK_Click();
    });
    QVERIFY(Menu().MSComm1.EstOuvert());
    QVERIFY(m_ligne3.Ecrire(QByteArray(1, char(45))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 45);
    // The port now opens another box: its first reading brings it nothing,
    // and the old line is no longer heard.
    QVERIFY(m_ligne2.Ecrire(QByteArray(1, char(99))));
    EtatCommun.ValeurSortie = 68;
    Menu().Conversion();
    QCOMPARE(m_ligne3.LireJusqua('\x44'), QByteArray(1, '\x44'));
    QCOMPARE(m_ligne2.LireDisponible(), QByteArray());
    QCOMPARE(EtatCommun.ValeurEntree, 45);
}

void TestAttribution::annuler_rienNeChange()
{
    DansAttribution([&](FenetreAttribution &fenetre) {
        fenetre.Peripherique[1]->setEditText(QStringLiteral("/dev/ttyUSB9"));
        fenetre.Peripherique[2]->setEditText(m_ligne2.CheminEsclave());
        QCOMPARE(fenetre.Origine[2]->text(), QStringLiteral("choisi"));
        // A new scan keeps what the user typed.
        fenetre.Actualiser->click();
        QCOMPARE(fenetre.Peripherique[1]->currentText(), QStringLiteral("/dev/ttyUSB9"));
        QCOMPARE(fenetre.Peripherique[2]->currentText(), m_ligne2.CheminEsclave());
        QCOMPARE(fenetre.Origine[2]->text(), QStringLiteral("choisi"));
        QTest::keyClick(&fenetre, Qt::Key_Escape);
    });
    // Escape cancels the window, so the saved choices are still those of the earlier cases: Com2
    // on m_ligne3, and none for Com3.
    QCOMPARE(ChoixEnregistre(2), m_ligne3.CheminEsclave());
    QCOMPARE(ChoixEnregistre(3), QString());
    QVERIFY(Menu().MSComm1.EstOuvert());
    QVERIFY(m_ligne3.Ecrire(QByteArray(1, char(46))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 46);
}

void TestAttribution::ligneVidee_choixAutomatique()
{
    // A choice saved outside the window shows in it as "choisi".
    QVERIFY(EnregistrerChoix(3, m_ligne2.CheminEsclave()));
    DansAttribution([&](FenetreAttribution &fenetre) {
        QCOMPARE(LireLignes(fenetre)[2].origine, QStringLiteral("choisi"));
        fenetre.Peripherique[2]->clearEditText();
        QCOMPARE(fenetre.Origine[2]->text(), QStringLiteral("par défaut"));
        fenetre.OK_Click();
    });
    // Clearing the row and pressing OK removes Com3's saved choice.
    QCOMPARE(ChoixEnregistre(3), QString());
    QCOMPARE(ChoixEnregistre(2), m_ligne3.CheminEsclave());
    // Com2's device did not change: the line stays as it was.
    QVERIFY(Menu().MSComm1.EstOuvert());
}

// The rule now gives another device than the one the link holds (another
// program saved a choice, as an adapter plugged in after start-up would be
// "détecté"): OK goes over to it, though no row was edited.
void TestAttribution::autreChoixEnregistreEntreTemps_OKRouvreDessus()
{
    QCOMPARE(Cochee(), QStringLiteral("Com2"));
    // The link is on m_ligne3 before the choice is changed from outside.
    QCOMPARE(Menu().MSComm1.PeripheriqueOuvert(), m_ligne3.CheminEsclave());
    QVERIFY(EnregistrerChoix(2, m_ligne2.CheminEsclave()));
    DansAttribution([&](FenetreAttribution &fenetre) {
        QCOMPARE(LireLignes(fenetre)[1].texte, m_ligne2.CheminEsclave());
        fenetre.OK_Click();
    });
    QCOMPARE(Menu().MSComm1.PeripheriqueOuvert(), m_ligne2.CheminEsclave());
    QVERIFY(m_ligne2.Ecrire(QByteArray(1, char(47))));
    QTRY_COMPARE(EtatCommun.ValeurEntree, 47);

    // Choosing COM2 from the menu also opens the device given by the current rule, without the
    // window.
    QVERIFY(EnregistrerChoix(2, m_ligne3.CheminEsclave()));
    Menu().COM2->trigger();
    QCOMPARE(Menu().MSComm1.PeripheriqueOuvert(), m_ligne3.CheminEsclave());
}

// The settings folder is a file: nothing can be saved, the user is told
// where, and the window stays with what was typed.
void TestAttribution::reglagesNonEcrits_messageEtFenetreOuverte()
{
    QTemporaryDir ailleurs;
    QVERIFY(ailleurs.isValid());
    // A file named "mivor" stands where the settings folder would be created.
    QFile bouchon(ailleurs.filePath(QStringLiteral("mivor")));
    QVERIFY(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ailleurs.path()));
    QString titre;
    QString texte;
    bool resteOuverte = false;
    QString gardee;
    DansAttribution([&](FenetreAttribution &fenetre) {
        fenetre.Peripherique[2]->setEditText(m_ligne2.CheminEsclave());
        // Registered inside the action, just before OK, so that the error box is recorded and
        // closed.
        QuandModal([&](QWidget *modal) {
            titre = modal->windowTitle();
            if (auto *boite = qobject_cast<QMessageBox *>(modal))
                texte = boite->text();
            modal->close();
        });
        fenetre.OK_Click();
        // The window must still be visible and not accepted after the failed save.
        resteOuverte = fenetre.isVisible() && fenetre.result() != QDialog::Accepted;
        gardee = fenetre.Peripherique[2]->currentText();
        fenetre.Annuler_Click();
    });
    // Restored before the checks, because a failing QCOMPARE would return and leave the settings
    // pointing elsewhere.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QCOMPARE(titre, QStringLiteral("Message d'erreur"));
    QCOMPARE(texte, QStringLiteral("Le fichier %1 ne peut pas être écrit : l'attribution des ports n'est pas "
                                   "enregistrée.")
                        .arg(ailleurs.filePath(QStringLiteral("mivor/mivor.conf"))));
    QVERIFY(resteOuverte);
    QCOMPARE(gardee, m_ligne2.CheminEsclave());
    QCOMPARE(ChoixEnregistre(3), QString());
}

// A name typed alone is a device of /dev, even where the current folder
// holds a file of that name.
void TestAttribution::nomNu_luDansDev()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QFile homonyme(dossier.filePath(QStringLiteral("ttyMivorNu")));
    QVERIFY(homonyme.open(QIODevice::WriteOnly));
    homonyme.close();
    const QString ici = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dossier.path()));
    QString origine;
    DansAttribution([&](FenetreAttribution &fenetre) {
        // The surrounding spaces are trimmed, and the bare name is saved under /dev.
        fenetre.Peripherique[2]->setEditText(QStringLiteral("  ttyMivorNu "));
        origine = fenetre.Origine[2]->text();
        fenetre.OK_Click();
    });
    QVERIFY(QDir::setCurrent(ici));
    QCOMPARE(origine, QStringLiteral("choisi"));
    QCOMPARE(ChoixEnregistre(3), QStringLiteral("/dev/ttyMivorNu"));
    QCOMPARE(Cochee(), QStringLiteral("Com2"));
    // Com3 is not the current port, so the link stays on m_ligne3.
    QCOMPARE(Menu().MSComm1.PeripheriqueOuvert(), m_ligne3.CheminEsclave());
    // Clears Com3's choice so that later cases find none.
    QVERIFY(EnregistrerChoix(3, QString()));
}

void TestAttribution::reglagesAbsurdes_ignores()
{
    QFile fichier(FichierReglages());
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    // Com2 names the settings file itself rather than a device, com3 is empty, and a garbage line
    // follows. Both rows must fall back to their defaults.
    fichier.write("[ports]\ncom2=" + QFile::encodeName(FichierReglages()) + "\ncom3=\n\x01\xff[[\n");
    fichier.close();
    DansAttribution([&](FenetreAttribution &fenetre) {
        const auto lignes = LireLignes(fenetre);
        QCOMPARE(lignes[1].texte, QStringLiteral("/dev/ttyS1"));
        QCOMPARE(lignes[1].origine, QStringLiteral("par défaut"));
        QCOMPARE(lignes[2].origine, QStringLiteral("par défaut"));
        fenetre.Annuler_Click();
    });
    // Puts Com2's choice back on m_ligne3 for the restart case.
    QVERIFY(EnregistrerChoix(2, m_ligne3.CheminEsclave()));
}

void TestAttribution::redemarrage_attributionGardee()
{
    // The line is free for the new start.
    Menu().MSComm1.Fermer();
    // In the child, Com1 points to a missing path, Com2 follows the saved choice, and Com3 is
    // fixed to a missing path.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MIVOR_COM1"), QStringLiteral("/nonexistent/mivor-com1"));
    env.remove(QStringLiteral("MIVOR_COM2"));
    env.insert(QStringLiteral("MIVOR_COM3"), QStringLiteral("/nonexistent/mivor-com3"));
    const auto rapport = LancerEnfant(QStringLiteral("redemarrage"), env);
    QVERIFY2(!rapport.isEmpty(), "the program started again did not finish");
    QCOMPARE(rapport.value(QStringLiteral("Com2")), m_ligne3.CheminEsclave() + QStringLiteral("|choisi|oui"));
    QCOMPARE(rapport.value(QStringLiteral("Com3")), QStringLiteral("/nonexistent/mivor-com3|variable MIVOR_COM3|non"));
    QCOMPARE(rapport.value(QStringLiteral("Com2 coche")), QStringLiteral("Com2"));
    QCOMPARE(rapport.value(QStringLiteral("Com2 ouvert")), QStringLiteral("oui"));
    // The only message comes from start-up failing to open the missing Com1 path.
    QCOMPARE(rapport.value(QStringLiteral("Com2 messages")),
             QStringLiteral("Com1  n'existe pas sur cet ordinateur."));
}

void TestAttribution::permissionRefusee_messageDialout()
{
    if (::geteuid() != 0)
        QSKIP("Needs root: to make a pseudo-terminal only root may open, and to run this program as "
              "nobody with setpriv. CI runs as root.");
    PseudoTerminal permise;
    PseudoTerminal reservee;
    PseudoTerminal occupee;
    QVERIFY(permise.EstPret() && reservee.EstPret() && occupee.EstPret());
    // Any account may open this device.
    QCOMPARE(::chmod(QFile::encodeName(permise.CheminEsclave()).constData(), 0666), 0);
    // Only root may open this one.
    QCOMPARE(::chmod(QFile::encodeName(reservee.CheminEsclave()).constData(), 0600), 0);
    // Open to anyone, but held below by this process, so the child finds it in use.
    QCOMPARE(::chmod(QFile::encodeName(occupee.CheminEsclave()).constData(), 0666), 0);
    QSerialPort detenteur(occupee.CheminEsclave());
    QVERIFY(detenteur.open(QIODevice::ReadWrite));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MIVOR_COM1"), permise.CheminEsclave());
    env.insert(QStringLiteral("MIVOR_COM2"), reservee.CheminEsclave());
    env.insert(QStringLiteral("MIVOR_COM3"), occupee.CheminEsclave());
    // setpriv runs the child as nobody/nogroup with no supplementary groups, so it is outside any
    // group that owns serial ports.
    const auto rapport =
        LancerEnfant(QStringLiteral("sans-droits"), env,
                     {QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                      QStringLiteral("--clear-groups")});
    QVERIFY2(!rapport.isEmpty(), "the unprivileged run did not finish");
    // Com1 opens at start-up without a message.
    QCOMPARE(rapport.value(QStringLiteral("Main messages")), QString());
    QCOMPARE(rapport.value(QStringLiteral("Main ouvert")), QStringLiteral("oui"));

    QCOMPARE(rapport.value(QStringLiteral("Com2 messages")),
             QStringLiteral("Com2  n'est pas autorisé pour votre compte (groupe dialout)."));
    QCOMPARE(rapport.value(QStringLiteral("Com2 coche")), QStringLiteral("Com2"));
    QCOMPARE(rapport.value(QStringLiteral("Com2 ouvert")), QStringLiteral("non"));

    QCOMPARE(rapport.value(QStringLiteral("Com3 messages")),
             QStringLiteral("Com2  n'est pas autorisé pour votre compte (groupe dialout).|"
                            "Com3  est déjà affecté à une autre tâche."));
    QCOMPARE(rapport.value(QStringLiteral("Com3 coche")), QStringLiteral("Com3"));
    QCOMPARE(rapport.value(QStringLiteral("Com3 ouvert")), QStringLiteral("non"));
}

void TestAttribution::cleanupTestCase()
{
    Menu().MSComm1.Fermer();
}

// The application is built before the role check, because the child roles show windows too.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Closing the modal windows during a case must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString role = qEnvironmentVariable(VariableRole);
    // A child runs its role and exits with its result. No test case runs in it.
    if (!role.isEmpty())
        return JouerEnfant(role);
    TestAttribution test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_attribution.moc"
