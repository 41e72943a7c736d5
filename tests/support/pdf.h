#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QTemporaryDir;

// The text poppler extracts from a PDF file.
QString TexteDuPdf(const QString &chemin);

// The resolution, in pixels per inch, at which each image of a PDF file is
// placed on its page: the lower of its two resolutions. Empty without images;
// {-1} when the file cannot be read.
QList<int> ResolutionsImagesPdf(const QString &chemin);

// The resolution, in pixels per inch, at which PageDuPdf renders.
constexpr int ResolutionPageRendue = 100;

// The first page of a PDF file as poppler renders it, written into dossier
// on the way; null when it cannot be rendered.
QImage PageDuPdf(const QString &chemin, const QTemporaryDir &dossier);

// A window the program printed on a page rendered by PageDuPdf: its client
// area scaled to fit the printable part of the page, centred across it, at
// its top.
class PagePdf {
public:
    PagePdf(const QImage &image, const QSize &client);

    // Where a point of the client area, in pixels, lands on the page.
    QPoint VersPage(double x, double y) const;

    // Pixels of the client rectangle, as printed, whose colour passes the test.
    template <typename Predicat>
    int Compter(const QRect &client, Predicat predicat) const
    {
        const QRect zone(VersPage(client.left(), client.top()), VersPage(client.right(), client.bottom()));
        int n = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x)
                n += predicat(m_image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }

private:
    QImage m_image;
    QPoint m_origine;
    double m_echelle = 1;
};

// Text or a line on paper.
bool FonceSurPapier(const QColor &couleur);
