/*
 * Sets accessible names and descriptions on a window's controls from a table keyed by object name;
 * AjouterTableau fills that table for a numbered array of controls.
 */
#include "core/noms_accessibles.h"

#include <QWidget>

void AppliquerNomsAccessibles(QWidget &fenetre, const TableNomsAccessibles &table)
{
    for (const NomAccessible &entree : table) {
        // findChildren searches recursively, so every descendant with that object name gets the
        // entry. An empty description leaves the control's own unchanged.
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
    for (int i = premier; i < premier + nombre; ++i)
        table.push_back({QStringLiteral("%1(%2)").arg(objet).arg(i), modeleNom.arg(i - decalageIndex), {}});
}
