#include "app/demarrage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

void NommerApplication()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(MIVOR_ID));
}

void PreparerApplication()
{
    auto *traductionQt = new QTranslator(QCoreApplication::instance());
    if (traductionQt->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traductionQt);
    QApplication::setQuitOnLastWindowClosed(false);
}
