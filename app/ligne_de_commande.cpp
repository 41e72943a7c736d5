#include "app/ligne_de_commande.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>

namespace {

const QCommandLineOption OptionAide({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("affiche cette aide et quitte"));
const QCommandLineOption OptionVersion({QStringLiteral("v"), QStringLiteral("version")},
                                       QStringLiteral("affiche la version et quitte"));

// The parser keeps an unknown option's name without its dashes.
QString OptionTelleQueDonnee(const QString &nom)
{
    return (nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom;
}

} // namespace

LigneDeCommande LireLigneDeCommande(const QStringList &arguments)
{
    QCommandLineParser analyseur;
    // Qt's options are single-dash words: read as compacted letters,
    // -reverse would hold a -v and -stylesheet a -h.
    analyseur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    analyseur.addOptions({OptionAide, OptionVersion});
    const bool lu = analyseur.parse(arguments);

    if (analyseur.isSet(OptionAide))
        return {DemandeLigne::Aide, {}};
    if (analyseur.isSet(OptionVersion))
        return {DemandeLigne::Version, {}};
    if (!lu)
        return {DemandeLigne::Erreur,
                QStringLiteral("option inconnue « %1 »")
                    .arg(OptionTelleQueDonnee(analyseur.unknownOptionNames().constFirst()))};
    if (!analyseur.positionalArguments().isEmpty())
        return {DemandeLigne::Erreur,
                QStringLiteral("argument inattendu « %1 »").arg(analyseur.positionalArguments().constFirst())};
    return {};
}

bool PlateformeDesignee(const QStringList &arguments, const QProcessEnvironment &environnement)
{
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!environnement.value(QString::fromLatin1(variable)).isEmpty())
            return true;
    // Qt reads its options with one dash or two.
    const QStringList options = {QStringLiteral("-platform"), QStringLiteral("--platform"),
                                 QStringLiteral("-display"), QStringLiteral("--display")};
    return std::any_of(arguments.cbegin(), arguments.cend(),
                       [&options](const QString &argument) { return options.contains(argument); });
}

QString TexteVersion()
{
    return QStringLiteral("mivor %1\n").arg(QStringLiteral(MIVOR_VERSION));
}

QString TexteAide()
{
    return QStringLiteral(
               "Usage : mivor [option]\n"
               "\n"
               "Démonstrateur de conversion analogique-numérique et numérique-analogique.\n"
               "Mivor pilote le boîtier d'interface (CAN 8 bits, 0 à 5 V ; CNA 8 bits,\n"
               "0 à 10 V) sur un port série à 9600 bauds, 8N1.\n"
               "\n"
               "Options :\n"
               "  -h, --help     %1\n"
               "  -v, --version  %2\n"
               "Les options de Qt (par exemple -platform offscreen) sont acceptées.\n"
               "\n"
               "Environnement :\n"
               "  MIVOR_COM1 à MIVOR_COM4  chemin absolu du périphérique qu'ouvrent Com1 à\n"
               "                           Com4 du menu « Port » (par exemple /dev/ttyUSB0),\n"
               "                           avant tout autre choix ; sans elle, le périphérique\n"
               "                           choisi dans « Attribuer les ports... » du même\n"
               "                           menu, puis pour Com1 le seul adaptateur USB-série\n"
               "                           branché, puis /dev/ttyS0 à /dev/ttyS3.\n"
               "\n"
               "Guide : menu « Aide » du programme, ou %3\n")
        .arg(OptionAide.description(), OptionVersion.description(), QStringLiteral(MIVOR_GUIDE));
}
