#pragma once

#include "entree.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>

struct Options {
    Entree entree;
    // How long each reading is held before it leaves, as a USB serial
    // bridge's latency timer holds it.
    std::chrono::milliseconds latence{0};
    // The seed of the loop's noise: the same seed, the same readings.
    std::uint32_t graine = 0;
    // The DAC's value when the program starts, for a box that kept its
    // output while its cable was out; nothing for a box just powered on.
    std::optional<std::uint8_t> sortie;
    QString lien;
    QString journal;
    bool rythme = true;
    bool silence = false;
    QString micrologiciel;
    bool redemarrage = false;
    // A blank board: the bootloader alone, at that clock.
    bool vierge = false;
    std::uint32_t horloge = 16'000'000;
    QString chargeur;
};

// The simulator, or the emulated box that runs the firmware: they share the
// options that mean the same on both.
enum class Programme { Simulateur, Emulateur };

// Reads the command line; prints a usage error and exits on a bad one.
Options LireOptions(const QStringList &arguments, Programme programme = Programme::Simulateur);
