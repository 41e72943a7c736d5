#pragma once

#include "core/mesure/signaux.h"

#include <QByteArray>
#include <QString>

// Largest waveform file read: 300 rows take about 3 KB.
constexpr qint64 TailleMaxSignal = 1024 * 1024;

// What reading a waveform file gave: its values, or what is wrong and on
// which line.
struct LectureSignal {
    ValeursSignal valeurs{};
    QString erreur;
    bool Reussie() const { return erreur.isEmpty(); }
};

// The table as TexteSignal writes it, with ';' or ',' between fields, or a
// plain column of 300 whole numbers 0 to 255, one a line, as a spreadsheet
// exports it. A byte order mark, '\r\n' line ends and blank lines at the end
// are taken; nothing else is guessed.
LectureSignal LireTexteSignal(const QByteArray &texte);
// The size is checked before anything is read.
LectureSignal LireFichierSignal(const QString &chemin);
