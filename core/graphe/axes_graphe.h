#pragma once

#include <QFont>
#include <QLineF>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class QPainter;
class SurfaceGraphe;

// The same axis in a second unit, labelled beside the first: debut stands at
// the axis' start and fin at its end, a label every pas from debut on.
struct EchelleSeconde {
    double debut = 0;
    double fin = 1;
    double pas = 1;
    QString unite;
};

// An axis from debut to fin, a labelled mark every pas from debut on.
struct AxeGradue {
    double debut = 0;
    double fin = 1;
    double pas = 1;
    // Quantity and unit, "U (V)", written at the axis' far end.
    QString nom;
    // Under the first labels for x, right of the plot for y.
    std::optional<EchelleSeconde> seconde = std::nullopt;
};

// The round step, 1, 2 or 5 × 10^k, that cuts etendue into at most
// intervallesMax intervals.
double PasRond(double etendue, int intervallesMax);

// A mark's label: as many decimals as the step needs, the locale's separator.
QString TexteGraduation(double valeur, double pas, const QLocale &locale);

// Two graduated axes framing a plot: the one rule of where the axes, marks,
// labels and names of every graph go, painted on paper or traced on a
// window's drawing surface alike.
class AxesGraphe {
public:
    // Laid out in a zone: the labels and the names take their room inside
    // it, the plot the rest. The font is sized in pixels, so that the layout
    // is the same on every device.
    AxesGraphe(const QRectF &zone, const AxeGradue &x, const AxeGradue &y, const QFont &police,
               const QLocale &locale);
    // Around a plot the window places itself; labels and names go outside.
    static AxesGraphe AutourDe(const QRectF &trace, const AxeGradue &x, const AxeGradue &y, const QFont &police,
                               const QLocale &locale);

    const QRectF &Trace() const { return m_trace; }
    QPointF Point(double x, double y) const;
    // A light grid at the marks, to go under the curves.
    void PeindreGrille(QPainter &peintre) const;
    // The axes, marks, labels and names, to go over them.
    void Peindre(QPainter &peintre) const;
    // The same in black on a drawing surface, in its units, in its font.
    void Tracer(SurfaceGraphe &surface) const;

private:
    // A text whose anchor is its left, centre or right and its top or middle.
    struct Libelle {
        QPointF ancre;
        Qt::Alignment alignement;
        QString texte;
    };

    AxesGraphe(const AxeGradue &x, const AxeGradue &y, const QFont &police, const QLocale &locale);
    std::vector<QLineF> Traits() const;
    std::vector<Libelle> Libelles() const;

    AxeGradue m_x;
    AxeGradue m_y;
    QFont m_police;
    QLocale m_locale;
    QRectF m_trace;
};
