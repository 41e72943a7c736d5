/*
 * Gives controls their screen-reader names from per-window tables, matched by objectName, and
 * opens menu bars to the keyboard. Each table entry is applied to every child control bearing that
 * name. AjouterTableau adds one entry per element of a control array.
 */
#include "core/dialogues/noms_accessibles.h"

#include <QMenuBar>
#include <QProxyStyle>
#include <QWidget>

namespace {

// Alt alone takes the menu bar to the keyboard, whatever the style's habit:
// the menus have no other keyboard path.
class StyleBarreAuClavier : public QProxyStyle {
public:
    int styleHint(StyleHint indice, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *retour) const override
    {
        if (indice == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(indice, option, widget, retour);
    }
};

} // namespace

void AppliquerNomsAccessibles(QWidget &fenetre, const TableNomsAccessibles &table)
{
    for (const NomAccessible &entree : table) {
        // Recursive search: every control of that name gets it, and an entry that matches none
        // does nothing.
        for (QWidget *controle : fenetre.findChildren<QWidget *>(entree.objet)) {
            controle->setAccessibleName(entree.nom);
            if (!entree.description.isEmpty())
                controle->setAccessibleDescription(entree.description);
        }
    }
}

void AjouterTableau(TableNomsAccessibles &table, const QString &objet, int premier, int nombre,
                    const QString &modeleNom, int decalageIndex)
{
    // Object "TextBit", first 1, count 3, pattern "Bit %1", offset 1: TextBit(1) to TextBit(3),
    // named Bit 0 to Bit 2.
    for (int i = premier; i < premier + nombre; ++i)
        table.push_back({QStringLiteral("%1(%2)").arg(objet).arg(i), modeleNom.arg(i - decalageIndex), {}});
}

void OuvrirMenusAuClavier(QWidget &fenetre)
{
    for (QMenuBar *barre : fenetre.findChildren<QMenuBar *>()) {
        auto *style = new StyleBarreAuClavier;
        // Parented to the bar, so the style is deleted with it.
        style->setParent(barre);
        barre->setStyle(style);
    }
}
