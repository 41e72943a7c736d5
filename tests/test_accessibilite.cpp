/*
 * Qt Test suite that checks the application's windows for screen-reader and keyboard use. It
 * covers several things: every control that needs a name is listed in its window's table with that
 * name, names are distinct and wordy, and menus have text and fit inside their bar. It also checks
 * Alt navigation, Tab reach, default buttons, and the main window's bit cells acting as toggleable
 * check boxes. Charger turns a data-row name into a loaded window plus its table, and most tests
 * reuse the seven-window rows of tableTrouveChaqueControle_data. cleanup unloads every window
 * after each test, so each test works on freshly built windows.
 */
#include "acquisition/fenetre_acquis.h"
#include "characteristic/fenetre_caracteristique.h"
#include "core/dialogues/fenetre_msg.h"
#include "core/dialogues/fenetre_valeur.h"
#include "core/dialogues/noms_accessibles.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "generator/fenetre_cna.h"
#include "main_window/controles.h"
#include "main_window/fenetre_menu.h"
#include "sampling/fenetre_echantillonnage.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTest>

namespace {

// Pairs a loaded window with the table that lists its controls' object names and accessible names.
struct Fenetre {
    QWidget *widget;
    const TableNomsAccessibles *table;
};

// Loading happens through each window's accessor, so calling this after cleanup builds a new
// window; any name not matched below falls through to the Valeur dialog.
Fenetre Charger(const QString &nom)
{
    if (nom == u"Menu")
        return {&Menu(), &TableAccessiblesMenu()};
    if (nom == u"Acquis")
        return {&Acquis(), &TableAccessiblesAcquis()};
    if (nom == u"Cna")
        return {&Cna(), &TableAccessiblesCna()};
    if (nom == u"Carac")
        return {&Caracteristique(), &TableAccessiblesCaracteristique()};
    if (nom == u"Echant")
        return {&Echantillonnage(), &TableAccessiblesEchantillonnage()};
    if (nom == u"Msg")
        return {&Msg(), &TableAccessiblesMsg()};
    return {&Valeur(), &TableAccessiblesValeur()};
}

// Controls a person works or reads a value from. Text labels are left out:
// their text is what a screen reader says.
// Qt's own parts (a text box's scroll bars in their qt_ containers) are
// left out, as the controls they belong to are named.
bool PieceDeQt(const QWidget *controle)
{
    // Walks from the control up through all its parents: one qt_ ancestor anywhere in the chain is
    // enough to mark the control as part of a Qt widget's internals.
    for (const QWidget *w = controle; w; w = w->parentWidget()) {
        // A scroll area's view holds the window's own controls.
        if (w->objectName().startsWith(u"qt_") && w->objectName() != u"qt_scrollarea_viewport")
            return true;
    }
    return false;
}

// Decides which controls must appear in the table. Menus and menu bars are left to VerifierMenu,
// and buttons, text boxes, sliders, spin boxes, combo boxes and graph surfaces always qualify. A
// label qualifies only when it shows an image without text, and any other widget does so only when
// it accepts Tab focus.
bool DoitEtreNomme(const QWidget *controle)
{
    if (PieceDeQt(controle) || qobject_cast<const QMenu *>(controle)
        || qobject_cast<const QMenuBar *>(controle))
        return false;
    if (qobject_cast<const QAbstractButton *>(controle) || qobject_cast<const QLineEdit *>(controle)
        || qobject_cast<const QAbstractSlider *>(controle) || qobject_cast<const QAbstractSpinBox *>(controle)
        || qobject_cast<const QComboBox *>(controle) || qobject_cast<const SurfaceGraphe *>(controle))
        return true;
    // An image label has no text for a screen reader to fall back on, so it needs a name.
    if (const auto *etiquette = qobject_cast<const QLabel *>(controle))
        return etiquette->text().isEmpty() && !etiquette->pixmap().isNull();
    // Fallback for custom widgets: taking Tab focus makes them reachable, hence in need of a name.
    return (controle->focusPolicy() & Qt::TabFocus) != 0;
}

// Controls that act when worked: the keyboard must reach them by Tab.
bool EstActionnable(const QWidget *controle)
{
    // The graph surface is named but only displays, so it is not required in the Tab chain.
    if (!DoitEtreNomme(controle) || qobject_cast<const SurfaceGraphe *>(controle))
        return false;
    // A read-only or disabled text box only shows a value and may be skipped by Tab.
    if (const auto *boite = qobject_cast<const QLineEdit *>(controle))
        return !boite->isReadOnly() && boite->isEnabled();
    // What remains here is an image label, named but not worked, or a button, slider, spin box or
    // combo box.
    return !qobject_cast<const QLabel *>(controle);
}

// Linear search by object name; returns a pointer into the table, or nullptr when the name is
// absent, which the callers report as a failure.
const NomAccessible *Entree(const TableNomsAccessibles &table, const QString &objet)
{
    for (const NomAccessible &entree : table) {
        if (entree.objet == objet)
            return &entree;
    }
    return nullptr;
}

void VerifierMenu(const QList<QAction *> &actions, const QString &chemin)
{
    // A text passes only if it holds at least one Unicode letter, so an item made of punctuation
    // or mnemonic marks fails; static so the pattern is compiled once.
    static const QRegularExpression lettre(QStringLiteral("\\p{L}"));
    for (const QAction *action : actions) {
        if (action->isSeparator())
            continue;
        // Mnemonic ampersands are removed before the check and before the text joins the failure
        // path.
        const QString texte = QString(action->text()).remove(u'&').trimmed();
        QVERIFY2(texte.contains(lettre), qPrintable(chemin + QStringLiteral(": menu item without a text")));
        // Submenus are checked recursively with the path extended, e.g. "Menu/Fichier", so a
        // failure names where the item sits.
        if (action->menu())
            VerifierMenu(action->menu()->actions(), chemin + u'/' + texte);
    }
}

} // namespace

class TestAccessibilite : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void tableTrouveChaqueControle_data();
    void tableTrouveChaqueControle();
    // These data functions reuse the same seven window rows, so each check runs once per window.
    void controlesNommesParLaTable_data() { tableTrouveChaqueControle_data(); }
    void controlesNommesParLaTable();
    void nomsDistinctsEtParlants_data() { tableTrouveChaqueControle_data(); }
    void nomsDistinctsEtParlants();
    void menusOntUnTexte_data() { tableTrouveChaqueControle_data(); }
    void menusOntUnTexte();
    void entreesDeMenuDansLaBarre_data();
    void entreesDeMenuDansLaBarre();
    void barresDeMenusAuClavier_data() { entreesDeMenuDansLaBarre_data(); }
    void barresDeMenusAuClavier();
    void controlesAtteintsParTab_data() { tableTrouveChaqueControle_data(); }
    void controlesAtteintsParTab();
    void boutonParDefaut_data();
    void boutonParDefaut();
    void celluleBit_caseACocherBasculable();
    void celluleBit_basculeAuClavier_data();
    void celluleBit_basculeAuClavier();
    void menu_tabulationDeGaucheADroite();
};

void TestAccessibilite::cleanup()
{
    DechargerValeur();
    DechargerAcquis();
    DechargerCaracteristique();
    DechargerEchantillonnage();
    DechargerCna();
    DechargerMsg();
    DechargerMenu();
    // Windows queued for deferred deletion are destroyed here, before the next test loads fresh
    // ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAccessibilite::tableTrouveChaqueControle_data()
{
    QTest::addColumn<QString>("fenetre");
    // One row per window, the row name being the string Charger matches.
    for (const char *nom : {"Menu", "Acquis", "Cna", "Carac", "Echant", "Msg", "Valeur"})
        QTest::newRow(nom) << QString::fromLatin1(nom);
}

void TestAccessibilite::tableTrouveChaqueControle()
{
    QFETCH(QString, fenetre);
    const Fenetre f = Charger(fenetre);
    for (const NomAccessible &entree : *f.table) {
        // Exactly one child must carry the object name, otherwise findChild on the next line could
        // return a different control than the one meant.
        QCOMPARE(f.widget->findChildren<QWidget *>(entree.objet).size(), 1);
        QCOMPARE(f.widget->findChild<QWidget *>(entree.objet)->accessibleName(), entree.nom);
    }
}

void TestAccessibilite::controlesNommesParLaTable()
{
    QFETCH(QString, fenetre);
    const Fenetre f = Charger(fenetre);
    int controles = 0;
    // Every descendant widget is examined, including those nested in containers.
    for (QWidget *controle : f.widget->findChildren<QWidget *>()) {
        if (!DoitEtreNomme(controle))
            continue;
        ++controles;
        const QString qui = QStringLiteral("%1 (%2)").arg(controle->objectName(),
                                                          QString::fromLatin1(controle->metaObject()->className()));
        const NomAccessible *entree = Entree(*f.table, controle->objectName());
        QVERIFY2(entree, qPrintable(qui + QStringLiteral(" is missing from the table")));
        QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(controle);
        QVERIFY2(interface, qPrintable(qui));
        QCOMPARE(interface->text(QAccessible::Name), entree->nom);
    }
    // Guards against the filter matching almost nothing: with a table of 10 entries, at least 5
    // controls must have been checked.
    QVERIFY(controles >= static_cast<int>(f.table->size()) / 2);
}

void TestAccessibilite::nomsDistinctsEtParlants()
{
    QFETCH(QString, fenetre);
    // A name needs two letters anywhere in it: "A" fails, "OK" passes.
    static const QRegularExpression deuxLettres(QStringLiteral("\\p{L}.*\\p{L}"));
    QSet<QString> vus;
    for (const NomAccessible &entree : *Charger(fenetre).table) {
        QVERIFY2(entree.nom.contains(deuxLettres), qPrintable(entree.objet));
        // The set keeps every name seen so far in this window, so a second entry with the same
        // name fails.
        QVERIFY2(!vus.contains(entree.nom), qPrintable(entree.nom + QStringLiteral(" twice")));
        vus.insert(entree.nom);
    }
}

void TestAccessibilite::menusOntUnTexte()
{
    QFETCH(QString, fenetre);
    const Fenetre f = Charger(fenetre);
    for (const QMenuBar *barre : f.widget->findChildren<QMenuBar *>())
        VerifierMenu(barre->actions(), fenetre);
}

void TestAccessibilite::entreesDeMenuDansLaBarre_data()
{
    QTest::addColumn<QString>("fenetre");
    // Only these five windows have menu bars; Msg and Valeur are left out, as
    // entreesDeMenuDansLaBarre requires at least one bar.
    for (const char *nom : {"Menu", "Acquis", "Cna", "Carac", "Echant"})
        QTest::newRow(nom) << QString::fromLatin1(nom);
}

// An entry pushed behind the bar's extension button has no place in the
// accessibility tree.
void TestAccessibilite::entreesDeMenuDansLaBarre()
{
    QFETCH(QString, fenetre);
    QWidget *f = Charger(fenetre).widget;
    f->show();
    // Action geometry is only laid out once the window is shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(f));
    const auto barres = f->findChildren<QMenuBar *>();
    QVERIFY(!barres.isEmpty());
    for (const QMenuBar *barre : barres) {
        for (QAction *entree : barre->actions())
            QVERIFY2(barre->rect().contains(barre->actionGeometry(entree)), qPrintable(entree->text()));
    }
}

void TestAccessibilite::barresDeMenusAuClavier()
{
    QFETCH(QString, fenetre);
    for (QMenuBar *barre : Charger(fenetre).widget->findChildren<QMenuBar *>())
        QVERIFY(barre->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, barre));
}

void TestAccessibilite::controlesAtteintsParTab()
{
    QFETCH(QString, fenetre);
    const Fenetre f = Charger(fenetre);
    for (const QWidget *controle : f.widget->findChildren<QWidget *>()) {
        // Each actionable control must accept Tab focus; the object name identifies a failure.
        if (EstActionnable(controle))
            QVERIFY2(controle->focusPolicy() & Qt::TabFocus, qPrintable(controle->objectName()));
    }
}

void TestAccessibilite::boutonParDefaut_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<QString>("bouton");
    // Each row gives the window and the object name of the push button that must be its default.
    QTest::newRow("Msg") << QStringLiteral("Msg") << QStringLiteral("BPOK");
    QTest::newRow("Valeur") << QStringLiteral("Valeur") << QStringLiteral("OK");
    QTest::newRow("Acquis") << QStringLiteral("Acquis") << QStringLiteral("BoutonMesure");
    QTest::newRow("Carac") << QStringLiteral("Carac") << QStringLiteral("BoutonMesure");
    QTest::newRow("Echant") << QStringLiteral("Echant") << QStringLiteral("BoutonMesure");
}

void TestAccessibilite::boutonParDefaut()
{
    QFETCH(QString, fenetre);
    QFETCH(QString, bouton);
    const auto *defaut = Charger(fenetre).widget->findChild<QPushButton *>(bouton);
    QVERIFY(defaut);
    QVERIFY(defaut->isDefault());
}

void TestAccessibilite::celluleBit_caseACocherBasculable()
{
    // Starts from output value 0 and runs Conversion; after that, bit 3's cell must read
    // unchecked.
    EtatCommun.ValeurSortie = 0;
    Menu().Conversion();
    QAccessibleInterface *bit3 = QAccessible::queryAccessibleInterface(Menu().FrameTextBit[3]);
    QVERIFY(bit3);
    QCOMPARE(bit3->role(), QAccessible::CheckBox);
    QCOMPARE(bit3->text(QAccessible::Name), QStringLiteral("Bit 3 de la sortie"));
    QVERIFY(bit3->state().checkable);
    QVERIFY(!bit3->state().checked);

    // Toggling bit 3 adds 2^3 = 8 to the output value, and the decimal box follows with "8";
    // pressing then clears it again back to 0.
    bit3->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(EtatCommun.ValeurSortie, 8);
    QVERIFY(bit3->state().checked);
    QCOMPARE(Menu().TextDecim->text(), QStringLiteral("8"));

    bit3->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(EtatCommun.ValeurSortie, 0);
    QVERIFY(!bit3->state().checked);
}

void TestAccessibilite::celluleBit_basculeAuClavier_data()
{
    QTest::addColumn<int>("touche");
    QTest::newRow("Espace") << int(Qt::Key_Space);
    QTest::newRow("Entrée") << int(Qt::Key_Return);
    QTest::newRow("Entrée du pavé") << int(Qt::Key_Enter);
}

void TestAccessibilite::celluleBit_basculeAuClavier()
{
    QFETCH(int, touche);
    // 127 has bits 0 to 6 set: each key press on bit 7 adds 128 to reach 255, and the second
    // removes it to return to 127.
    EtatCommun.ValeurSortie = 127;
    Menu().Conversion();
    CelluleBit *bit7 = Menu().FrameTextBit[7];
    // StrongFocus means the cell takes focus by Tab and by click, so the key events reach it.
    QCOMPARE(bit7->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(bit7, static_cast<Qt::Key>(touche));
    QCOMPARE(EtatCommun.ValeurSortie, 255);
    QTest::keyClick(bit7, static_cast<Qt::Key>(touche));
    QCOMPARE(EtatCommun.ValeurSortie, 127);
}

// Tab goes over what can be worked, from left to right, and round again;
// the displays are passed by.
void TestAccessibilite::menu_tabulationDeGaucheADroite()
{
    FenetreMenu &menu = Menu();
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    QStringList attendus;
    // Expected order is the eight bit cells, the two sliders around Picture1, then back to bit 0.
    // The loop records the focused name before each of the 12 Tabs, so the last entry proves the
    // wrap.
    for (int i = 0; i < 8; ++i)
        attendus << QStringLiteral("FrameTextBit(%1)").arg(i);
    attendus << QStringLiteral("SliderDecim") << QStringLiteral("Picture1") << QStringLiteral("SliderTension")
             << QStringLiteral("FrameTextBit(0)");
    QStringList vus;
    for (int i = 0; i < attendus.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        vus << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(vus, attendus);
    // The displays are passed by: every text box in the menu window is read-only and out of the
    // Tab chain.
    for (QLineEdit *boite : menu.findChildren<QLineEdit *>()) {
        QVERIFY2(boite->isReadOnly(), qPrintable(boite->objectName()));
        QVERIFY2(!(boite->focusPolicy() & Qt::TabFocus), qPrintable(boite->objectName()));
    }
}

QTEST_MAIN(TestAccessibilite)
#include "test_accessibilite.moc"
