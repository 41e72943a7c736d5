#pragma once

// Room core/fichiers: text tables and the files Mivor writes and reads.

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

// How a table of numbers is written for other programs: between fields,
// before the decimals, and at the end of each line.
struct FormatTableau {
    QChar champs;
    QChar decimale;
    QString finLigne;
};

// A file: ';' and a decimal comma where the locale writes a comma (as
// Regressi and a French spreadsheet expect), otherwise ',' and '.'. Lines end
// in CR LF, which every reader takes, Windows ones included.
FormatTableau FormatFichier(const QLocale &locale = QLocale());
// The clipboard: tabs, so that a paste fills columns, and the locale's
// decimal separator. Lines end in LF: Qt gives another platform its own.
FormatTableau FormatPressePapiers(const QLocale &locale = QLocale());

// x with exactly that many decimals and no group separator.
QString NombreTableau(double x, int decimales, const FormatTableau &format);
QString LigneTableau(const QStringList &champs, const FormatTableau &format);
// The lines, each one ended.
QString TexteTableau(const QStringList &lignes, const FormatTableau &format);
