/*
 * Lays out a pair of graduated axes around a plot rectangle and draws them. Both public ways in
 * end with m_trace set: the zone constructor shrinks a zone by the room the labels and names need,
 * while AutourDe takes the plot as given. Point maps data values into that rectangle. Traits and
 * Libelles turn the axes into lines and anchored texts using Point and the marks Graduations
 * yields, and Peindre (a QPainter) and Tracer (a SurfaceGraphe) both draw from those two lists, so
 * a layout change reaches both outputs alike. PeindreGrille is kept apart so the grid can go under
 * the curves.
 */
#include "core/graphe/axes_graphe.h"

#include "core/graphe/surface_graphe.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Marks point out of the plot, so that the curve never hides them.
constexpr double LongueurMarque = 5;
// Gap, in the zone's units, between a mark's end and its label and between the plot and the names.
constexpr double Ecart = 3;
const QColor CouleurGrille{215, 215, 215};

// Each value is computed as debut + k × pas rather than by repeated addition, so rounding does not
// pile up. The margin of a millionth of a step keeps fin when the product lands just above it:
// from 0 to 0.3 by 0.1, k = 3 gives 0.30000000000000004, which the margin admits, so there are
// four marks.
std::vector<double> Graduations(double debut, double fin, double pas)
{
    std::vector<double> valeurs;
    const double marge = pas * 1e-6;
    for (int k = 0; debut + k * pas <= fin + marge; ++k)
        valeurs.push_back(debut + k * pas);
    return valeurs;
}

std::vector<double> Graduations(const AxeGradue &axe)
{
    return Graduations(axe.debut, axe.fin, axe.pas);
}

// The second scale's labels, each with the value on the axis it stands at.
std::vector<std::pair<double, QString>> LibellesSeconds(const AxeGradue &axe, const QLocale &locale)
{
    std::vector<std::pair<double, QString>> libelles;
    if (!axe.seconde)
        return libelles;
    const EchelleSeconde &s = *axe.seconde;
    // A second-scale value v stands where its fraction of the second range falls on the axis: with
    // the axis 0 to 10 and the scale 0 to 100 by 25, v = 50 stands at 5. Its text has the decimals
    // s.pas needs, then a space and the unit.
    for (double valeur : Graduations(s.debut, s.fin, s.pas))
        libelles.emplace_back(axe.debut + (valeur - s.debut) / (s.fin - s.debut) * (axe.fin - axe.debut),
                              TexteGraduation(valeur, s.pas, locale) + QStringLiteral(" ") + s.unite);
    return libelles;
}

// Widest first-scale label, which sets the room kept left of the plot for y and half of it on the
// right for x.
double LargeurLibelles(const AxeGradue &axe, const QFontMetricsF &metriques, const QLocale &locale)
{
    double largeur = 0;
    for (double valeur : Graduations(axe))
        largeur = std::max(largeur, metriques.horizontalAdvance(TexteGraduation(valeur, axe.pas, locale)));
    return largeur;
}

// Same for the second scale, unit included, which sets the room right of the plot when y has one.
double LargeurLibellesSeconds(const AxeGradue &axe, const QFontMetricsF &metriques, const QLocale &locale)
{
    double largeur = 0;
    for (const auto &libelle : LibellesSeconds(axe, locale))
        largeur = std::max(largeur, metriques.horizontalAdvance(libelle.second));
    return largeur;
}

} // namespace

double PasRond(double etendue, int intervallesMax)
{
    // The raw step is the step that gives exactly intervallesMax intervals; puissance is the power
    // of ten at or below it.
    const double brut = etendue / intervallesMax;
    const double puissance = std::pow(10.0, std::floor(std::log10(brut)));
    // The first of 1, 2 or 5 × puissance that is not below brut is chosen. The tolerance of 1e-9
    // keeps a round step that division made a hair too large. Example: etendue 7 in at most 5
    // intervals gives brut 1.4, puissance 1, and 2 is chosen, so there are 4 intervals.
    for (double facteur : {1.0, 2.0, 5.0}) {
        if (facteur * puissance >= brut * (1 - 1e-9))
            return facteur * puissance;
    }
    // Only reached when brut is above 5 × puissance, for example 6, which gives 10.
    return 10 * puissance;
}

QString TexteGraduation(double valeur, double pas, const QLocale &locale)
{
    // Decimals are the ceiling of −log10(pas), never below 0. A step of 0.2 gives ceil(0.699) = 1
    // and a step of 5 gives 0. The −1e-9 keeps a step of exactly 0.1 at 1 decimal if log10 comes
    // out a hair off.
    const int decimales = std::max(0, static_cast<int>(std::ceil(-std::log10(pas) - 1e-9)));
    // No "-0" for a value that rounds to zero.
    const double arrondi = std::abs(valeur) < pas * 1e-6 ? 0.0 : valeur;
    QLocale sansSeparateur = locale;
    // Without the group separator, 1000 stays "1000", matching the width LargeurLibelles measures
    // and the label text alike.
    sansSeparateur.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return sansSeparateur.toString(arrondi, 'f', decimales);
}

// Leaves m_trace empty; both callers set it before the object is used.
AxesGraphe::AxesGraphe(const AxeGradue &x, const AxeGradue &y, const QFont &police, const QLocale &locale)
    : m_x(x), m_y(y), m_police(police), m_locale(locale)
{
}

AxesGraphe::AxesGraphe(const QRectF &zone, const AxeGradue &x, const AxeGradue &y, const QFont &police,
                       const QLocale &locale)
    : AxesGraphe(x, y, police, locale)
{
    const QFontMetricsF metriques(police);
    const double ligne = metriques.height();
    // Left room: widest y label, then the gap, then the outward mark. With labels 30 wide that is
    // 30 + 3 + 5 = 38.
    const double gauche = LargeurLibelles(y, metriques, locale) + Ecart + LongueurMarque;
    // Room above for the y axis' name and half a label; on the right for
    // half of the last label or y's second scale; below for the labels, x's
    // second scale and the x axis' name.
    double droite = LargeurLibelles(x, metriques, locale) / 2 + Ecart;
    if (y.seconde)
        droite = std::max(droite, LongueurMarque + Ecart + LargeurLibellesSeconds(y, metriques, locale));
    // Below the plot: the mark, the gap, one row of x labels, the row for x's name, and a third
    // row when x has a second scale. Libelles places texts on exactly these rows.
    const double bas = LongueurMarque + Ecart + (x.seconde ? 3 : 2) * ligne;
    // The top inset is one line plus the gap, for y's name.
    m_trace = zone.adjusted(gauche, ligne + Ecart, -droite, -bas);
}

AxesGraphe AxesGraphe::AutourDe(const QRectF &trace, const AxeGradue &x, const AxeGradue &y, const QFont &police,
                                const QLocale &locale)
{
    // No room is taken from trace, so labels and names fall outside it.
    AxesGraphe axes(x, y, police, locale);
    axes.m_trace = trace;
    return axes;
}

QPointF AxesGraphe::Point(double x, double y) const
{
    // Linear map onto the plot. y is flipped so m_y.debut lands on the bottom edge. Example: x
    // from 0 to 10 on a plot 200 wide starting at 40 puts x = 5 at 140.
    return {m_trace.left() + (x - m_x.debut) / (m_x.fin - m_x.debut) * m_trace.width(),
            m_trace.bottom() - (y - m_y.debut) / (m_y.fin - m_y.debut) * m_trace.height()};
}

void AxesGraphe::PeindreGrille(QPainter &peintre) const
{
    // save/restore keeps the thin grey pen from leaking to the caller's curves.
    peintre.save();
    peintre.setPen(QPen(CouleurGrille, 0.5));
    for (double x : Graduations(m_x)) {
        const double abscisse = Point(x, m_y.debut).x();
        peintre.drawLine(QPointF(abscisse, m_trace.top()), QPointF(abscisse, m_trace.bottom()));
    }
    for (double y : Graduations(m_y)) {
        const double hauteur = Point(m_x.debut, y).y();
        peintre.drawLine(QPointF(m_trace.left(), hauteur), QPointF(m_trace.right(), hauteur));
    }
    peintre.restore();
}

std::vector<QLineF> AxesGraphe::Traits() const
{
    // The two axis lines run along the plot's left and bottom edges, whatever the data's zero.
    std::vector<QLineF> traits{{m_trace.bottomLeft(), m_trace.topLeft()},
                               {m_trace.bottomLeft(), m_trace.bottomRight()}};
    for (double y : Graduations(m_y)) {
        const double hauteur = Point(m_x.debut, y).y();
        // y marks point left, out of the plot; x marks below point down.
        traits.emplace_back(m_trace.left() - LongueurMarque, hauteur, m_trace.left(), hauteur);
    }
    for (double x : Graduations(m_x)) {
        const double abscisse = Point(x, m_y.debut).x();
        traits.emplace_back(abscisse, m_trace.bottom(), abscisse, m_trace.bottom() + LongueurMarque);
    }
    return traits;
}

std::vector<AxesGraphe::Libelle> AxesGraphe::Libelles() const
{
    const double ligne = QFontMetricsF(m_police).height();
    // Row of the x labels, just under the marks and the gap, matching the room the constructor
    // keeps.
    const double rangee = m_trace.bottom() + LongueurMarque + Ecart;
    std::vector<Libelle> libelles;
    for (double y : Graduations(m_y))
        libelles.push_back({{m_trace.left() - LongueurMarque - Ecart, Point(m_x.debut, y).y()},
                            Qt::AlignRight | Qt::AlignVCenter, TexteGraduation(y, m_y.pas, m_locale)});
    for (double x : Graduations(m_x))
        libelles.push_back({{Point(x, m_y.debut).x(), rangee}, Qt::AlignHCenter | Qt::AlignTop,
                            TexteGraduation(x, m_x.pas, m_locale)});
    for (const auto &[y, texte] : LibellesSeconds(m_y, m_locale))
        libelles.push_back({{m_trace.right() + LongueurMarque + Ecart, Point(m_x.debut, y).y()},
                            Qt::AlignLeft | Qt::AlignVCenter, texte});
    for (const auto &[x, texte] : LibellesSeconds(m_x, m_locale))
        libelles.push_back({{Point(x, m_y.debut).x(), rangee + ligne}, Qt::AlignHCenter | Qt::AlignTop, texte});
    // y's name sits above the plot's top-left corner, in the row kept by the top inset.
    libelles.push_back({{m_trace.left() - LongueurMarque, m_trace.top() - Ecart - ligne}, Qt::AlignLeft | Qt::AlignTop,
                        m_y.nom});
    // x's name is right-aligned at the plot's right end, one row under the labels, or two when x
    // has a second scale.
    libelles.push_back({{m_trace.right(), rangee + (m_x.seconde ? 2 : 1) * ligne}, Qt::AlignRight | Qt::AlignTop,
                        m_x.nom});
    return libelles;
}

void AxesGraphe::Peindre(QPainter &peintre) const
{
    peintre.save();
    peintre.setFont(m_police);
    const QFontMetricsF metriques(m_police);
    peintre.setPen(QPen(Qt::black, 1));
    for (const QLineF &trait : Traits())
        peintre.drawLine(trait);
    for (const Libelle &libelle : Libelles()) {
        const double largeur = metriques.horizontalAdvance(libelle.texte);
        // The box's left edge is derived from the anchor: centred takes half the width, right
        // takes all of it. Example: right-aligned at x = 35 and 20 wide gives a left edge of 15.
        // The box is then exactly the text's size, drawn top-left.
        const double gauche = libelle.alignement & Qt::AlignHCenter ? libelle.ancre.x() - largeur / 2
                              : libelle.alignement & Qt::AlignRight ? libelle.ancre.x() - largeur
                                                                     : libelle.ancre.x();
        const double haut = libelle.alignement & Qt::AlignVCenter ? libelle.ancre.y() - metriques.height() / 2
                                                                   : libelle.ancre.y();
        peintre.drawText(QRectF(gauche, haut, largeur, metriques.height()), Qt::AlignLeft | Qt::AlignTop,
                         libelle.texte);
    }
    peintre.restore();
}

void AxesGraphe::Tracer(SurfaceGraphe &surface) const
{
    for (const QLineF &trait : Traits())
        surface.Ligne(trait.x1(), trait.y1(), trait.x2(), trait.y2(), Qt::black);
    // Texts take the surface's foreground colour, so it is set to black for them and put back
    // after, leaving the caller's colour unchanged.
    const QColor avantPlan = surface.CouleurAvantPlan();
    surface.DefinirCouleurAvantPlan(Qt::black);
    for (const Libelle &libelle : Libelles())
        EcrireAligne(surface, libelle.ancre.x(), libelle.ancre.y(), libelle.texte, libelle.alignement);
    surface.DefinirCouleurAvantPlan(avantPlan);
}
