/*
 * Formats numbers and goals and prints each bench result as one pipe-separated row.
 */
#include "support/tableau.h"

#include <QLocale>
#include <QTextStream>
#include <cmath>

void ImprimerLigne(const LigneTableau &ligne)
{
    QTextStream sortie(stdout);
    // A missing or infinite ratio prints as a dash. Below 10 it keeps two decimals (3.456 gives
    // 3.46×), and from 10 up it keeps one (12.34 gives 12.3×).
    const QString rapport = ligne.rapport && std::isfinite(*ligne.rapport)
                                ? Chiffres(*ligne.rapport, *ligne.rapport < 10 ? 2 : 1) + QStringLiteral("×")
                                : QStringLiteral("–");
    sortie << "| " << ligne.figure << " | " << ligne.valeur << " | " << ligne.reference << " | "
           << rapport << " | " << (ligne.objectif.isEmpty() ? QStringLiteral("–") : ligne.objectif)
           << " |\n";
    sortie.flush();
}

QString Chiffres(double nombre, int decimales)
{
    QLocale anglais(QLocale::English);
    QString texte = anglais.toString(nombre, 'f', decimales);
    // English grouping commas become narrow no-break spaces, so 12345.6 with one decimal reads "12
    // 345.6".
    return texte.replace(u',', QChar(0x202F));
}

QString Objectif(const QString &texte, bool atteint)
{
    return texte + (atteint ? QStringLiteral(": met") : QStringLiteral(": MISSED"));
}
