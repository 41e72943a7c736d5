#include "core/dialogues/aide.h"
#include "core/dialogues/fenetre_msg.h"
#include "main_window/fenetre_menu.h"
#include "support/modal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Set in the child processes that run one case under their own conditions.
constexpr char VariableEnfant[] = "MIVOR_TEST_AIDE_ENFANT";

// Empty when the resource cannot be opened; initTestCase and document_embarque turn that into a
// failure.
QByteArray DocumentEmbarque()
{
    QFile document(QStringLiteral(":/aide/aide.pdf"));
    if (!document.open(QIODevice::ReadOnly))
        return {};
    return document.readAll();
}

// Runs a poppler tool; its standard output, or a failure.
bool Poppler(const QString &outil, const QStringList &arguments, QByteArray *sortie)
{
    // Waits at most 60 s. A timeout, a crash or a nonzero exit logs the tool's standard error and
    // returns false, leaving *sortie as it was.
    QProcess processus;
    processus.start(outil, arguments);
    if (!processus.waitForFinished(60000) || processus.exitStatus() != QProcess::NormalExit
        || processus.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(outil), processus.readAllStandardError().constData());
        return false;
    }
    *sortie = processus.readAllStandardOutput();
    return true;
}

// Filled by NoterMessage's hook. vu stays false when no FenetreMsg appeared, so a case can check
// that the user was never told anything.
struct MessageVu {
    bool vu = false;
    QString titre;
    QString texte;
    bool texteEntier = false;
};

// Closes the next modal window with OK, noting what the message window showed
// and whether its whole text fits in its box.
void NoterMessage(MessageVu *message)
{
    // Modal windows that are not a FenetreMsg are left open for other handlers. texteEntier
    // compares the height the label needs at its current width with the height it has. For
    // example, a 300 px wide label that needs 120 px in a 100 px box gives false.
    QuandModal([message](QWidget *modal) {
        auto *msg = qobject_cast<FenetreMsg *>(modal);
        if (!msg)
            return;
        message->vu = true;
        message->titre = msg->windowTitle();
        message->texte = msg->TexteAffiche();
        message->texteEntier = msg->Texte->heightForWidth(msg->Texte->width()) <= msg->Texte->height();
        msg->BPOK_Click();
    });
}

// A stand-in PDF viewer: it notes what it was asked to open, then stays
// running until it is released (or 30 s have passed), as a real viewer would.
bool EcrireLecteurFictif(const QString &dossier)
{
    // Installed under the name xdg-open so that the desktop services find it on PATH. The script
    // sets its own PATH because the child's PATH holds only this folder, and printf, mv, sleep and
    // touch must still be found. The argument goes to ouvert.tmp first and is then renamed, so a
    // test polling for "ouvert" never reads a half-written file. The loop runs at most 600 × 0.05
    // s = 30 s. "fini" appears only when the script exits. arg fills every %1 with the folder;
    // printf's '%s' is not a placeholder for arg.
    QFile script(dossier + QStringLiteral("/xdg-open"));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write(QStringLiteral("#!/bin/sh\n"
                                "PATH=/usr/bin:/bin\n"
                                "printf '%s' \"$1\" > '%1/ouvert.tmp' && mv '%1/ouvert.tmp' '%1/ouvert'\n"
                                "i=0\n"
                                "while [ ! -e '%1/libere' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                                "touch '%1/fini'\n")
                     .arg(dossier)
                     .toUtf8());
    script.close();
    // The owner's execute bit is what lets PATH lookup run the script. The result of
    // setPermissions is the function's result.
    return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Prepends the /bin/sh shebang to the body and makes the file executable by its owner. Returns
// false if the file cannot be written or its rights cannot be set.
bool EcrireScript(const QString &chemin, const QString &corps)
{
    QFile script(chemin);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write(QStringLiteral("#!/bin/sh\n").toUtf8() + corps.toUtf8());
    script.close();
    return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// PATH leads to an empty folder while it lives: no viewer can be found.
class SansProgrammes {
public:
    // m_vide is a member, so its folder already exists when the body sets PATH to it. The folder
    // is removed only after the destructor's body has restored the old PATH. Because an early
    // return from a QVERIFY still runs the destructor, PATH is restored even when a case fails.
    SansProgrammes() : m_ancien(qgetenv("PATH")) { qputenv("PATH", m_vide.path().toLocal8Bit()); }
    ~SansProgrammes() { qputenv("PATH", m_ancien); }

private:
    QTemporaryDir m_vide;
    QByteArray m_ancien;
};

// Empty when the file cannot be opened. An empty string makes a QUrl that is not a local file, so
// the callers fail with its text.
QString Lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
}

} // namespace

// The help document: built from source, embedded, and opened without ever
// holding the program up.
class TestAide : public QObject {
    Q_OBJECT
private slots:
    // A child runs a single case that uses neither the copy nor the text, so it skips this
    // preparation.
    void initTestCase();

    void document_embarque();
    void document_dixPagesAuMoins();
    void document_texteIntact();
    void document_texteFrancais_data();
    void document_texteFrancais();
    void document_chaquePageALuiDuTexte();
    void document_sommaire_data();
    void document_sommaire();
    void document_policesEmbarquees();
    void document_premierePageRendue();

    void sansLecteur_messageEtLeProgrammeContinue_data();
    void sansLecteur_messageEtLeProgrammeContinue();
    void sansLecteurSousX_message();
    void lecteurPresent_lanceSansAttendre();
    void lanceursDeSubstitution_data();
    void lanceursDeSubstitution();
    void dossierTemporaireImpossible_message();

private:
    // In the parent, runs the named case again in a child process with the
    // extra environment (and under xvfb-run when sousX) and checks it passed.
    void Relancer(const char *fonction, const QStringList &environnement, bool sousX);
    // True only in a process started by Relancer, which sets VariableEnfant.
    static bool EstEnfant() { return qEnvironmentVariableIsSet(VariableEnfant); }

    // Holds the PDF copy and the page images rendered by document_premierePageRendue. It lives for
    // the whole run.
    QTemporaryDir m_dossier;
    // Path of the on-disk copy of the embedded PDF that the poppler tools read.
    QString m_pdf;
    // The whole text from pdftotext. Pages are separated by form feeds, which the page and
    // table-of-contents cases split on.
    QString m_texte;
};

void TestAide::initTestCase()
{
    if (EstEnfant())
        return;
    QVERIFY(m_dossier.isValid());
    const QByteArray document = DocumentEmbarque();
    QVERIFY(!document.isEmpty());
    m_pdf = m_dossier.filePath(QStringLiteral("aide.pdf"));
    QFile copie(m_pdf);
    QVERIFY(copie.open(QIODevice::WriteOnly));
    QCOMPARE(copie.write(document), document.size());
    copie.close();
    QByteArray texte;
    // The trailing "-" sends the text to standard output, which Poppler captures.
    QVERIFY2(Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), m_pdf, QStringLiteral("-")}, &texte),
             "pdftotext (poppler-utils) must be installed");
    m_texte = QString::fromUtf8(texte);
}

void TestAide::document_embarque()
{
    const QByteArray document = DocumentEmbarque();
    // A PDF opens with the %PDF- header and ends with the %%EOF marker. trimmed() allows the
    // newline that usually follows the marker.
    QVERIFY(document.startsWith("%PDF-"));
    QVERIFY(document.trimmed().endsWith("%%EOF"));
}

void TestAide::document_dixPagesAuMoins()
{
    QByteArray info;
    QVERIFY(Poppler(QStringLiteral("pdfinfo"), {m_pdf}, &info));
    // MultilineOption makes ^ and $ match each line of pdfinfo's report. A line "Pages:
    // 12" gives "12" in capture 1.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(info));
    QVERIFY2(pages.hasMatch(), info.constData());
    QVERIFY2(pages.captured(1).toInt() >= 10, qPrintable(pages.captured(0)));
    // pdfinfo prints the document's title among its fields, so the raw report is searched for it.
    QVERIFY(info.contains("Mivor : guide de l'utilisateur"));
}

// No lost character and no ligature glyph: the text can be searched and
// copied as it was written.
void TestAide::document_texteIntact()
{
    QVERIFY(!m_texte.contains(QChar::ReplacementCharacter));
    // U+FB00 to U+FB06 are the Unicode ligature characters (ff, fi, fl and the like). The \S* on
    // each side capture the whole word, which is shown on failure.
    const QRegularExpressionMatch ligature = QRegularExpression(QStringLiteral("\\S*[\\x{FB00}-\\x{FB06}]\\S*")).match(m_texte);
    QVERIFY2(!ligature.hasMatch(), qPrintable(ligature.captured()));
    // An accented word checks that letters outside ASCII come through extraction.
    QVERIFY(m_texte.contains(QStringLiteral("Numérique")));
}

void TestAide::document_texteFrancais_data()
{
    QTest::addColumn<QString>("phrase");
    const QStringList phrases = {
        // The characteristics of the box
        QStringLiteral("0 à 5 V"), QStringLiteral("0 à 10 V"), QStringLiteral("9600 bauds"),
        QStringLiteral("8 bits de données"), QStringLiteral("1 bit de stop"), QStringLiteral("sans parité"),
        QStringLiteral("COM1 par défaut"), QStringLiteral("ADC 0804"), QStringLiteral("DAC 08"),
        QStringLiteral("trois fils croisés"),
        // Getting started and the demonstrator, with its worked examples
        QStringLiteral("Brancher le boîtier"), QStringLiteral("Choisir le port"), QStringLiteral("Attention 5V maxi"),
        QStringLiteral("4,98 V"), QStringLiteral("1,960784 V"), QStringLiteral("Valeur décimale"),
        // The two graph windows, named as the program names them
        QStringLiteral("Conversion Analogique - Numérique"), QStringLiteral("Conversion Numérique - Analogique"),
        QStringLiteral("Base de Temps"), QStringLiteral("Résolution"), QStringLiteral("masquer les bits de poids faible"),
        QStringLiteral("Arrêter"), QStringLiteral("Donner un titre..."), QStringLiteral("Carré"), QStringLiteral("Echelon"),
        QStringLiteral("Impulsion"), QStringLiteral("Tracer la courbe avec la souris dans cette zone"),
        QStringLiteral("Répétition"), QStringLiteral("Vitesse maximale"), QStringLiteral("Contenu du Port (Décimal)"),
        // The box, and working without it
        QStringLiteral("Schéma de principe"), QStringLiteral("Nomenclature"), QStringLiteral("Le programme du microcontrôleur"),
        QStringLiteral("Procédure d'essai"), QStringLiteral("mivor-boitier"), QStringLiteral("--entree"),
        QStringLiteral("--sans-rythme"), QStringLiteral("--journal"), QStringLiteral("MIVOR_COM1"),
        QStringLiteral("Com3 n'existe pas sur cet ordinateur."),
        // The box as built: its converter wiring, its firmware and its emulation
        QStringLiteral("DAC0808"), QStringLiteral("PD7, broche 13"), QStringLiteral("A8, broche 12"),
        QStringLiteral("scripts/flasher /dev/ttyACM0"), QStringLiteral("la sortie revient à 0 V"),
        QStringLiteral("mivor-flasher /dev/ttyACM0"), QStringLiteral("Programmer la carte..."),
        QStringLiteral("Micrologiciel écrit et vérifié : la carte est prête."),
        QStringLiteral("11,0592 MHz"), QStringLiteral("mivor-boitier-avr"), QStringLiteral("--micrologiciel"),
        QStringLiteral("mivor-boitier-avr --vierge"), QStringLiteral("Répéter la programmation sans carte"),
        // Using the measurements elsewhere, and waveforms kept in files
        QStringLiteral("Enregistrer ou copier les mesures"), QStringLiteral("mesures-AAAA-MM-JJ-HHhMMmSS.csv"),
        QStringLiteral("Regressi"), QStringLiteral("LibreOffice Calc"),
        QStringLiteral("sep=\";\", decimal=\",\", skiprows=[1]"), QStringLiteral("Ouvrir un signal..."),
        QStringLiteral("Enregistrer le signal..."), QStringLiteral("Ligne 7 : « 256 » est hors de 0 à 255."),
        // The transfer characteristic, its menu, its method and its file
        QStringLiteral("Analyse"), QStringLiteral("Caractéristique de transfert..."),
        QStringLiteral("positif quand le convertisseur lit trop haut"), QStringLiteral("T(k) = k × s − ½"),
        QStringLiteral("--latence MS"), QStringLiteral("boucle:bruit=S"),
        QStringLiteral("code;Ue;N;Nn"),
        // Sampling and the spectrum: the menu item, Shannon's condition, the
        // apparent frequency worked step by step, the ideal converter's figures
        // and the generator's settings
        QStringLiteral("Échantillonnage et spectre..."), QStringLiteral("fe > 2 f"),
        QStringLiteral("fa = | f − k · fe |"), QStringLiteral("|900 − 960| = |−60| = 60 Hz"),
        QStringLiteral("|200 − 240| = 40 Hz"), QStringLiteral("6,02 n + 1,76 dB"), QStringLiteral("q/√12"),
        QStringLiteral("(SINAD − 1,76) / 6,02"), QStringLiteral("offset 2,5 V et amplitude 2,5 V"),
        QStringLiteral("Séquence de travaux pratiques"),
        // The effective bits as the converter's figure, the SINAD as the
        // signal's, the spectrum's dB referred to 1 V rms, and the box's
        // smaller sine
        QStringLiteral("ENOB = n − log2(erreur efficace / (q/√12))"),
        QStringLiteral("Une petite sinusoïde : un SINAD plus bas, le même ENOB."),
        QStringLiteral("en dBV, des décibels rapportés à 1 V efficace"),
        QStringLiteral("--entree sinus:47.3,amplitude=1,centre=2.5"),
        QStringLiteral("1.5 Au vidéoprojecteur"),
        QStringLiteral("mivor --echelle 1,5"),
        QStringLiteral("Mivor retient l'échelle choisie"),
    };
    // Each phrase also serves as the row name, so a failure names the missing phrase.
    for (const QString &phrase : phrases)
        QTest::newRow(qPrintable(phrase)) << phrase;
}

void TestAide::document_texteFrancais()
{
    QFETCH(QString, phrase);
    // Line breaks and non-breaking spaces fall where the layout puts them.
    QVERIFY2(m_texte.simplified().contains(phrase.simplified()), qPrintable(phrase));
}

void TestAide::document_chaquePageALuiDuTexte()
{
    // SkipEmptyParts drops the empty piece after the last form feed. Otherwise that piece would
    // count as a page and fail the 300-character check.
    const QStringList pages = m_texte.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 10);
    for (int i = 0; i < pages.size(); ++i) {
        // Beyond the running title and the page number
        QVERIFY2(pages[i].simplified().size() > 300, qPrintable(QStringLiteral("page %1 is nearly empty").arg(i + 1)));
    }
}

void TestAide::document_sommaire_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("titre");
    QTest::newRow("1") << QStringLiteral("la fenêtre principale") << QStringLiteral("1. Prise en main");
    QTest::newRow("2") << QStringLiteral("échelles et exemples") << QStringLiteral("2. Le démonstrateur de conversion");
    QTest::newRow("3") << QStringLiteral("mesure, impression") << QStringLiteral("3. La fenêtre d'acquisition");
    QTest::newRow("4") << QStringLiteral("réglages, envoi, impression") << QStringLiteral("4. Le générateur de signaux");
    QTest::newRow("5") << QStringLiteral("essais, caractéristiques") << QStringLiteral("5. Le boîtier d'interface");
    QTest::newRow("6") << QStringLiteral("les adaptateurs USB") << QStringLiteral("6. Travailler sans matériel");
    QTest::newRow("7") << QStringLiteral("signaux enregistrés et ouverts") << QStringLiteral("7. Exploiter les mesures");
    QTest::newRow("8") << QStringLiteral("les codes manquants") << QStringLiteral("8. Caractéristique de transfert");
    QTest::newRow("9") << QStringLiteral("le SINAD et l'ENOB") << QStringLiteral("9. Échantillonnage et spectre");
    QTest::newRow("10") << QStringLiteral("Messages et dépannage") << QStringLiteral("10. Messages et dépannage");
}

// The table of contents gives the page each chapter really starts on.
void TestAide::document_sommaire()
{
    QFETCH(QString, entree);
    QFETCH(QString, titre);
    // Without SkipEmptyParts, index i holds page i + 1, and pages.first() is page 1, where the
    // table of contents is. The search starts at index 1 so that the table's own entries never
    // match. A title must stand alone on its line: if "\n3. La fenêtre d'acquisition\n" is found
    // at index 5, the page is 6.
    const QStringList pages = m_texte.split(QLatin1Char('\f'));
    int page = 0;
    for (int i = 1; i < pages.size() && page == 0; ++i) {
        if (pages[i].contains(QLatin1Char('\n') + titre + QLatin1Char('\n')))
            page = i + 1;
    }
    QVERIFY2(page > 1, qPrintable(titre));
    const QString sommaire = pages.first().simplified();
    // For example, the table must contain "mesure, impression 6 ". The space after the number
    // keeps page 1 from matching an entry that reads 12.
    QVERIFY2(sommaire.contains(entree + QLatin1Char(' ') + QString::number(page) + QLatin1Char(' ')),
             qPrintable(QStringLiteral("%1 should be on page %2").arg(titre).arg(page)));
}

void TestAide::document_policesEmbarquees()
{
    QByteArray polices;
    QVERIFY(Poppler(QStringLiteral("pdffonts"), {m_pdf}, &polices));
    // mid(2) drops pdffonts' heading line and its line of dashes, leaving one line per font.
    const QStringList lignes = QString::fromUtf8(polices).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!lignes.isEmpty());
    for (const QString &ligne : lignes) {
        QVERIFY2(ligne.contains(QStringLiteral("DejaVu")), qPrintable(ligne));
        // Columns: name type encoding emb sub uni object ID
        const QStringList colonnes = ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The type column can hold two words, so columns are counted from the end. Of the eight
        // columns, emb is fifth from the end (ID, object, uni, sub, emb).
        QVERIFY2(colonnes.size() >= 7 && colonnes[colonnes.size() - 5] == u"yes", qPrintable(ligne));
    }
}

void TestAide::document_premierePageRendue()
{
    const QString prefixe = m_dossier.filePath(QStringLiteral("page"));
    QByteArray sortie;
    // Renders only page 1 at 40 dpi as a PNG. pdftoppm adds a page number after the prefix, so the
    // file is found by the pattern below.
    QVERIFY(Poppler(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                     QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), m_pdf, prefixe},
                    &sortie));
    const QStringList images = QDir(m_dossier.path()).entryList({QStringLiteral("page*.png")});
    QCOMPARE(images.size(), 1);
    const QImage page(m_dossier.filePath(images.first()));
    QVERIFY(!page.isNull());
    // A4 upright
    QVERIFY(qAbs(double(page.height()) / page.width() - 297.0 / 210.0) < 0.02);
    int encre = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            encre += qGray(page.pixel(x, y)) < 128;
    // A pixel counts as ink when its gray level is below 128. On 331 × 468 px, that means more
    // than 1,549 dark pixels.
    QVERIFY2(encre > page.width() * page.height() / 100, "the first page is blank");
}

// The three ways the program reaches the help: the menu item, the help picture and a direct call.
void TestAide::sansLecteur_messageEtLeProgrammeContinue_data()
{
    QTest::addColumn<QString>("commande");
    QTest::newRow("menu Aide") << QStringLiteral("menu");
    QTest::newRow("image d'aide") << QStringLiteral("image");
    QTest::newRow("appel direct") << QStringLiteral("direct");
}

// No viewer on PATH; the offscreen platform opens no document at all.
void TestAide::sansLecteur_messageEtLeProgrammeContinue()
{
    QFETCH(QString, commande);
    const SansProgrammes sansLecteur;
    MessageVu message;
    // The hook is registered before the request, because the message window opens during or after
    // the call.
    NoterMessage(&message);
    if (commande == u"menu")
        Menu().AideEnLigne->trigger();
    else if (commande == u"image")
        Menu().Picture1->click();
    else
        OuvrirAide();
    // Waits, processing events, until the help request has ended, and only then checks what the
    // hook recorded.
    QTRY_VERIFY(!AideEnCours());
    QVERIFY(message.vu);
    QCOMPARE(message.titre, QStringLiteral("Aide"));
    QCOMPARE(message.texte, AideSansLecteur);
    QVERIFY2(message.texteEntier, "the message does not fit in its window");
    QVERIFY(!MsgCharge());
}

void TestAide::sansLecteurSousX_message()
{
    if (!EstEnfant()) {
        // The parent's part is only to run the child under xvfb-run and check that it passed.
        Relancer("sansLecteurSousX_message", {}, true);
        return;
    }
    const SansProgrammes sansLecteur;
    // Checks that the child really runs on an X server rather than the offscreen platform.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    MessageVu message;
    NoterMessage(&message);
    OuvrirAide();
    QTRY_VERIFY(!AideEnCours());
    QVERIFY(message.vu);
    QCOMPARE(message.texte, AideSansLecteur);
}

void TestAide::lecteurPresent_lanceSansAttendre()
{
    if (!EstEnfant()) {
        // The viewer's folder must outlive the child, which Relancer waits for.
        QTemporaryDir lecteur;
        QVERIFY(lecteur.isValid());
        QVERIFY(EcrireLecteurFictif(lecteur.path()));
        Relancer("lecteurPresent_lanceSansAttendre",
                 {QStringLiteral("PATH=") + lecteur.path(), QStringLiteral("MIVOR_TEST_LECTEUR=") + lecteur.path()}, true);
        return;
    }
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString dossier = qEnvironmentVariable("MIVOR_TEST_LECTEUR");
    MessageVu message;
    NoterMessage(&message);
    OuvrirAide();
    // The call is back while the viewer still runs: nothing waited for it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dossier + QStringLiteral("/ouvert")), 20000);
    // "ouvert" exists but "fini" does not, so the viewer was still running after OuvrirAide had
    // returned.
    QVERIFY(!QFile::exists(dossier + QStringLiteral("/fini")));
    QVERIFY(!message.vu);

    // The viewer was given a URL. It must name a local file whose bytes equal the embedded
    // document.
    const QUrl ouvert(Lire(dossier + QStringLiteral("/ouvert")));
    QVERIFY2(ouvert.isLocalFile(), qPrintable(ouvert.toString()));
    QFile copie(ouvert.toLocalFile());
    QVERIFY(copie.open(QIODevice::ReadOnly));
    QCOMPARE(copie.readAll(), DocumentEmbarque());
    const QFileInfo prive(QFileInfo(copie.fileName()).absolutePath());
    // Masking the group and other bits must leave nothing: only the owner may enter the folder
    // holding the copy.
    QCOMPARE(prive.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());

    // Creating "libere" ends the viewer's wait. Waiting for "fini" makes sure the script is gone
    // before the parent removes its folder.
    QFile libere(dossier + QStringLiteral("/libere"));
    QVERIFY(libere.open(QIODevice::WriteOnly));
    libere.close();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dossier + QStringLiteral("/fini")), 20000);
}

void TestAide::lanceursDeSubstitution_data()
{
    // What the desktop's query prints and its status (-1: no query, -2: a
    // query that never answers), the launcher's status (-1: no launcher),
    // whether the launcher must run, whether the user is told.
    QTest::addColumn<QString>("reponseRequete");
    // For example, row "query fails, launcher succeeds" has xdg-mime print nothing and exit 1. The
    // launcher must still run, and no message appears.
    QTest::addColumn<int>("statutRequete");
    QTest::addColumn<int>("statutLanceur");
    QTest::addColumn<bool>("lance");
    QTest::addColumn<bool>("message");
    const QString visionneuse = QStringLiteral("visionneuse.desktop");
    QTest::newRow("viewer found, launcher succeeds") << visionneuse << 0 << 0 << true << false;
    QTest::newRow("viewer found, launcher fails") << visionneuse << 0 << 4 << true << true;
    QTest::newRow("no viewer") << QString() << 0 << 0 << false << true;
    QTest::newRow("query fails, launcher succeeds") << QString() << 1 << 0 << true << false;
    QTest::newRow("no query, launcher fails") << QString() << -1 << 3 << true << true;
    QTest::newRow("no query, launcher succeeds") << QString() << -1 << 0 << true << false;
    QTest::newRow("viewer found, no launcher") << visionneuse << 0 << -1 << false << true;
    QTest::newRow("query hangs, launcher succeeds") << QString() << -2 << 0 << true << false;
}

// Stand-ins for the desktop's tools on PATH: the query says which
// application opens a PDF, the launcher notes what it was given.
void TestAide::lanceursDeSubstitution()
{
    QFETCH(QString, reponseRequete);
    QFETCH(int, statutRequete);
    QFETCH(int, statutLanceur);
    QFETCH(bool, lance);
    QFETCH(bool, message);
    QTemporaryDir outils;
    QVERIFY(outils.isValid());
    const QString ouvert = outils.filePath(QStringLiteral("ouvert"));
    // exec replaces the shell with a 60 s sleep. The help must still end within the 20 s wait
    // below, without any answer from the query.
    if (statutRequete == -2)
        QVERIFY(EcrireScript(outils.filePath(QStringLiteral("xdg-mime")), QStringLiteral("exec /bin/sleep 60\n")));
    if (statutRequete >= 0) {
        QVERIFY(EcrireScript(outils.filePath(QStringLiteral("xdg-mime")),
                             QStringLiteral("[ \"$*\" = 'query default application/pdf' ] || exit 9\n"
                                            "printf '%1'\nexit %2\n")
                                 .arg(reponseRequete.isEmpty() ? QString() : reponseRequete + QStringLiteral("\\n"))
                                 .arg(statutRequete)));
    }
    if (statutLanceur >= 0) {
        // Writes its first argument to "ouvert" and exits with statutLanceur. With statutLanceur
        // -1 there is no xdg-open at all.
        QVERIFY(EcrireScript(outils.filePath(QStringLiteral("xdg-open")),
                             QStringLiteral("printf '%s' \"$1\" > '%1'\nexit %2\n").arg(ouvert).arg(statutLanceur)));
    }
    const QByteArray ancienPath = qgetenv("PATH");
    qputenv("PATH", outils.path().toLocal8Bit());

    QStringList vus;
    QTimer sonde;
    // Polls every 5 ms instead of using one QuandModal hook. It answers every message window shown
    // and records them all, so the count of messages can be checked, not just the first one.
    connect(&sonde, &QTimer::timeout, this, [&vus] {
        if (auto *msg = qobject_cast<FenetreMsg *>(QApplication::activeModalWidget())) {
            vus << msg->TexteAffiche();
            msg->BPOK_Click();
        }
    });
    sonde.start(5);
    OuvrirAide();
    // qWaitFor processes events, which lets the polling timer fire.
    const bool fini = QTest::qWaitFor([] { return !AideEnCours(); }, 20000);
    // PATH is restored before any check, because a failing QVERIFY would return at once and leave
    // it changed.
    qputenv("PATH", ancienPath);
    QVERIFY(fini);
    // When the user must be told, exactly one message appears and it is AideSansLecteur; otherwise
    // none appears.
    QCOMPARE(vus, message ? QStringList{AideSansLecteur} : QStringList());
    QCOMPARE(QFile::exists(ouvert), lance);
    if (lance) {
        const QUrl url(Lire(ouvert));
        QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
        QFile copie(url.toLocalFile());
        QVERIFY(copie.open(QIODevice::ReadOnly));
        QCOMPARE(copie.readAll(), DocumentEmbarque());
    }
}

void TestAide::dossierTemporaireImpossible_message()
{
    if (!EstEnfant()) {
        // A temporary folder under a plain file can never be made.
        QFile fichier(m_dossier.filePath(QStringLiteral("fichier")));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.close();
        Relancer("dossierTemporaireImpossible_message", {QStringLiteral("TMPDIR=") + fichier.fileName()}, false);
        return;
    }
    MessageVu message;
    NoterMessage(&message);
    OuvrirAide();
    // Checked without waiting: the message has already been shown and answered by the time
    // OuvrirAide returns.
    QVERIFY(message.vu);
    QCOMPARE(message.texte, AideSansCopie);
    QVERIFY2(message.texteEntier, "the message does not fit in its window");
}

// Builds "env [extra variables] VariableEnfant=1 [QT_QPA_PLATFORM=xcb] <this binary> <case>".
// Under X this becomes "xvfb-run -a env ...", where -a picks a free display number. Naming the
// case makes QTest run only that case. The output must contain the case's PASS line, because a
// case skipped in the child still exits with 0.
void TestAide::Relancer(const char *fonction, const QStringList &environnement, bool sousX)
{
    // The variables go through env, so that xvfb-run itself keeps the usual PATH.
    QStringList arguments = environnement;
    arguments << QString::fromLatin1(VariableEnfant) + QStringLiteral("=1");
    if (sousX)
        arguments << QStringLiteral("QT_QPA_PLATFORM=xcb");
    arguments << QCoreApplication::applicationFilePath() << QString::fromLatin1(fonction);
    QString programme = QStandardPaths::findExecutable(QStringLiteral("env"));
    QVERIFY(!programme.isEmpty());
    if (sousX) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfb.isEmpty())
            QSKIP("xvfb-run is not installed: the desktop services launch viewers only under a real X server");
        arguments.prepend(programme);
        // prepend puts the items in front in reverse order, so "-a" ends up before the path of
        // env.
        arguments.prepend(QStringLiteral("-a"));
        programme = xvfb;
    }
    QProcess enfant;
    // Merged channels put the child's warnings into the text shown when the child fails.
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    enfant.start(programme, arguments);
    QVERIFY2(enfant.waitForFinished(120000), "the child test did not finish");
    const QByteArray sortie = enfant.readAll();
    QVERIFY2(enfant.exitStatus() == QProcess::NormalExit && enfant.exitCode() == 0, sortie.constData());
    QVERIFY2(sortie.contains("PASS   : TestAide::" + QByteArray(fonction)), sortie.constData());
}

QTEST_MAIN(TestAide)
#include "test_aide.moc"
