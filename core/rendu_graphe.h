#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class EnregistrementDessin;
class QPainter;

// The title box laid over a graph, in the graph's pixels.
struct TitreGraphe {
    QString texte;
    QRect zone;
    QFont police;
    QColor bordure;
};

// What a picture of a graph is drawn from: the record of its surface, the
// surface's size in its pixels, the title when there is one, and how wide one
// of those pixels comes out on the printed page.
struct SourceGraphe {
    const EnregistrementDessin *enregistrement = nullptr;
    QSize taille;
    std::optional<TitreGraphe> titre;
    double poucesParPixel = 1.0 / 96;

    // The size of the graph on the printed page.
    QSizeF TaillePouces() const { return QSizeF(taille) * poucesParPixel; }
};

// Draws the graph on white, lines and texts with the weight they have on the
// printed page, onto a painter whose units are the surface's pixels.
void PeindreGraphe(QPainter &peintre, const SourceGraphe &source);
