#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

// How a table of numbers is written for other programs: between fields, and
// before the decimals.
struct FormatTableau {
    QChar champs;
    QChar decimale;
};

// A file: ';' and a decimal comma where the locale writes a comma (as
// Regressi and a French spreadsheet expect), otherwise ',' and '.'.
FormatTableau FormatFichier(const QLocale &locale = QLocale());
// The clipboard: tabs, so that a paste fills columns, and the locale's
// decimal separator.
FormatTableau FormatPressePapiers(const QLocale &locale = QLocale());

// x with exactly that many decimals and no group separator.
QString NombreTableau(double x, int decimales, const FormatTableau &format);
QString LigneTableau(const QStringList &champs, const FormatTableau &format);
