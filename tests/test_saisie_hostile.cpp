// Hostile text typed where a number is expected: the numeric reading and
// the repetition prompt of the generator. Nothing may crash, the reading is
// never NaN, and no count outside 0..30000 is ever accepted.
#include "core/dialogues/fenetre_valeur.h"
#include "core/etat/etat_commun.h"
#include "core/mesure/nombres.h"
#include "generator/fenetre_cna.h"
#include "support/modal.h"

#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Expected reading of texts whose value overflows a double, positive or negative.
constexpr double Infini = std::numeric_limits<double>::infinity();

// Builds n copies of c, for the long runs of digits and letters the rows need.
QString Repete(QChar c, int n) { return QString(n, c); }

// Answers the input window with each text in turn, one per showing, and
// counts the showings.
void RepondreEnSuite(const QStringList &reponses, int *affichages)
{
    // The handler takes the list by value, so each showing gets its own tail of the answers; a
    // modal window that is not the input window is left unanswered and uncounted.
    QuandModal([reponses, affichages](QWidget *modal) {
        auto *valeur = qobject_cast<FenetreValeur *>(modal);
        if (!valeur)
            return;
        ++*affichages;
        // The next answer is queued before OK_Click, so that a second showing, which a rejected
        // answer brings, finds it waiting; the last answer queues nothing.
        if (reponses.size() > 1)
            RepondreEnSuite(reponses.mid(1), affichages);
        valeur->TexteValeur->setText(reponses.first());
        valeur->OK_Click();
    });
}

// A text of up to 50 characters drawn from what breaks number readers.
QString TexteHostile(std::mt19937 &generateur)
{
    // Pieces may be several characters long, so the text can overshoot its length and is cut back:
    // with a length of 3, "1" then "e308" give "1e308", kept as "1e3".
    static const QStringList morceaux = {
        "0", "1", "7", "9", "3", "-", "+", ".", ",", "e", "E", "d", "D", "&", "H", "h", "O", "o", "F",
        "a", "x", " ", "\t", "\n", "\r", QString(QChar(0)), "\x01", "\x1b", "\x7f", "é", "٣", "１",
        "\u00a0", "\u2212", "e308", "e-400", "e99999", "inf", "nan", "&H", "&O", "30000", "30001"};
    // Length 0 is possible and yields an empty text.
    std::uniform_int_distribution<int> longueur(0, 50);
    std::uniform_int_distribution<qsizetype> choix(0, morceaux.size() - 1);
    QString texte;
    const int voulue = longueur(generateur);
    while (texte.size() < voulue)
        texte += morceaux[choix(generateur)];
    return texte.left(voulue);
}

// Only ASCII digits and '&' count: the rows below read digits of other scripts, such as the
// Arabic-Indic and fullwidth ones, as 0.
bool ContientChiffreOuEsperluette(const QString &texte)
{
    return std::any_of(texte.begin(), texte.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'&'; });
}

} // namespace

class TestSaisieHostile : public QObject {
    Q_OBJECT
private slots:
    void lireNombre_texteHostile_data();
    void lireNombre_texteHostile();
    void lireNombre_textesAleatoires();
    void repetition_reponseHostile_data();
    void repetition_reponseHostile();
    void repetition_reponsesAleatoires();
};

void TestSaisieHostile::lireNombre_texteHostile_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("nombre");
    // LireNombre skips spaces, tabs, CR and LF wherever they stand, stops at the first character
    // it cannot use, and never returns NaN; overflow gives a signed infinity and underflow gives
    // 0.
    QTest::newRow("blanks only") << " \t\r\n " << 0.0;
    QTest::newRow("control characters stop the reading") << "12\x01" "3" << 12.0;
    QTest::newRow("escape sequence first") << "\x1b[31m12" << 0.0;
    QTest::newRow("NUL inside") << QString("5") + QChar(0) + "6" << 5.0;
    QTest::newRow("two signs") << "+-5" << 0.0;
    QTest::newRow("sign after digits") << "5-3" << 5.0;
    QTest::newRow("minus sign character") << "\u22125" << 0.0;
    QTest::newRow("no-break space is not a blank") << "\u00a05" << 0.0;
    QTest::newRow("arabic-indic digit") << "٣" << 0.0;
    QTest::newRow("fullwidth digits") << "１２" << 0.0;
    QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
    QTest::newRow("exponent overflow") << "1e309" << Infini;
    QTest::newRow("negative exponent overflow") << "-1e309" << -Infini;
    QTest::newRow("huge exponent") << "1e99999999999999999999" << Infini;
    QTest::newRow("huge negative exponent") << "1e-99999999999999999999" << 0.0;
    QTest::newRow("overflow from digits alone") << "1" + Repete(u'0', 400) << Infini;
    QTest::newRow("underflow from digits alone") << "0." + Repete(u'0', 400) + "1" << 0.0;
    // 0. then 399 zeros then 1 is 1e-400, so the exponent 400 brings it back to exactly 1 rather
    // than to 0 or infinity.
    QTest::newRow("digits offset the exponent") << "0." + Repete(u'0', 399) + "1e400" << 1.0;
    QTest::newRow("fifty nines") << Repete(u'9', 50) << 1e50;
    QTest::newRow("fifty characters, digit last") << Repete(u'0', 49) + "7" << 7.0;
    QTest::newRow("fifty characters, no digit") << Repete(u'z', 50) << 0.0;
    QTest::newRow("hex without digits") << "&H" << 0.0;
    QTest::newRow("octal without digits") << "&O" << 0.0;
    // Blanks inside a hex number are skipped too: &H7530 is 7×4096 + 5×256 + 3×16 = 30000, as
    // &O72460 is 7×4096 + 2×512 + 4×64 + 6×8.
    QTest::newRow("hex with blanks") << "& h 7 5 3 0" << 30000.0;
    QTest::newRow("octal 30000") << "&O72460" << 30000.0;
    // 48 hex digits F are 2^192 − 1, which rounds to 2^192 as a double.
    QTest::newRow("long hex") << "&H" + Repete(u'F', 48) << std::ldexp(1.0, 192);
    // A sign is only taken before a decimal number: after &H, or before it, it ends the reading at
    // 0.
    QTest::newRow("hex then sign") << "&H-1" << 0.0;
    QTest::newRow("signed hex") << "-&H10" << 0.0;
    QTest::newRow("Infinity word") << "Infinity" << 0.0;
    QTest::newRow("signed inf word") << "-inf" << 0.0;
    QTest::newRow("NaN word") << "NaN" << 0.0;
}

void TestSaisieHostile::lireNombre_texteHostile()
{
    QFETCH(QString, texte);
    QFETCH(double, nombre);
    QCOMPARE(LireNombre(texte), nombre);
}

void TestSaisieHostile::lireNombre_textesAleatoires()
{
    // A fixed seed makes every run see the same 20000 texts, so a failure can be replayed from the
    // text it prints.
    std::mt19937 generateur(20261213);
    for (int i = 0; i < 20000; ++i) {
        const QString texte = TexteHostile(generateur);
        const double lu = LireNombre(texte);
        QVERIFY2(!std::isnan(lu), qPrintable(texte));
        if (!ContientChiffreOuEsperluette(texte))
            QVERIFY2(lu == 0, qPrintable(texte));
        // One space goes in at position i modulo (size + 1), which covers both ends, and must not
        // change the reading.
        QString espace = texte;
        espace.insert(i % (texte.size() + 1), u' ');
        QVERIFY2(LireNombre(espace) == lu || (std::isnan(LireNombre(espace)) && std::isnan(lu)), qPrintable(texte));
    }
}

void TestSaisieHostile::repetition_reponseHostile_data()
{
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<bool>("acceptee");
    QTest::addColumn<double>("repetitions");
    // The prompt accepts what LireNombre reads when it lies in 0..30000, bounds included; anything
    // else, overflow and tiny negatives among it, is refused and the prompt shows again.
    QTest::newRow("upper limit") << "30000" << true << 30000.0;
    QTest::newRow("just above") << "30000.0001" << false << 0.0;
    QTest::newRow("exponent at the limit") << "3e4" << true << 30000.0;
    QTest::newRow("exponent above") << "3.00001E4" << false << 0.0;
    QTest::newRow("below zero") << "-1" << false << 0.0;
    QTest::newRow("tiny negative") << "-1e-300" << false << 0.0;
    QTest::newRow("overflow") << "1e309" << false << 0.0;
    QTest::newRow("negative overflow") << "-1e309" << false << 0.0;
    QTest::newRow("overflow from digits") << Repete(u'9', 50) << false << 0.0;
    QTest::newRow("hex at the limit") << "&H7530" << true << 30000.0;
    QTest::newRow("hex above") << "&H7531" << false << 0.0;
    QTest::newRow("long hex") << "&H" + Repete(u'F', 48) << false << 0.0;
    QTest::newRow("octal") << "&o17" << true << 15.0;
    // Texts that read as 0, including the inf and nan words, fall in range and are accepted.
    QTest::newRow("lone sign") << "-" << true << 0.0;
    QTest::newRow("lone point") << "." << true << 0.0;
    QTest::newRow("lone ampersand") << "&" << true << 0.0;
    QTest::newRow("control characters") << "\x01\x02\x1b" << true << 0.0;
    QTest::newRow("digits around control characters") << "1\t2\x01" "3" << true << 12.0;
    QTest::newRow("fraction") << "2.5" << true << 2.5;
    QTest::newRow("inf word") << "inf" << true << 0.0;
    QTest::newRow("nan word") << "nan" << true << 0.0;
    QTest::newRow("underflow") << "1e-400" << true << 0.0;
    QTest::newRow("underflow from digits") << "0." + Repete(u'0', 400) + "1" << true << 0.0;
    QTest::newRow("fifty letters") << Repete(u'x', 50) << true << 0.0;
}

void TestSaisieHostile::repetition_reponseHostile()
{
    QFETCH(QString, reponse);
    QFETCH(bool, acceptee);
    QFETCH(double, repetitions);
    FenetreCna &cna = Cna();
    // Starting from 3 makes every expected value, 0 and 7 included, a visible change.
    EtatCommun.RepetitionsCna = 3;

    // A rejected answer brings the prompt back; 7 then ends the request.
    int affichages = 0;
    RepondreEnSuite(acceptee ? QStringList{reponse} : QStringList{reponse, QStringLiteral("7")}, &affichages);
    cna.Repetition_Click();

    QCOMPARE(affichages, acceptee ? 1 : 2);
    QCOMPARE(EtatCommun.RepetitionsCna, acceptee ? repetitions : 7.0);
    // The remaining count is set to the new count, whichever answer was kept.
    QCOMPARE(EtatCommun.RepetitionsRestantes, EtatCommun.RepetitionsCna);
    DechargerCna();
}

void TestSaisieHostile::repetition_reponsesAleatoires()
{
    FenetreCna &cna = Cna();
    std::mt19937 generateur(7);
    for (int i = 0; i < 200; ++i) {
        const QString reponse = TexteHostile(generateur);
        if (reponse.isEmpty())
            continue;
        // Acceptance is predicted from LireNombre itself, so the prompt and the reader must agree
        // on every text; a NaN would fail both bounds and count as refused.
        const double lu = LireNombre(reponse);
        const bool acceptable = lu >= 0 && lu <= 30000;
        int affichages = 0;
        RepondreEnSuite(acceptable ? QStringList{reponse} : QStringList{reponse, QStringLiteral("7")}, &affichages);
        cna.Repetition_Click();
        QVERIFY2(affichages == (acceptable ? 1 : 2), qPrintable(reponse));
        const double stocke = EtatCommun.RepetitionsCna;
        // Whatever was typed, the stored count stays finite and within 0..30000.
        QVERIFY2(std::isfinite(stocke) && stocke >= 0 && stocke <= 30000, qPrintable(reponse));
        QCOMPARE(stocke, acceptable ? lu : 7.0);
    }
    DechargerCna();
}

// QTEST_MAIN rather than the GUI-less main, since the test builds and shows widgets.
QTEST_MAIN(TestSaisieHostile)
#include "test_saisie_hostile.moc"
