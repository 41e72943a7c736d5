/*
 * Checks that the message window sizes itself to its text: each test opens the window through the
 * program's own entry points, a handler registered with QuandModal captures the window's geometry
 * while it is modal and then presses OK. Observer works out where the text can actually be seen
 * (the label cut by the frame holding it, both mapped into window coordinates) and how tall the
 * wrapped text needs to be. VerifierTexteEntier then requires the text to fit in that visible
 * area, both text and OK to lie inside the window, and the text to end above OK. initTestCase must
 * run first: it starts the program with Com1 pointing at a pseudo terminal.
 */
#include "core/dialogues/fenetre_msg.h"
#include "core/kestal/kestal.h"
#include "main_window/fenetre_menu.h"
#include "support/modal.h"
#include "support/pseudo_terminal.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// What the message window shows at the moment: its size, where its text
// can be seen (the label clipped by the frame that holds it) and where OK is,
// in the window's coordinates.
struct VueMsg {
    QString texte;
    QSize taille;
    // Empty when the label lies wholly outside its frame, which then fails the height check.
    QRect texteVisible;
    QRect ok;
    int hauteurTexte = 0;
};

// Called only while the window is modal, so the sizes read are the ones it is shown with.
VueMsg Observer(FenetreMsg &msg)
{
    VueMsg vue;
    vue.texte = msg.Texte->text();
    vue.taille = msg.size();
    const QWidget *cadre = msg.Texte->parentWidget();
    const QRect etiquette(msg.Texte->mapTo(&msg, QPoint(0, 0)), msg.Texte->size());
    const QRect zoneCadre(cadre->mapTo(&msg, QPoint(0, 0)), cadre->size());
    // The intersection drops any part of the label that its frame clips.
    vue.texteVisible = etiquette & zoneCadre;
    vue.ok = msg.BPOK->geometry();
    // The lines the text takes, wrapped at the label's width.
    vue.hauteurTexte = QFontMetrics(msg.Texte->font())
                           .boundingRect(QRect(0, 0, etiquette.width(), 10000),
                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, vue.texte)
                           .height();
    return vue;
}

// The handler must be registered before montrer, because montrer blocks in the modal loop until OK
// is pressed; modal windows other than FenetreMsg are ignored, and if none appears the view stays
// default.
VueMsg ObserverPuisFermer(const std::function<void()> &montrer)
{
    VueMsg vue;
    QuandModal([&vue](QWidget *modal) {
        auto *msg = qobject_cast<FenetreMsg *>(modal);
        if (!msg)
            return;
        vue = Observer(*msg);
        msg->BPOK_Click();
    });
    montrer();
    return vue;
}

void VerifierTexteEntier(const VueMsg &vue)
{
    // A text taller than its visible area is partly hidden, even if the window looks tidy.
    QVERIFY2(vue.hauteurTexte <= vue.texteVisible.height(),
             qPrintable(QStringLiteral("%1 px of text, %2 px shown")
                            .arg(vue.hauteurTexte)
                            .arg(vue.texteVisible.height())));
    QVERIFY(QRect(QPoint(0, 0), vue.taille).contains(vue.texteVisible));
    // bottom() is the last pixel row of the text, so the text must end strictly above OK's first
    // row.
    QVERIFY2(vue.texteVisible.bottom() < vue.ok.top(),
             qPrintable(QStringLiteral("text down to %1, OK from %2")
                            .arg(vue.texteVisible.bottom())
                            .arg(vue.ok.top())));
    QVERIFY(QRect(QPoint(0, 0), vue.taille).contains(vue.ok));
}

// 4170 by 1275 twips, 15 to the pixel.
const QSize TailleDeBase(278, 85);

} // namespace

// The message window holds its whole text above OK; short texts keep the
// window as it was laid out.
class TestMsg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aPropos_texteEntierAuDessusDeOK();
    void texte_data();
    void texte();
    void texteCourtApresLong_tailleDeBase();

private:
    PseudoTerminal m_boitier;
};

void TestMsg::initTestCase()
{
    QVERIFY(m_boitier.EstPret());
    // Set before Main so that the program's Com1 opens the pseudo terminal.
    qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
    Main();
    QVERIFY(Menu().isVisible());
}

void TestMsg::aPropos_texteEntierAuDessusDeOK()
{
    const VueMsg vue = ObserverPuisFermer([] { Menu().Apropos_Click(); });
    QVERIFY(vue.texte.endsWith(QStringLiteral("démonstrateur de conversion analogique-numérique et "
                                              "numérique-analogique.")));
    VerifierTexteEntier(vue);
    // The about text needs more lines than the base size holds, so the window grows in height
    // while keeping its width.
    QVERIFY(vue.taille.height() > TailleDeBase.height());
    QCOMPARE(vue.taille.width(), TailleDeBase.width());
}

void TestMsg::texte_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("tailleDeBase");
    QTest::newRow("one line") << QStringLiteral("Com1  n'existe pas sur cet ordinateur.") << true;
    QTest::newRow("two lines") << QStringLiteral("Com1  n'est plus connecté. Rebranchez le boîtier.") << true;
    QTest::newRow("six lines") << QStringLiteral("Une phrase qui ne tient pas sur deux lignes, ni sur trois, "
                                                 "ni sur quatre : elle en prend bien davantage dans la "
                                                 "fenêtre des messages, qui doit la montrer en entier.")
                               << false;
}

void TestMsg::texte()
{
    QFETCH(QString, texte);
    QFETCH(bool, tailleDeBase);
    const VueMsg vue = ObserverPuisFermer([&texte] { SignalerErreur(texte); });
    QCOMPARE(vue.texte, texte);
    VerifierTexteEntier(vue);
    // Only the rows marked true must leave the window at exactly the base size.
    QCOMPARE(vue.taille == TailleDeBase, tailleDeBase);
}

// The same window given a short text after a long one takes its first size
// back.
void TestMsg::texteCourtApresLong_tailleDeBase()
{
    const VueMsg vue = ObserverPuisFermer([] {
        // Both texts go to the same window before it is shown, so the size shown must come from
        // the short text alone.
        Msg().DefinirTexte(QStringLiteral("Une phrase assez longue pour prendre trois lignes au moins dans la "
                                          "fenêtre des messages de Mivor."));
        Msg().DefinirTexte(QStringLiteral("Court."));
        Msg().exec();
    });
    QCOMPARE(vue.taille, TailleDeBase);
    // OK returns to its exact place in the base layout.
    QCOMPARE(vue.ok, QRect(112, 48, 73, 33));
}

QTEST_MAIN(TestMsg)
#include "test_msg.moc"
