/*
 * Answers --help and --version from the raw arguments before any display opens. It then builds the
 * QApplication and reads the command line again, on what Qt leaves after taking its own options,
 * to refuse a bad argument with status 2. Otherwise it runs Main() and the event loop.
 */
#include "core/kestal.h"
#include "core/ligne_de_commande.h"

#include <QApplication>

#include <cstdio>

namespace {

QStringList Arguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer before Qt opens a display, so that they
    // work in a terminal without one.
    switch (LireLigneDeCommande(Arguments(argc, argv)).demande) {
    case DemandeLigne::Aide:
        std::fputs(qPrintable(TexteAide()), stdout);
        return 0;
    case DemandeLigne::Version:
        std::fputs(qPrintable(TexteVersion()), stdout);
        return 0;
    case DemandeLigne::Demarrer:
    // An error waits for the second reading, since the argument may be a Qt option that
    // QApplication takes out.
    case DemandeLigne::Erreur:
        break;
    }

    QApplication application(argc, argv);
    if (const LigneDeCommande ligne = LireLigneDeCommande(QCoreApplication::arguments());
        ligne.demande == DemandeLigne::Erreur) {
        std::fprintf(stderr, "mivor : %s\nEssayez « mivor --help ».\n", qPrintable(ligne.erreur));
        return 2;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    Main();
    return QApplication::exec();
}
