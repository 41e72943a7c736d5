/*
 * Starts mivor with two readings of the command line. The first reads the raw arguments before Qt
 * exists: it answers help and version, refuses an error when Qt could not start, and supplies the
 * scale. The second reads what remains after QApplication has taken its own options out, and
 * decides whether the line is refused. The scale is remembered only after that second reading
 * passes.
 */
#include "app/demarrage.h"
#include "app/ligne_de_commande.h"
#include "core/kestal/kestal.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

QStringList Arguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int RefuserLigne(const QString &erreur)
{
    std::fprintf(stderr, "mivor : %s\nEssayez « mivor --help ».\n", qPrintable(erreur));
    // Exit status 2 for a refused line, against 0 for help and version.
    return 2;
}

void Avertir(const QString &avis)
{
    if (!avis.isEmpty())
        std::fprintf(stderr, "mivor : %s\n", qPrintable(avis));
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer before Qt opens a display, so that they
    // work in a terminal without one.
    const QStringList arguments = Arguments(argc, argv);
    const LigneDeCommande premiereLecture = LireLigneDeCommande(arguments);
    switch (premiereLecture.demande) {
    case DemandeLigne::Aide:
        std::fputs(qPrintable(TexteAide()), stdout);
        return 0;
    case DemandeLigne::Version:
        std::fputs(qPrintable(TexteVersion()), stdout);
        return 0;
    case DemandeLigne::Erreur:
        // The error may come from an option of Qt's. When a display or platform is named,
        // QApplication is left to take it out and the second reading decides.
        if (!PlateformeDesignee(arguments, QProcessEnvironment::systemEnvironment()))
            return RefuserLigne(premiereLecture.erreur);
        break;
    case DemandeLigne::Demarrer:
        break;
    }

    const EchelleEcran echelle = AppliquerEchelle(argc, argv, premiereLecture.echelle);
    NommerApplication();
    QApplication application(argc, argv);
    if (const LigneDeCommande ligne = LireLigneDeCommande(QCoreApplication::arguments());
        ligne.demande == DemandeLigne::Erreur)
        return RefuserLigne(ligne.erreur);
    // Kept only once the whole line is accepted.
    if (premiereLecture.echelle && !RetenirEchelle(*premiereLecture.echelle))
        Avertir(QStringLiteral("l'échelle %1 n'a pas pu être retenue pour les prochains lancements")
                    .arg(TexteEchelle(*premiereLecture.echelle)));
    Avertir(AvisEchelle(echelle));
    PreparerApplication();
    Main();
    return QApplication::exec();
}
