#pragma once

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

QString TexteVersion();
QString TexteAide();
