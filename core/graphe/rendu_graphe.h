#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class EnregistrementDessin;
class QPainter;
class QRectF;

// A box of text laid over a graph (its title, a window's figures), in the
// graph's pixels.
struct TitreGraphe {
    QString texte;
    QRect zone;
    QFont police;
    QColor bordure;
};

// What a picture of a graph is drawn from: the record of its surface and of
// what is laid over it, the surface's size in its pixels, the title when
// there is one, and how wide one of those pixels comes out on the printed
// page.
struct SourceGraphe {
    const EnregistrementDessin *enregistrement = nullptr;
    const EnregistrementDessin *surimpression = nullptr;
    QSize taille;
    std::optional<TitreGraphe> titre;
    // Text the window shows beside the graph, laid over it where it stands.
    std::optional<TitreGraphe> legende;
    double poucesParPixel = 1.0 / 96;
    // A picture drawn from the data itself over the graph's whole size, in
    // place of the surface's record and boxes.
    std::function<void(QPainter &, const QRectF &)> dessin;

    // The size of the graph on the printed page.
    QSizeF TaillePouces() const { return QSizeF(taille) * poucesParPixel; }
};

// Draws the graph on white, lines and texts with the weight they have on the
// printed page, onto a painter whose units are the surface's pixels.
void PeindreGraphe(QPainter &peintre, const SourceGraphe &source);
