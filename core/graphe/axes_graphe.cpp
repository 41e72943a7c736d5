#include "core/graphe/axes_graphe.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Marks point out of the plot, so that the curve never hides them.
constexpr double LongueurMarque = 5;
constexpr double Ecart = 3;
const QColor CouleurGrille{215, 215, 215};

std::vector<double> Graduations(const AxeGradue &axe)
{
    std::vector<double> valeurs;
    const double marge = axe.pas * 1e-6;
    for (int k = 0; axe.debut + k * axe.pas <= axe.fin + marge; ++k)
        valeurs.push_back(axe.debut + k * axe.pas);
    return valeurs;
}

double LargeurLibelles(const AxeGradue &axe, const QFontMetricsF &metriques, const QLocale &locale)
{
    double largeur = 0;
    for (double valeur : Graduations(axe))
        largeur = std::max(largeur, metriques.horizontalAdvance(TexteGraduation(valeur, axe.pas, locale)));
    return largeur;
}

} // namespace

double PasRond(double etendue, int intervallesMax)
{
    const double brut = etendue / intervallesMax;
    const double puissance = std::pow(10.0, std::floor(std::log10(brut)));
    for (double facteur : {1.0, 2.0, 5.0}) {
        if (facteur * puissance >= brut * (1 - 1e-9))
            return facteur * puissance;
    }
    return 10 * puissance;
}

QString TexteGraduation(double valeur, double pas, const QLocale &locale)
{
    const int decimales = std::max(0, static_cast<int>(std::ceil(-std::log10(pas) - 1e-9)));
    // No "-0" for a value that rounds to zero.
    const double arrondi = std::abs(valeur) < pas * 1e-6 ? 0.0 : valeur;
    QLocale sansSeparateur = locale;
    sansSeparateur.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return sansSeparateur.toString(arrondi, 'f', decimales);
}

Repere::Repere(const QRectF &zone, const AxeGradue &x, const AxeGradue &y, const QFont &police,
               const QLocale &locale)
    : m_x(x), m_y(y), m_police(police), m_locale(locale), m_zone(zone)
{
    const QFontMetricsF metriques(police);
    const double ligne = metriques.height();
    const double gauche = LargeurLibelles(y, metriques, locale) + Ecart + LongueurMarque;
    // Room above for the y axis' name and half a label; on the right for
    // half of the last label; below for the labels and the x axis' name.
    const double droite = LargeurLibelles(x, metriques, locale) / 2 + Ecart;
    m_trace = zone.adjusted(gauche, ligne + Ecart, -droite, -(LongueurMarque + Ecart + 2 * ligne));
}

QPointF Repere::Point(double x, double y) const
{
    return {m_trace.left() + (x - m_x.debut) / (m_x.fin - m_x.debut) * m_trace.width(),
            m_trace.bottom() - (y - m_y.debut) / (m_y.fin - m_y.debut) * m_trace.height()};
}

void Repere::PeindreGrille(QPainter &peintre) const
{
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

void Repere::Peindre(QPainter &peintre) const
{
    peintre.save();
    peintre.setFont(m_police);
    const QFontMetricsF metriques(m_police);
    const double ligne = metriques.height();
    peintre.setPen(QPen(Qt::black, 1));
    peintre.drawLine(m_trace.bottomLeft(), m_trace.topLeft());
    peintre.drawLine(m_trace.bottomLeft(), m_trace.bottomRight());
    for (double y : Graduations(m_y)) {
        const double hauteur = Point(m_x.debut, y).y();
        peintre.drawLine(QPointF(m_trace.left() - LongueurMarque, hauteur), QPointF(m_trace.left(), hauteur));
        const QRectF place(m_zone.left(), hauteur - ligne / 2, m_trace.left() - LongueurMarque - Ecart - m_zone.left(), ligne);
        peintre.drawText(place, Qt::AlignRight | Qt::AlignVCenter, TexteGraduation(y, m_y.pas, m_locale));
    }
    for (double x : Graduations(m_x)) {
        const double abscisse = Point(x, m_y.debut).x();
        const double bas = m_trace.bottom() + LongueurMarque;
        peintre.drawLine(QPointF(abscisse, m_trace.bottom()), QPointF(abscisse, bas));
        const QString texte = TexteGraduation(x, m_x.pas, m_locale);
        const double largeur = metriques.horizontalAdvance(texte);
        peintre.drawText(QRectF(abscisse - largeur / 2, bas + Ecart, largeur, ligne), Qt::AlignCenter, texte);
    }
    peintre.drawText(QRectF(m_trace.left() - LongueurMarque, m_trace.top() - Ecart - ligne, m_trace.width(), ligne),
                     Qt::AlignLeft | Qt::AlignBottom, m_y.nom);
    peintre.drawText(QRectF(m_trace.left(), m_trace.bottom() + LongueurMarque + Ecart + ligne, m_trace.width(), ligne),
                     Qt::AlignRight | Qt::AlignTop, m_x.nom);
    peintre.restore();
}
