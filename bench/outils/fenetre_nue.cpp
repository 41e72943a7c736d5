// The reference for start-up: a bare Qt main window of mivor's size, quitting
// on its first paint.
#include "outils/premier_dessin.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    PremierDessin::Installer();
    QMainWindow fenetre;
    fenetre.resize(qEnvironmentVariableIntValue("MIVOR_LARGEUR"), qEnvironmentVariableIntValue("MIVOR_HAUTEUR"));
    fenetre.show();
    return QApplication::exec();
}
