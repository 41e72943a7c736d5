/*
 * Chooses how tables are written for a locale and builds them. Files put ';' between fields when
 * the decimal mark is a comma and ',' when it is a point, so the two never clash, with \r\n line
 * ends; the clipboard uses tabs and \n.
 */
#include "core/fichiers/tableau_texte.h"

namespace {

bool VirguleDecimale(const QLocale &locale)
{
    return locale.decimalPoint() == QStringLiteral(",");
}

} // namespace

FormatTableau FormatFichier(const QLocale &locale)
{
    if (VirguleDecimale(locale))
        return {QLatin1Char(';'), QLatin1Char(','), QStringLiteral("\r\n")};
    return {QLatin1Char(','), QLatin1Char('.'), QStringLiteral("\r\n")};
}

FormatTableau FormatPressePapiers(const QLocale &locale)
{
    return {QLatin1Char('\t'), VirguleDecimale(locale) ? QLatin1Char(',') : QLatin1Char('.'),
            QStringLiteral("\n")};
}

QString NombreTableau(double x, int decimales, const FormatTableau &format)
{
    // QString::number with 'f' writes '.' and no group separators, so the only '.' is the decimal
    // one: 3.14159, 2 decimals and ',' give "3,14".
    return QString::number(x, 'f', decimales).replace(QLatin1Char('.'), format.decimale);
}

QString LigneTableau(const QStringList &champs, const FormatTableau &format)
{
    return champs.join(format.champs);
}

QString TexteTableau(const QStringList &lignes, const FormatTableau &format)
{
    QString texte;
    for (const QString &ligne : lignes)
        texte += ligne + format.finLigne;
    return texte;
}
