#pragma once

#include "entree.h"

#include <QString>
#include <QStringList>

struct Options {
    Entree entree;
    QString lien;
    QString journal;
    bool rythme = true;
    bool silence = false;
    QString micrologiciel;
    bool redemarrage = false;
};

// The simulator, or the emulated box that runs the firmware: they share the
// options that mean the same on both.
enum class Programme { Simulateur, Emulateur };

// Reads the command line; prints a usage error and exits on a bad one.
Options LireOptions(const QStringList &arguments, Programme programme = Programme::Simulateur);
