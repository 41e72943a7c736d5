#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What mivor's command line asks for. Qt's own options (-platform, -style…)
// are taken out by QApplication before the final reading.
enum class DemandeLigne { Demarrer, Version, Aide, Erreur };

struct LigneDeCommande {
    DemandeLigne demande = DemandeLigne::Demarrer;
    QString erreur;
};

// arguments starts with the program's name. --help wins over --version, and
// both over a bad argument, so that they answer whatever else is given.
LigneDeCommande LireLigneDeCommande(const QStringList &arguments);

// Whether the environment or the command line names a display or a platform
// for Qt. With none, Qt aborts before it takes its options out, so a command
// line in error is refused before Qt starts.
bool PlateformeDesignee(const QStringList &arguments, const QProcessEnvironment &environnement);

QString TexteVersion();
QString TexteAide();
