// The reference for start-up: a bare Qt main window of mivor's size, quitting
// on its first paint; with MIVOR_ETIQUETTE set it also shows one line of
// text, which costs the loading of the font database.
#include "outils/premier_dessin.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    PremierDessin::Installer();
    QMainWindow fenetre;
    fenetre.resize(qEnvironmentVariableIntValue("MIVOR_LARGEUR"), qEnvironmentVariableIntValue("MIVOR_HAUTEUR"));
    if (qEnvironmentVariableIsSet("MIVOR_ETIQUETTE"))
        fenetre.setCentralWidget(new QLabel(QStringLiteral("Conversion")));
    fenetre.show();
    return QApplication::exec();
}
