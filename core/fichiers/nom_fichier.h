#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The names the save dialog proposes.

// "prefixe-AAAA-MM-JJ-HHhMMmSS.extension", after the start of a run: to the
// second, so that two runs rarely share a name.
QString NomFichierDate(const QString &prefixe, const QDateTime &debut, const QString &extension);

// The name itself when no file has it, otherwise the first of "nom (2).ext",
// "nom (3).ext"… that is free: an earlier run saved under the same name is
// never offered for replacing.
QString NomLibre(const QString &nom, const std::function<bool(const QString &)> &pris);
