#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// What mivor's command line asks for. Qt's own options (-platform, -style…)
// are taken out by QApplication before the final reading.
enum class DemandeLigne { Demarrer, Version, Aide, Erreur };

struct LigneDeCommande {
    DemandeLigne demande = DemandeLigne::Demarrer;
    QString erreur;
    // The display scale --echelle asks for, when it gives one that holds,
    // even if something else on the line is refused: before Qt starts, an
    // option of Qt's reads as an error.
    std::optional<double> echelle;
};

// The display scale's bounds. Beyond 3 the main window no longer fits even
// a 1920 × 1080 screen.
constexpr double EchelleMinimale = 1.0;
constexpr double EchelleMaximale = 3.0;

// A scale as a French user types it, "1,5" or "1.5"; none when the text is
// not a number from EchelleMinimale to EchelleMaximale.
std::optional<double> LireEchelle(const QString &texte);

// A scale as the program writes it to the user: "1,5", "2".
QString TexteEchelle(double echelle);

// arguments starts with the program's name. --help wins over --version, and
// both over a bad argument, so that they answer whatever else is given.
LigneDeCommande LireLigneDeCommande(const QStringList &arguments);

// Whether the environment or the command line names a display or a platform
// for Qt. With none, Qt aborts before it takes its options out, so a command
// line in error is refused before Qt starts.
bool PlateformeDesignee(const QStringList &arguments, const QProcessEnvironment &environnement);

QString TexteVersion();
QString TexteAide();
