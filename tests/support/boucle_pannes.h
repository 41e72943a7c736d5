#pragma once

#include <QMetaType>
#include <algorithm>
#include <cmath>

// What a faulty loop-back reads for a DAC code, as the box programs document
// their "boucle:decalage=D,gain=G,manquant=C" input: round(G x code) + D,
// clipped to 0..255, and C read as C - 1. The tests' own model, written
// apart from the box's code.
struct PanneBoucle {
    int decalage = 0;
    double gain = 1;
    int manquant = -1;

    int Lecture(int code) const
    {
        const long lue = std::clamp(std::lround(gain * code) + decalage, 0L, 255L);
        return lue == manquant ? manquant - 1 : static_cast<int>(lue);
    }
};

Q_DECLARE_METATYPE(PanneBoucle)
