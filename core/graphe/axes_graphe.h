#pragma once

#include <QFont>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// An axis from debut to fin, a labelled mark every pas from debut on.
struct AxeGradue {
    double debut = 0;
    double fin = 1;
    double pas = 1;
    // Quantity and unit, "U (V)", written at the axis' far end.
    QString nom;
};

// The round step, 1, 2 or 5 × 10^k, that cuts etendue into at most
// intervallesMax intervals.
double PasRond(double etendue, int intervallesMax);

// A mark's label: as many decimals as the step needs, the locale's separator.
QString TexteGraduation(double valeur, double pas, const QLocale &locale);

// Two graduated axes framing a plot, laid out in a zone: the labels and the
// names take their room inside it, the plot the rest. The font is sized in
// pixels, so that the layout is the same on every device.
class Repere {
public:
    Repere(const QRectF &zone, const AxeGradue &x, const AxeGradue &y, const QFont &police,
           const QLocale &locale);

    const QRectF &Trace() const { return m_trace; }
    QPointF Point(double x, double y) const;
    // A light grid at the marks, to go under the curves.
    void PeindreGrille(QPainter &peintre) const;
    // The axes, marks, labels and names, to go over them.
    void Peindre(QPainter &peintre) const;

private:
    AxeGradue m_x;
    AxeGradue m_y;
    QFont m_police;
    QLocale m_locale;
    QRectF m_zone;
    QRectF m_trace;
};
