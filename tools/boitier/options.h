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
};

// Reads the command line; prints a usage error and exits on a bad one.
Options LireOptions(const QStringList &arguments);
