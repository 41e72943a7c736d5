/*
 * Reads mivor's own command line with QCommandLineParser and writes the texts it answers with.
 * LireLigneDeCommande reads the --echelle value before deciding anything else, then ranks help,
 * version and the errors. LireEchelle and TexteEchelle read and write the same decimal form, with
 * a comma or a dot typed and a comma written. PlateformeDesignee lets main tell whether Qt can
 * start when the first reading finds an error.
 */
#include "app/ligne_de_commande.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QCommandLineOption OptionAide({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("affiche cette aide et quitte"));
const QCommandLineOption OptionVersion({QStringLiteral("v"), QStringLiteral("version")},
                                       QStringLiteral("affiche la version et quitte"));
// F is the value name shown in the help; TexteAide re-indents this description's line breaks.
const QCommandLineOption OptionEchelle(QStringLiteral("echelle"),
                                       QStringLiteral("agrandit fenêtres, textes et graphes F fois à l'écran\n"
                                                      "(de 1 à 3, par exemple 1,5 pour un vidéoprojecteur) ;\n"
                                                      "le choix est retenu, --echelle 1 revient à la normale"),
                                       QStringLiteral("F"));

QString BornesEchelle()
{
    return QStringLiteral("de %1 à %2").arg(TexteEchelle(EchelleMinimale), TexteEchelle(EchelleMaximale));
}

// The parser keeps an unknown option's name without its dashes.
QString OptionTelleQueDonnee(const QString &nom)
{
    // An unknown "x" is shown as "-x" and "foo" as "--foo", so a single-dash word such as -foo is
    // reported as --foo.
    return (nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom;
}

} // namespace

LigneDeCommande LireLigneDeCommande(const QStringList &arguments)
{
    QCommandLineParser analyseur;
    // Qt's options are single-dash words: read as compacted letters,
    // -reverse would hold a -v and -stylesheet a -h.
    analyseur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    analyseur.addOptions({OptionAide, OptionVersion, OptionEchelle});
    // parse returns false for an unknown option as well as for a missing value, so the tests below
    // sort out which it was.
    const bool lu = analyseur.parse(arguments);

    LigneDeCommande ligne;
    const bool echelleDonnee = analyseur.isSet(OptionEchelle);
    // Read before any refusal, so that a refused line still carries a valid scale for main to
    // apply.
    if (echelleDonnee)
        ligne.echelle = LireEchelle(analyseur.value(OptionEchelle));
    // Returns a copy of ligne with the error set, keeping the scale read above.
    const auto refuser = [&ligne](const QString &erreur) {
        ligne.demande = DemandeLigne::Erreur;
        ligne.erreur = erreur;
        return ligne;
    };

    if (analyseur.isSet(OptionAide))
        return {DemandeLigne::Aide, {}, {}};
    if (analyseur.isSet(OptionVersion))
        return {DemandeLigne::Version, {}, {}};
    if (!analyseur.unknownOptionNames().isEmpty())
        return refuser(QStringLiteral("option inconnue « %1 »")
                           .arg(OptionTelleQueDonnee(analyseur.unknownOptionNames().constFirst())));
    // The one option that takes a value, given none.
    if (!lu)
        return refuser(
            QStringLiteral("l'option « --echelle » attend un nombre %1, par exemple 1,5").arg(BornesEchelle()));
    // Given but not a number within the bounds, for example --echelle 4 or --echelle abc.
    if (echelleDonnee && !ligne.echelle)
        return refuser(QStringLiteral("échelle « %1 » refusée : un nombre %2 est attendu, par exemple 1,5")
                           .arg(analyseur.value(OptionEchelle), BornesEchelle()));
    if (!analyseur.positionalArguments().isEmpty())
        return refuser(
            QStringLiteral("argument inattendu « %1 »").arg(analyseur.positionalArguments().constFirst()));
    return ligne;
}

std::optional<double> LireEchelle(const QString &texte)
{
    QString nombre = texte.trimmed();
    // Commas become dots and the C locale reads the result, so "1,5" and "1.5" both give 1.5
    // whatever the user's locale.
    nombre.replace(u',', u'.');
    bool lu = false;
    const double echelle = QLocale::c().toDouble(nombre, &lu);
    // The range test alone would let NaN through, since every comparison with it is false; both
    // bounds are inclusive, so 1 and 3 are accepted.
    if (!lu || !std::isfinite(echelle) || echelle < EchelleMinimale || echelle > EchelleMaximale)
        return std::nullopt;
    return echelle;
}

QString TexteEchelle(double echelle)
{
    // Three significant digits with a comma: 1.5 gives "1,5", 2.0 gives "2" and 1.25 gives "1,25".
    return QString::number(echelle, 'g', 3).replace(u'.', u',');
}

bool PlateformeDesignee(const QStringList &arguments, const QProcessEnvironment &environnement)
{
    // Any one of these set to a non-empty value counts; an empty DISPLAY counts as none.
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
    // The markers are filled by number, not by place in the text, so %3, the guide, takes the
    // third argument. The 19 spaces added after each line break put the --echelle description's
    // later lines under its first.
    return QStringLiteral(
               "Usage : mivor [option]\n"
               "\n"
               "Démonstrateur de conversion analogique-numérique et numérique-analogique.\n"
               "Mivor pilote le boîtier d'interface (CAN 8 bits, 0 à 5 V ; CNA 8 bits,\n"
               "0 à 10 V) sur un port série à 9600 bauds, 8N1.\n"
               "\n"
               "Options :\n"
               "  -h, --help       %1\n"
               "  -v, --version    %2\n"
               "      --echelle F  %4\n"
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
        .arg(OptionAide.description(), OptionVersion.description(), QStringLiteral(MIVOR_GUIDE),
             QString(OptionEchelle.description()).replace(u'\n', QStringLiteral("\n                   ")));
}
