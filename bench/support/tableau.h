#pragma once

#include <QString>
#include <optional>

// One row of the results table: the figure, its value, the limit or
// reference it is judged against, value / reference, and, where the figure
// has a goal, whether it is met.
struct LigneTableau {
    QString figure;
    QString valeur;
    QString reference;
    std::optional<double> rapport;
    QString objectif;
};

// Writes the row to standard output in the table form scripts/bench gathers.
void ImprimerLigne(const LigneTableau &ligne);

// A number with a fixed count of decimals, thousands separated by blanks.
QString Chiffres(double nombre, int decimales = 0);

// "met" or "MISSED" after the goal's own text.
QString Objectif(const QString &texte, bool atteint);
