/*
 * Draws a report picture of a run on white. The bands are cut from a shrinking rectangle: a bold
 * title if any and the centred caption at the top, then the cursor readout at the bottom. The
 * graph fills the space left between them. AxesGraphe is built on that space, and grid, curve,
 * axes and cursors A and B are drawn in that order. The painter's state is saved on entry and
 * restored on exit.
 */
#include "core/graphe/image_rapport.h"

#include "core/graphe/axes_graphe.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

namespace {

constexpr double Marge = 8;
constexpr double TaillePolice = 11;
constexpr double TailleTitre = 14;
// Marks on the time axis: about one for every 60 pixels of a screen graph.
constexpr int IntervallesTemps = 10;
const QColor RougeCourbe{255, 0, 0};
const QColor CouleurA{0, 0, 255};
const QColor CouleurB{255, 0, 255};

QFont Police(double taille, bool grasse = false)
{
    QFont police;
    // Pixel sizes are whole numbers, so a fractional size would be truncated; 11 and 14 are exact.
    police.setPixelSize(static_cast<int>(taille));
    police.setBold(grasse);
    return police;
}

QString Legende(const ReglagesMesure &reglages)
{
    return QStringLiteral("Résolution : %1%2    Base de temps : %3")
        .arg(reglages.nbBits)
        .arg(LibelleBits(reglages.nbBits), reglages.libelleBase);
}

// Writes the lines from the top of the zone down, each a text of its own;
// returns the height used.
double EcrireLignes(QPainter &peintre, const QRectF &zone, const QStringList &lignes, const QFont &police,
                    Qt::Alignment alignement)
{
    const double ligne = QFontMetricsF(police).height();
    peintre.setFont(police);
    for (int i = 0; i < lignes.size(); ++i)
        peintre.drawText(QRectF(zone.left(), zone.top() + i * ligne, zone.width(), ligne), alignement | Qt::AlignTop,
                         lignes[i]);
    // Counts every line, even those that fall outside the zone and are clipped.
    return ligne * lignes.size();
}

void PeindreCurseur(QPainter &peintre, const AxesGraphe &axes, const Echantillon &echantillon, const QColor &couleur,
                    const QString &nom)
{
    // Placed at the sample's own time and voltage, so the square sits on the curve.
    const QPointF point = axes.Point(echantillon.t, TensionDeValeurEntree(echantillon.valeur));
    peintre.setPen(QPen(couleur, 1));
    peintre.drawLine(QPointF(point.x(), axes.Trace().top()), QPointF(point.x(), axes.Trace().bottom()));
    // A 6 by 6 square centred on the sample.
    peintre.drawRect(QRectF(point - QPointF(3, 3), QSizeF(6, 6)));
    peintre.drawText(QPointF(point.x() + 3, axes.Trace().top() + TaillePolice), nom);
}

} // namespace

void PeindreRapport(QPainter &peintre, const QRectF &zone, const MesuresAcquis &mesures,
                    const OptionsRapport &options)
{
    peintre.save();
    peintre.fillRect(zone, Qt::white);
    peintre.setPen(Qt::black);
    QRectF reste = zone.adjusted(Marge, Marge, -Marge, -Marge);
    if (!options.titre.isEmpty())
        reste.setTop(reste.top() + EcrireLignes(peintre, reste, {options.titre}, Police(TailleTitre, true),
                                                Qt::AlignHCenter));
    reste.setTop(reste.top() + EcrireLignes(peintre, reste, {Legende(mesures.Reglages())}, Police(TaillePolice),
                                            Qt::AlignHCenter) + Marge);
    const QString lecture = TexteLectureCurseurs(mesures, options.curseurs, options.locale);
    if (!lecture.isEmpty()) {
        const QStringList lignes = lecture.split(u'\n');
        const double hauteur = QFontMetricsF(Police(TaillePolice)).height() * lignes.size();
        EcrireLignes(peintre, reste.adjusted(0, reste.height() - hauteur, 0, 0), lignes, Police(TaillePolice),
                     Qt::AlignLeft);
        reste.setBottom(reste.bottom() - hauteur - Marge);
    }

    const std::vector<Echantillon> &echantillons = mesures.Echantillons();
    // A run with no samples, or whose last time is not positive, gets a 1 s axis, so the time span
    // is never zero.
    const double duree = echantillons.empty() || echantillons.back().t <= 0 ? 1 : echantillons.back().t;
    // Time runs from 0 to the duration, in the step PasRond gives for about ten intervals. Voltage
    // runs from 0 to PleineEchelleEntree, in 1 V steps.
    const AxesGraphe axes(reste, {0, duree, PasRond(duree, IntervallesTemps), QStringLiteral("t (s)")},
                        {0, PleineEchelleEntree, 1, QStringLiteral("U (V)")}, Police(TaillePolice), options.locale);
    // The grid goes under the curve, and the axes are painted after it so their lines and labels
    // stay on top.
    axes.PeindreGrille(peintre);
    QPolygonF courbe;
    for (const Echantillon &echantillon : echantillons)
        courbe << axes.Point(echantillon.t, TensionDeValeurEntree(echantillon.valeur));
    peintre.setPen(QPen(RougeCourbe, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    peintre.drawPolyline(courbe);
    axes.Peindre(peintre);

    peintre.setFont(Police(TaillePolice, true));
    const auto curseur = [&](std::optional<int> n, const QColor &couleur, const QString &nom) {
        // An unplaced cursor, or one whose index is negative or past the last sample, is skipped
        // without a trace.
        if (n && *n >= 0 && static_cast<std::size_t>(*n) < echantillons.size())
            PeindreCurseur(peintre, axes, echantillons[static_cast<std::size_t>(*n)], couleur, nom);
    };
    curseur(options.curseurs.a, CouleurA, QStringLiteral("A"));
    curseur(options.curseurs.b, CouleurB, QStringLiteral("B"));
    peintre.restore();
}
