#include "app/ligne_de_commande.h"
#include "core/kestal/kestal.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <QTranslator>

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
    return 2;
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
        if (!PlateformeDesignee(arguments, QProcessEnvironment::systemEnvironment()))
            return RefuserLigne(premiereLecture.erreur);
        break;
    case DemandeLigne::Demarrer:
        break;
    }

    // The window's id on Wayland, and its desktop entry's name: the dock
    // shows the entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(MIVOR_ID));
    QApplication application(argc, argv);
    if (const LigneDeCommande ligne = LireLigneDeCommande(QCoreApplication::arguments());
        ligne.demande == DemandeLigne::Erreur)
        return RefuserLigne(ligne.erreur);
    // Mivor speaks French whatever the locale: Qt's own dialogs do too. The
    // locale still sets how numbers are written.
    QTranslator traductionQt;
    if (traductionQt.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traductionQt);
    QApplication::setQuitOnLastWindowClosed(false);
    Main();
    return QApplication::exec();
}
