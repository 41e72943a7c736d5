/*
 * Opens a box's resources in order (the line, then the optional link, then the optional log) and
 * stops at the first error. It also prints the slave's path and reports failures.
 */
#include "demarrage.h"

#include <QCoreApplication>

#include <cstdio>

QString OuvrirBoitier(const Options &options, Ligne &ligne, Lien &lien, Journal &journal)
{
    if (QString erreur = ligne.Ouvrir(); !erreur.isEmpty())
        return erreur;
    if (!options.lien.isEmpty()) {
        // The link points at the slave's path, which exists only once the line is open.
        if (QString erreur = lien.Creer(options.lien, ligne.CheminEsclave()); !erreur.isEmpty())
            return erreur;
    }
    if (!options.journal.isEmpty()) {
        if (QString erreur = journal.Ouvrir(options.journal); !erreur.isEmpty())
            return erreur;
    }
    return {};
}

void AnnoncerEsclave(const Ligne &ligne)
{
    std::printf("%s\n", qPrintable(ligne.CheminEsclave()));
    // Flushed so that a reader on a pipe, where stdout is fully buffered, gets the path at once.
    std::fflush(stdout);
}

int Echec(const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(message));
    return 1;
}
