/*
 * Names the main window's controls for screen readers and makes each output bit cell read as a
 * check box. NommerAccessibles gives the controls object names, applies the table of accessible
 * names and descriptions, opens the menus to the keyboard, and ties each bit digit to an
 * announcement on its cell. It needs the controls already built, as they are by the time the main
 * window's Form_Load calls it.
 */
#include "core/dialogues/noms_accessibles.h"

#include "main_window/controles.h"
#include "main_window/fenetre_menu.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// A bit cell reads as a check box, ticked when its bit is 1, that a screen
// reader can toggle like a click.
class CelluleBitAccessible : public QAccessibleWidget {
public:
    // The check-box role makes a screen reader speak the cell as one, not as a plain widget.
    explicit CelluleBitAccessible(CelluleBit *cellule) : QAccessibleWidget(cellule, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        etat.checkable = true;
        // The cell holds no bit of its own: it is ticked when the digit box drawn inside it shows
        // "1".
        etat.checked = BitAUn();
        return etat;
    }

    QStringList actionNames() const override
    {
        // Both lead to the same click as a mouse press, and the widget's own actions stay
        // available after them.
        return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Emitting Click takes the mouse's path, which in the main window flips the bit in the
        // output value and sends it.
        if (action == toggleAction() || action == pressAction())
            emit static_cast<CelluleBit *>(widget())->Click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    bool BitAUn() const
    {
        // The first line-edit child is the cell's digit box; without one the cell reads as
        // unticked.
        const auto *chiffre = widget()->findChild<QLineEdit *>();
        return chiffre && chiffre->text() == u"1";
    }
};

QAccessibleInterface *FabriqueCelluleBit(const QString &, QObject *objet)
{
    // Any other object gets nullptr, which leaves it to Qt's other factories and its default
    // interfaces.
    if (auto *cellule = qobject_cast<CelluleBit *>(objet))
        return new CelluleBitAccessible(cellule);
    return nullptr;
}

void AnnoncerBitChange(CelluleBit *cellule)
{
    // Setting checked in the change set says only that the checked state moved; the screen reader
    // then asks state() for the new value.
    QAccessible::State change;
    change.checked = true;
    QAccessibleStateChangeEvent evenement(cellule, change);
    QAccessible::updateAccessibility(&evenement);
}

// The main window builds its controls without objectNames: they get their
// control names here, so that the table can find them.
void DonnerNomsObjets(FenetreMenu &fenetre)
{
    // A name changed here must change with its key in TableAccessiblesMenu where the table lists
    // it, or the control loses its accessible name.
    const std::pair<QObject *, const char *> controles[] = {
        {fenetre.COM1, "COM1"},
        {fenetre.COM2, "COM2"},
        {fenetre.COM3, "COM3"},
        {fenetre.COM4, "COM4"},
        {fenetre.AttribuerPorts, "AttribuerPorts"},
        {fenetre.ProgrammerCarte, "ProgrammerCarte"},
        {fenetre.Cvna, "Cvna"},
        {fenetre.Can, "Can"},
        {fenetre.Analyse, "Analyse"},
        {fenetre.Carac, "Carac"},
        {fenetre.Echant, "Echant"},
        {fenetre.AideEnLigne, "AideEnLigne"},
        {fenetre.Apropos, "Apropos"},
        {fenetre.Quitte, "Quitte"},
        {fenetre.TexteTension, "TexteTension"},
        {fenetre.SliderTension, "SliderTension"},
        {fenetre.TextDecim, "TextDecim"},
        {fenetre.SliderDecim, "SliderDecim"},
        {fenetre.TextTensionAn, "TextTensionAn"},
        {fenetre.TextDecimAn, "TextDecimAn"},
        {fenetre.Picture1, "Picture1"},
    };
    for (const auto &[controle, nom] : controles)
        controle->setObjectName(QLatin1String(nom));
    for (int i = 0; i < 8; ++i) {
        const auto n = static_cast<std::size_t>(i);
        fenetre.FrameTextBit[n]->setObjectName(QStringLiteral("FrameTextBit(%1)").arg(i));
        fenetre.TextBit[n]->setObjectName(QStringLiteral("TextBit(%1)").arg(i));
        fenetre.TextBitAN[n]->setObjectName(QStringLiteral("TextBitAN(%1)").arg(i));
    }
    // Text1 holds sixteen weights: 0 to 7 on the output side and 8 to 15 on the input side, as the
    // window builds them.
    for (int i = 0; i < 16; ++i)
        fenetre.Text1[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
}

} // namespace

const TableNomsAccessibles &TableAccessiblesMenu()
{
    // Built once, on the first call, and shared by every later call.
    static const TableNomsAccessibles table = [] {
        TableNomsAccessibles t = {
            {QStringLiteral("TexteTension"), QStringLiteral("Tension de sortie (V)"), {}},
            {QStringLiteral("SliderTension"), QStringLiteral("Curseur de tension"),
             QStringLiteral("Tension de sortie en centièmes de volt, appliquée quand on relâche la souris")},
            {QStringLiteral("TextDecim"), QStringLiteral("Valeur décimale de sortie"), {}},
            {QStringLiteral("SliderDecim"), QStringLiteral("Curseur de valeur décimale"),
             QStringLiteral("Valeur de sortie de 0 à 255, appliquée quand on relâche la souris ou quitte le curseur")},
            {QStringLiteral("TextTensionAn"), QStringLiteral("Tension d'entrée (V)"), {}},
            {QStringLiteral("TextDecimAn"), QStringLiteral("Valeur décimale d'entrée"), {}},
            {QStringLiteral("Picture1"), QStringLiteral("Aide"), {}},
        };
        AjouterTableau(t, QStringLiteral("FrameTextBit"), 0, 8, QStringLiteral("Bit %1 de la sortie"));
        AjouterTableau(t, QStringLiteral("TextBit"), 0, 8, QStringLiteral("Chiffre du bit %1 de la sortie"));
        AjouterTableau(t, QStringLiteral("Text1"), 0, 8, QStringLiteral("Poids du bit %1 de la sortie"));
        AjouterTableau(t, QStringLiteral("TextBitAN"), 0, 8, QStringLiteral("Bit %1 de l'entrée"));
        // The input weights sit at Text1(8) to Text1(15); this entry covers them apart from the
        // output weights' entry above.
        AjouterTableau(t, QStringLiteral("Text1"), 8, 8, QStringLiteral("Poids du bit %1 de l'entrée"), 8);
        return t;
    }();
    return table;
}

void NommerAccessibles(FenetreMenu &fenetre)
{
    // A function-local static runs installFactory once per process, however often the window is
    // loaded; the comma expression only gives the static a value.
    static const bool fabriqueInstallee = (QAccessible::installFactory(FabriqueCelluleBit), true);
    Q_UNUSED(fabriqueInstallee);
    DonnerNomsObjets(fenetre);
    AppliquerNomsAccessibles(fenetre, TableAccessiblesMenu());
    OuvrirMenusAuClavier(fenetre);
    // Each time the main window writes a new digit into a cell's box, the cell announces that its
    // ticked state changed.
    for (std::size_t i = 0; i < fenetre.FrameTextBit.size(); ++i) {
        CelluleBit *cellule = fenetre.FrameTextBit[i];
        QObject::connect(fenetre.TextBit[i], &QLineEdit::textChanged, cellule,
                         [cellule] { AnnoncerBitChange(cellule); });
    }
}
