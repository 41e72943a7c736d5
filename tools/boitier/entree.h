#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

// What the box's ADC input is wired to.
struct Entree {
    enum class Forme { Boucle, Fixe, Sinus, Carre, Triangle };

    Forme forme = Forme::Boucle;
    int valeurFixe = 0;
    double frequenceHz = 0.0;
};

// "boucle", "fixe:N" (0..255), "sinus:F", "carre:F" or "triangle:F" (F in Hz,
// above 0); nothing when the text is none of these.
std::optional<Entree> LireEntree(const QString &texte);

// The ADC reading at the given time since start. The loop feeds the 0..10 V
// DAC through a divide-by-two into the 0..5 V ADC, so it reads the DAC code.
std::uint8_t Lecture(const Entree &entree, std::uint8_t valeurCna,
                     std::chrono::nanoseconds depuisDebut);
