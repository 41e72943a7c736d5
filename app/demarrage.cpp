#include "app/demarrage.h"

#include "core/dialogues/ecran.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <vector>

namespace {

// The screen's available area at scale 1; empty when there is no screen.
// Qt takes its own options out of the arguments it is given: it gets a copy.
QSize ZoneDisponible(int argc, char *argv[])
{
    std::vector<char *> copie(argv, argv + argc);
    copie.push_back(nullptr);
    int nombre = argc;
    const QGuiApplication sonde(nombre, copie.data());
    const QScreen *ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry().size() : QSize();
}

// A factor already set for Qt (a desktop's own) is kept, and multiplied.
double FacteurQtDonne()
{
    bool lu = false;
    const double facteur = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&lu);
    return lu && facteur > 0 ? facteur : 1.0;
}

} // namespace

EchelleEcran AppliquerEchelle(int argc, char *argv[], std::optional<double> demandee)
{
    EchelleEcran echelle;
    echelle.demandee = demandee ? *demandee : EchelleRetenue().value_or(1.0);
    echelle.appliquee = echelle.demandee;
    if (echelle.demandee <= 1.0)
        return echelle;
    echelle.zone = ZoneDisponible(argc, argv);
    echelle.appliquee = EchelleApplicable(echelle.demandee, echelle.zone);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(FacteurQtDonne() * echelle.appliquee));
    return echelle;
}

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
