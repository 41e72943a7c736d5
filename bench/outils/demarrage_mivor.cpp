// Starts exactly as mivor does, and quits on the first paint.
#include "core/kestal.h"
#include "outils/premier_dessin.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    PremierDessin::Installer();
    Main();
    return QApplication::exec();
}
