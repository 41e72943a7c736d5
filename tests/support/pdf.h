#pragma once

#include <QList>
#include <QString>

// The text poppler extracts from a PDF file.
QString TexteDuPdf(const QString &chemin);

// The resolution, in pixels per inch, at which each image of a PDF file is
// placed on its page: the lower of its two resolutions. Empty without images;
// {-1} when the file cannot be read.
QList<int> ResolutionsImagesPdf(const QString &chemin);
