#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <array>
#include <cstddef>

// Marks one item of a sub-menu of choices and clears the others.
template <std::size_t N>
void CocherSeul(const std::array<QAction *, N> &items, std::size_t choisi)
{
    for (std::size_t i = 0; i < N; ++i)
        items[i]->setChecked(i == choisi);
}

// A checkable item of a sub-menu of choices, named, that runs a handler of
// its window (a member or a function); its mark is set by the handler.
template <typename Fenetre, typename Gestionnaire>
QAction *ChoixDeMenu(QMenu *menu, const QString &nom, const QString &texte, Fenetre *fenetre,
                     Gestionnaire gestionnaire)
{
    QAction *item = menu->addAction(texte, fenetre, gestionnaire);
    item->setObjectName(nom);
    item->setCheckable(true);
    return item;
}
