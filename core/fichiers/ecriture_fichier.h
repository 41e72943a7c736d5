#pragma once

#include <QByteArray>
#include <QString>

// Writes the whole content to the file, or nothing: an existing file stays as
// it was when the new one cannot be written. On failure, raison says why in
// a few words of French, short enough for the message window.
bool EcrireFichier(const QString &chemin, const QByteArray &contenu, QString &raison);
