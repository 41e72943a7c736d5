#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class EnregistrementDessin;
class QPainter;

// A box of text laid over a graph (its title, the cursors' readout), in the
// graph's pixels.
struct TitreGraphe {
    QString texte;
    QRect zone;
    QFont police;
    QColor bordure;
};

// What a picture of a graph is drawn from: the record of its surface and of
// what is laid over it (the cursors), the surface's size in its pixels, the
// title and the cursors' readout when there are, and how wide one of those
// pixels comes out on the printed page.
struct SourceGraphe {
    const EnregistrementDessin *enregistrement = nullptr;
    const EnregistrementDessin *surimpression = nullptr;
    QSize taille;
    std::optional<TitreGraphe> titre;
    std::optional<TitreGraphe> lecture;
    double poucesParPixel = 1.0 / 96;

    // The size of the graph on the printed page.
    QSizeF TaillePouces() const { return QSizeF(taille) * poucesParPixel; }
};

// Draws the graph on white, lines and texts with the weight they have on the
// printed page, onto a painter whose units are the surface's pixels.
void PeindreGraphe(QPainter &peintre, const SourceGraphe &source);
