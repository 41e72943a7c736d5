#pragma once

#include <QAction>
#include <array>
#include <cstddef>

// Marks one item of a sub-menu of choices and clears the others.
template <std::size_t N>
void CocherSeul(const std::array<QAction *, N> &items, std::size_t choisi)
{
    for (std::size_t i = 0; i < N; ++i)
        items[i]->setChecked(i == choisi);
}
