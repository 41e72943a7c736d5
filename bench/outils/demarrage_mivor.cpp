// Starts exactly as mivor does, and quits on the first paint.
#include "app/demarrage.h"
#include "app/ligne_de_commande.h"
#include "core/kestal/kestal.h"
#include "main_window/fenetre_menu.h"
#include "outils/premier_dessin.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    AppliquerEchelle(argc, argv, LireLigneDeCommande(arguments).echelle);
    NommerApplication();
    QApplication application(argc, argv);
    PreparerApplication();
    PremierDessin::Installer();
    Main();
    const int code = QApplication::exec();
    // Closing the port removes its lock file.
    Menu().MSComm1.Fermer();
    return code;
}
