#pragma once

#include <QByteArray>
#include <QString>

// Writes the whole content to the file, or nothing: an existing file stays as
// it was when the new one cannot be written. On failure, raison says why in
// the user's words.
bool EcrireFichier(const QString &chemin, const QByteArray &contenu, QString &raison);
