/*
 * Draws the guide's figures in code with QPainter: two converter scales, a byte's bit weights,
 * block and circuit diagrams, serial cable wiring, the controller's loop as a flowchart, acquired
 * samples laid out as a spreadsheet with their curve, a 3-bit converter characteristic, and
 * sampling, aliasing and generator hookup plots. Each public function makes a Toile of a fixed
 * logical size, draws on its painter with logical coordinates, and returns the picture through
 * Terminer, which must come last. The small drawing helpers share nothing but the painter they are
 * given; each saves and restores its pen, brush and font, so calls can come in any order. Text
 * sizes are pixel sizes, so a figure looks the same on any screen.
 */
#include "figures.h"

#include "core/mesure/caracteristique.h"
#include "core/mesure/conversions.h"
#include "core/mesure/mesures_acquis.h"

#include <QLineF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <array>

namespace {

// Ratio between logical coordinates and image pixels: a 640 × 250 canvas becomes a 1920 × 750
// image with a device pixel ratio of 3, so drawing code stays in logical units while the result
// still has three times the detail when shown scaled.
constexpr qreal Finesse = 3.0;

const QColor Encre(30, 30, 30);
const QColor VertPuce(144, 238, 144);
const QColor BleuPale(220, 232, 250);
const QColor JaunePale(255, 246, 205);
const QColor GrisPale(238, 238, 238);
const QColor RougeBorne(220, 0, 0);
const QColor VertTrace(0, 128, 0);
const QColor BleuSignal(31, 119, 180);

// Pixel size rather than point size, so text keeps the same size relative to the drawing whatever
// the screen resolution; the family is fixed so that wrapping and fit do not change between
// machines.
QFont Police(int pixels, bool gras = false)
{
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPixelSize(pixels);
    police.setBold(gras);
    return police;
}

// A white canvas of the given logical size with a painter ready on it.
struct Toile {
    QImage image;
    // Default-constructed, so inactive until begun in the constructor. Declared after the image,
    // so it is destroyed first and never outlives the image it paints on.
    QPainter peintre;

    // The pixel size is the logical size times Finesse, rounded; the fill comes before begin so
    // the whole canvas is white. The pen and font set here are what any direct drawing call uses
    // when no helper sets its own.
    Toile(int largeur, int hauteur)
        : image(qRound(largeur * Finesse), qRound(hauteur * Finesse), QImage::Format_RGB32)
    {
        image.setDevicePixelRatio(Finesse);
        image.fill(Qt::white);
        peintre.begin(&image);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setRenderHint(QPainter::TextAntialiasing);
        peintre.setPen(QPen(Encre, 1.2));
        peintre.setFont(Police(12));
    }

    // Ending the painter flushes all drawing into the image before it is returned; anything drawn
    // on the painter after this call is lost, so it goes last in each figure.
    QImage Terminer()
    {
        peintre.end();
        return image;
    }
};

// A rounded box with its text centred and wrapped, inset 4 px across and 2 px down. With an empty
// text it is only a filled frame, used below as the body of a chip or connector with labels drawn
// separately.
void Boite(QPainter &p, const QRectF &zone, const QString &texte, const QColor &fond,
           int pixels = 12, bool gras = false)
{
    p.save();
    p.setPen(QPen(Encre, 1.4));
    p.setBrush(fond);
    p.drawRoundedRect(zone, 4, 4);
    p.setFont(Police(pixels, gras));
    p.drawText(zone.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, texte);
    p.restore();
}

// Only the pen colour changes, not its width; word wrap is always added to the alignment given, so
// long labels break inside their zone.
void Texte(QPainter &p, const QRectF &zone, const QString &texte, int pixels = 12,
           Qt::Alignment alignement = Qt::AlignCenter, bool gras = false, const QColor &couleur = Encre)
{
    p.save();
    p.setPen(couleur);
    p.setFont(Police(pixels, gras));
    p.drawText(zone, alignement | Qt::TextWordWrap, texte);
    p.restore();
}

// QLineF::angle counts degrees counterclockwise with y pointing up, hence the minus on the sine
// for screen y. The head is 4 + 2,5 × thickness long: 7,5 px at 1,4 and 11,5 px at 3,0, and its
// half-width is 0,45 of that. For a rightward arrow the angle is 0, the back of the head sits 7,5
// px left of the tip and its corners 3,4 px above and below. The shaft stops at the back of the
// head so a thick pen does not blunt the tip.
void Fleche(QPainter &p, QPointF depart, QPointF arrivee, qreal epaisseur = 1.4,
            const QColor &couleur = Encre)
{
    p.save();
    p.setPen(QPen(couleur, epaisseur));
    p.setBrush(couleur);
    const QLineF trait(depart, arrivee);
    const qreal angle = qDegreesToRadians(trait.angle());
    const qreal longueur = 4 + 2.5 * epaisseur;
    const QPointF dos = arrivee - QPointF(std::cos(angle), -std::sin(angle)) * longueur;
    const QPointF normale = QPointF(std::sin(angle), std::cos(angle)) * (longueur * 0.45);
    p.drawLine(QLineF(depart, dos));
    p.drawPolygon(QPolygonF({arrivee, dos + normale, dos - normale}));
    p.restore();
}

// A wide arrow standing for an 8-bit bus, with its width written across it.
void Bus(QPainter &p, QPointF depart, QPointF arrivee, const QString &legende)
{
    // The short slash across the middle is the bus mark. The orientation is whichever of the two
    // spans is larger: for (410, 70) to (480, 70) the bus is horizontal and its caption goes 24 px
    // above the midpoint; a vertical bus puts it 9 px to the right.
    Fleche(p, depart, arrivee, 3.0);
    const QPointF milieu = (depart + arrivee) / 2;
    const bool horizontal = qAbs(arrivee.x() - depart.x()) > qAbs(arrivee.y() - depart.y());
    p.save();
    p.setPen(QPen(Encre, 1.2));
    if (horizontal)
        p.drawLine(milieu + QPointF(-4, 7), milieu + QPointF(4, -7));
    else
        p.drawLine(milieu + QPointF(-7, 4), milieu + QPointF(7, -4));
    p.restore();
    const QRectF zone = horizontal ? QRectF(milieu.x() - 60, milieu.y() - 24, 120, 14)
                                   : QRectF(milieu.x() + 9, milieu.y() - 8, 110, 16);
    Texte(p, zone, legende, 10, horizontal ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

// Radius 7: wires stop 7 px from the centre, as with the wire leaving at x 47 from the terminal at
// x 40.
void Borne(QPainter &p, QPointF centre, const QColor &couleur = RougeBorne)
{
    p.save();
    p.setPen(QPen(Encre, 1.2));
    p.setBrush(couleur);
    p.drawEllipse(centre, 7, 7);
    p.restore();
}

// A vertical resistor centred on x, 14 px wide, running down from the given point; its value goes
// on its right.
void Resistance(QPainter &p, QPointF haut, qreal longueur, const QString &valeur)
{
    p.save();
    p.setPen(QPen(Encre, 1.4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(haut.x() - 7, haut.y(), 14, longueur));
    p.restore();
    Texte(p, QRectF(haut.x() + 12, haut.y(), 70, longueur), valeur, 11, Qt::AlignLeft | Qt::AlignVCenter);
}

// A resistor lying along a horizontal wire, its value above it.
void ResistanceH(QPainter &p, QPointF gauche, qreal longueur, const QString &valeur)
{
    p.save();
    p.setPen(QPen(Encre, 1.4));
    p.setBrush(Qt::white);
    // The white fill hides any wire drawn through the body earlier; the value label is 40 px wider
    // than the body and sits 24 px above the wire's centre.
    p.drawRect(QRectF(gauche.x(), gauche.y() - 6, longueur, 12));
    p.restore();
    Texte(p, QRectF(gauche.x() - 20, gauche.y() - 24, longueur + 40, 14), valeur, 10);
}

// Joins the points in the given order with straight segments and no arrowheads; junctions are
// marked separately with Noeud.
void Fil(QPainter &p, const QList<QPointF> &points)
{
    p.save();
    p.setPen(QPen(Encre, 1.4));
    p.drawPolyline(QPolygonF(points));
    p.restore();
}

// A filled dot of radius 2,8 with no outline, marking a junction where wires connect rather than
// cross.
void Noeud(QPainter &p, QPointF centre)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Encre);
    p.drawEllipse(centre, 2.8, 2.8);
    p.restore();
}

// A 6 px stub down from the point, then three bars with half-widths 9, 6 and 3 px spaced 3 px
// apart.
void Masse(QPainter &p, QPointF point)
{
    p.save();
    p.setPen(QPen(Encre, 1.4));
    p.drawLine(point, point + QPointF(0, 6));
    for (int i = 0; i < 3; ++i) {
        const qreal demi = 9 - 3 * i;
        const qreal y = point.y() + 6 + 3 * i;
        p.drawLine(QPointF(point.x() - demi, y), QPointF(point.x() + demi, y));
    }
    p.restore();
}

// A diode on a vertical wire, conducting from anode to cathode.
void Diode(QPainter &p, QPointF anode, QPointF cathode, const QString &nom)
{
    // The direction is worked out from the two ends, so the same helper draws a diode pointing up
    // or down. The triangle's base faces the anode and its point, with the bar, faces the cathode:
    // from anode (270, 110) to cathode (270, 40) the sign is −1 and the point lies 6 px above the
    // middle.
    const qreal sens = cathode.y() > anode.y() ? 1 : -1;
    const QPointF milieu = (anode + cathode) / 2;
    const QPointF pointe = milieu + QPointF(0, 6 * sens);
    const QPointF base = milieu - QPointF(0, 6 * sens);
    p.save();
    p.setPen(QPen(Encre, 1.4));
    p.drawLine(anode, base);
    p.drawLine(pointe, cathode);
    p.setBrush(Encre);
    p.drawPolygon(QPolygonF({pointe, base + QPointF(-7, 0), base + QPointF(7, 0)}));
    p.drawLine(pointe + QPointF(-7, 0), pointe + QPointF(7, 0));
    p.restore();
    Texte(p, QRectF(milieu.x() + 10, milieu.y() - 8, 80, 16), nom, 10, Qt::AlignLeft | Qt::AlignVCenter);
}

// A capacitor on a vertical wire going down from the top point.
void Condensateur(QPainter &p, QPointF haut, qreal longueur, const QString &valeur)
{
    // The plates are 18 px wide and 6 px apart, centred on the wire's length and drawn with a
    // heavier pen than the leads.
    const qreal milieu = haut.y() + longueur / 2;
    p.save();
    p.setPen(QPen(Encre, 1.4));
    p.drawLine(haut, QPointF(haut.x(), milieu - 3));
    p.drawLine(QPointF(haut.x(), milieu + 3), QPointF(haut.x(), haut.y() + longueur));
    p.setPen(QPen(Encre, 2.2));
    p.drawLine(QPointF(haut.x() - 9, milieu - 3), QPointF(haut.x() + 9, milieu - 3));
    p.drawLine(QPointF(haut.x() - 9, milieu + 3), QPointF(haut.x() + 9, milieu + 3));
    p.restore();
    Texte(p, QRectF(haut.x() + 12, milieu - 8, 70, 16), valeur, 10, Qt::AlignLeft | Qt::AlignVCenter);
}

// An operational amplifier pointing right: its inverting input on top.
void Ampli(QPainter &p, QPointF gauche, qreal hauteur, const QString &nom)
{
    // The triangle is as wide as it is high, and its inputs sit a quarter of the height above and
    // below the middle. For the amplifier at (490, 190) with height 60, the inputs are at y 175
    // and 205 and the output tip at x 550, where the schematic's wires meet it.
    const QPointF pointe = gauche + QPointF(hauteur, 0);
    p.save();
    p.setPen(QPen(Encre, 1.4));
    p.setBrush(BleuPale);
    p.drawPolygon(QPolygonF({gauche + QPointF(0, -hauteur / 2), gauche + QPointF(0, hauteur / 2), pointe}));
    p.restore();
    Texte(p, QRectF(gauche.x() + 2, gauche.y() - hauteur / 4 - 8, 14, 16), QStringLiteral("−"), 13);
    Texte(p, QRectF(gauche.x() + 2, gauche.y() + hauteur / 4 - 8, 14, 16), QStringLiteral("+"), 13);
    Texte(p, QRectF(gauche.x() + 14, gauche.y() - 8, hauteur - 14, 16), nom, 9);
}

// A graduated scale from 0 to 255 above, volts below, with two examples.
void Echelle(QPainter &p, qreal y, qreal pleineEchelle, const QString &titre, const QColor &couleur,
             int exemple, const QString &texteExemple)
{
    // Codes 0 to 255 map linearly onto x 40 to 600: 127 gives 40 + 560 × 127 / 255 ≈ 318,9.
    const qreal gauche = 40;
    const qreal droite = 600;
    auto versX = [&](qreal valeur) { return gauche + (droite - gauche) * valeur / 255.0; };

    Texte(p, QRectF(gauche, y - 46, 560, 18), titre, 13, Qt::AlignLeft | Qt::AlignVCenter, true);
    p.save();
    p.setPen(QPen(Encre, 1.2));
    p.setBrush(couleur);
    p.drawRect(QRectF(gauche, y - 6, droite - gauche, 12));
    p.restore();
    // Ticks every 51 codes, a fifth of the scale, so the volt labels come out round: 51 is 2 V on
    // the 10 V scale and 1 V on the 5 V one. The default locale decides the decimal separator.
    for (int valeur : {0, 51, 102, 153, 204, 255}) {
        const qreal x = versX(valeur);
        p.drawLine(QPointF(x, y - 10), QPointF(x, y + 10));
        Texte(p, QRectF(x - 30, y - 26, 60, 14), QString::number(valeur), 11);
        const qreal volts = pleineEchelle * valeur / 255.0;
        Texte(p, QRectF(x - 30, y + 12, 60, 14), QLocale().toString(volts, 'g', 3) + QStringLiteral(" V"), 11);
    }
    // The red marker runs from above the bar down past the volt labels to the example's caption,
    // which is given as text and not computed from the arguments.
    const qreal x = versX(exemple);
    p.save();
    p.setPen(QPen(RougeBorne, 2.0));
    p.drawLine(QPointF(x, y - 14), QPointF(x, y + 30));
    p.restore();
    Texte(p, QRectF(x - 150, y + 30, 300, 16), texteExemple, 12, Qt::AlignCenter, true, RougeBorne);
}

} // namespace

QImage FigureEchelles()
{
    // The titles and example captions are literal strings: changing a full scale or an example
    // value here does not update the text that goes with it.
    Toile toile(640, 250);
    QPainter &p = toile.peintre;
    Echelle(p, 60, 10.0, QStringLiteral("Sortie : DAC 08, 0 à 10 V (un pas = 39,2 mV)"), JaunePale, 127,
            QStringLiteral("127 → 127 × 10 / 255 = 4,98 V"));
    Echelle(p, 180, 5.0, QStringLiteral("Entrée : ADC 0804, 0 à 5 V (un pas = 19,6 mV)"), VertPuce, 100,
            QStringLiteral("100 → 100 × 5 / 255 = 1,960784 V"));
    return toile.Terminer();
}

QImage FigureBits()
{
    // 100 is 0110 0100 in binary, so bits 6, 5 and 2 are set and the bottom line reads 64 + 32 + 4
    // = 100.
    constexpr int Valeur = 100;
    Toile toile(640, 150);
    QPainter &p = toile.peintre;
    Texte(p, QRectF(10, 4, 620, 18), QStringLiteral("Valeur décimale %1").arg(Valeur), 13, Qt::AlignCenter, true);
    QStringList termes;
    // Bit 7 is drawn leftmost, at x = 60 + (7 − bit) × 66, so the boxes read as the binary number
    // does; set bits are yellow and their weight bold and red.
    for (int bit = 7; bit >= 0; --bit) {
        const qreal x = 60 + (7 - bit) * 66;
        const bool un = (Valeur >> bit) & 1;
        Texte(p, QRectF(x, 28, 56, 16), QStringLiteral("bit %1").arg(bit), 11);
        Boite(p, QRectF(x + 8, 46, 40, 36), un ? QStringLiteral("1") : QStringLiteral("0"),
              un ? JaunePale : GrisPale, 18, true);
        Texte(p, QRectF(x, 86, 56, 16), QString::number(1 << bit), 12, Qt::AlignCenter, un, un ? RougeBorne : Encre);
        if (un)
            termes << QString::number(1 << bit);
    }
    Texte(p, QRectF(10, 110, 620, 30),
          QStringLiteral("poids des bits à 1 : %1 = %2").arg(termes.join(QStringLiteral(" + "))).arg(Valeur), 13,
          Qt::AlignCenter, true, RougeBorne);
    return toile.Terminer();
}

QImage FigureSchemaBlocs()
{
    Toile toile(640, 360);
    QPainter &p = toile.peintre;

    Boite(p, QRectF(10, 120, 100, 80), QStringLiteral("Ordinateur\nport USB\nou série"), BleuPale, 12, false);
    Texte(p, QRectF(112, 100, 86, 30), QStringLiteral("câble USB ou 3 fils croisés"), 10);
    // Two opposite arrows stand for the two directions of the serial link between computer and
    // box.
    Fleche(p, QPointF(110, 145), QPointF(196, 145));
    Fleche(p, QPointF(196, 175), QPointF(110, 175));

    p.save();
    p.setPen(QPen(Encre, 1.4, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(200, 10, 430, 340), 8, 8);
    p.restore();
    Texte(p, QRectF(210, 14, 300, 18), QStringLiteral("Boîtier d'interface"), 13, Qt::AlignLeft, true);

    Boite(p, QRectF(210, 115, 95, 90), QStringLiteral("USB-série\nde la carte Uno,\nou MAX232\n(puce seule)"), GrisPale, 10);
    Boite(p, QRectF(330, 105, 120, 110),
          QStringLiteral("ATmega328P\nUSART0\n9600 bauds 8N1\nCAN interne\nchien de garde"), JaunePale, 11);
    Fleche(p, QPointF(305, 145), QPointF(330, 145));
    Fleche(p, QPointF(330, 175), QPointF(305, 175));

    Boite(p, QRectF(480, 35, 100, 70), QStringLiteral("DAC0808\n+ ampli\nI → U"), VertPuce, 12, true);
    Boite(p, QRectF(480, 225, 100, 60), QStringLiteral("protection\n1 kΩ + 2 diodes"), VertPuce, 11);
    // A thick segment from the controller's top at y 105 up to y 70, where the bus turns right to
    // the DAC, so the bus seems to leave the controller.
    p.save();
    p.setPen(QPen(Encre, 3.0));
    p.drawLine(QPointF(410, 105), QPointF(410, 70));
    p.restore();
    Bus(p, QPointF(410, 70), QPointF(480, 70), QStringLiteral("PB0–PB5, PD6–PD7"));
    // The measured signal goes left from the protection to x 410, then up into the controller's
    // bottom edge at y 215.
    Fleche(p, QPointF(480, 255), QPointF(410, 255));
    Fleche(p, QPointF(410, 255), QPointF(410, 215));
    Texte(p, QRectF(414, 232, 66, 14), QStringLiteral("ADC0"), 10, Qt::AlignLeft);

    Borne(p, QPointF(612, 70));
    Fleche(p, QPointF(580, 70), QPointF(604, 70));
    Texte(p, QRectF(560, 108, 70, 30), QStringLiteral("Sortie\n0 à 10 V"), 10, Qt::AlignCenter, true);
    Borne(p, QPointF(612, 255));
    Fleche(p, QPointF(604, 255), QPointF(580, 255));
    Texte(p, QRectF(560, 288, 70, 30), QStringLiteral("Entrée\n0 à 5 V"), 10, Qt::AlignCenter, true);
    Texte(p, QRectF(470, 322, 155, 16), QStringLiteral("Attention 5V maxi"), 10, Qt::AlignRight, true, RougeBorne);

    Boite(p, QRectF(210, 290, 240, 46),
          QStringLiteral("Alimentations : +5 V (carte, référence)\n+15 V / −15 V (DAC0808 et ampli)"), GrisPale, 10);
    return toile.Terminer();
}

QImage FigureSchemaCna()
{
    Toile toile(640, 430);
    QPainter &p = toile.peintre;

    // The controller's eight DAC pins, most significant first.
    Boite(p, QRectF(10, 40, 130, 300), QString(), JaunePale);
    Texte(p, QRectF(10, 16, 130, 20), QStringLiteral("ATmega328P / Uno"), 12, Qt::AlignCenter, true);
    Boite(p, QRectF(240, 40, 140, 300), QString(), VertPuce);
    Texte(p, QRectF(240, 16, 140, 20), QStringLiteral("DAC0808"), 12, Qt::AlignCenter, true);
    // Listed from bit 7 down, matching the rows drawn from top to bottom.
    const QStringList broches = {QStringLiteral("D7 · PD7"), QStringLiteral("D6 · PD6"), QStringLiteral("D13 · PB5"),
                                 QStringLiteral("D12 · PB4"), QStringLiteral("D11 · PB3"), QStringLiteral("D10 · PB2"),
                                 QStringLiteral("D9 · PB1"), QStringLiteral("D8 · PB0")};
    // Rows are 35 px apart from y 60; row i carries bit 7 − i and is labelled A(i + 1) with the
    // number 5 + i beside it, so A1 takes the top row.
    for (int i = 0; i < 8; ++i) {
        const qreal y = 60 + 35 * i;
        Texte(p, QRectF(16, y - 8, 120, 16), QStringLiteral("bit %1  %2").arg(7 - i).arg(broches[i]), 10,
              Qt::AlignLeft | Qt::AlignVCenter);
        Fil(p, {QPointF(140, y), QPointF(240, y)});
        Texte(p, QRectF(246, y - 8, 60, 16), QStringLiteral("A%1 (%2)").arg(i + 1).arg(5 + i), 10,
              Qt::AlignLeft | Qt::AlignVCenter);
    }
    Texte(p, QRectF(142, 318, 98, 44), QStringLiteral("A1 : poids fort\nchaque fil : 10 kΩ\nvers la masse"), 9);

    // Reference current from the +5 V supply.
    const auto droite = [](qreal y) { return QPointF(380, y); };
    const QStringList droites = {QStringLiteral("Vréf+ (14)"), QStringLiteral("Vréf− (15)"),
                                 QStringLiteral("Io (4)"), QStringLiteral("comp. (16)"),
                                 QStringLiteral("VCC +5 V (13)"), QStringLiteral("VEE −15 V (3)"),
                                 QStringLiteral("masse (2)")};
    // Labels 40 px apart from y 62, centred on y 70 + 40 i; the wires drawn next leave the DAC's
    // right edge, at x 380, at those same heights.
    for (int i = 0; i < droites.size(); ++i)
        Texte(p, QRectF(296, 62 + 40 * i, 80, 16), droites[i], 9, Qt::AlignRight | Qt::AlignVCenter);
    Fil(p, {droite(70), QPointF(395, 70)});
    ResistanceH(p, QPointF(395, 70), 40, QStringLiteral("2,4 kΩ"));
    Fil(p, {QPointF(435, 70), QPointF(445, 70)});
    Texte(p, QRectF(447, 62, 40, 16), QStringLiteral("+5 V"), 10, Qt::AlignLeft | Qt::AlignVCenter, true);
    Fil(p, {droite(110), QPointF(395, 110)});
    ResistanceH(p, QPointF(395, 110), 40, QStringLiteral("2,4 kΩ"));
    Fil(p, {QPointF(435, 110), QPointF(445, 110), QPointF(445, 118)});
    Masse(p, QPointF(445, 118));

    // Current-to-voltage stage.
    Fil(p, {droite(150), QPointF(470, 150), QPointF(470, 175), QPointF(490, 175)});
    Ampli(p, QPointF(490, 190), 60, QStringLiteral("TL081"));
    Fil(p, {QPointF(490, 205), QPointF(478, 205), QPointF(478, 214)});
    Masse(p, QPointF(478, 214));
    Noeud(p, QPointF(470, 150));
    Fil(p, {QPointF(470, 150), QPointF(470, 110), QPointF(486, 110)});
    ResistanceH(p, QPointF(486, 110), 30, QStringLiteral("4,3 kΩ"));
    Fil(p, {QPointF(516, 110), QPointF(530, 110)});
    // No value on the resistor itself: its caption goes below the wire, which keeps it clear of
    // the 4,3 kΩ caption above the neighbouring resistor.
    ResistanceH(p, QPointF(530, 110), 30, QString());
    Texte(p, QRectF(516, 118, 60, 14), QStringLiteral("1 kΩ ajust."), 9);
    // The feedback chain comes down to the output node at (570, 190), on the wire from the
    // amplifier's tip to the 100 Ω resistor and the output terminal.
    Fil(p, {QPointF(560, 110), QPointF(570, 110), QPointF(570, 190)});
    Noeud(p, QPointF(570, 190));
    Fil(p, {QPointF(550, 190), QPointF(580, 190)});
    ResistanceH(p, QPointF(580, 190), 22, QStringLiteral("100 Ω"));
    Fil(p, {QPointF(602, 190), QPointF(612, 190)});
    Borne(p, QPointF(619, 190));
    Texte(p, QRectF(570, 204, 66, 30), QStringLiteral("Sortie\n0 à 10 V"), 10, Qt::AlignCenter, true);
    Texte(p, QRectF(496, 232, 80, 14), QStringLiteral("TL081 : ±15 V"), 9, Qt::AlignLeft);

    // The comp. pin goes to the 100 nF capacitor, whose lower end is labelled VEE.
    Fil(p, {droite(190), QPointF(400, 190), QPointF(400, 200)});
    Condensateur(p, QPointF(400, 200), 30, QStringLiteral("100 nF"));
    Texte(p, QRectF(384, 232, 40, 14), QStringLiteral("VEE"), 9);
    Fil(p, {droite(310), QPointF(395, 310), QPointF(395, 318)});
    Masse(p, QPointF(395, 318));

    // The figures in this note are literal text, not derived from the drawing.
    Texte(p, QRectF(10, 368, 620, 60),
          QStringLiteral("Courant de référence : 5 V / 2,4 kΩ ≈ 2,08 mA. Le DAC0808 tire de la broche Io un courant "
                         "de 0 à 255/256 de ce courant ; l'ampli le change en tension, U = Io × (4,3 kΩ + ajustable) : "
                         "réglez l'ajustable pour lire 10,00 V quand la valeur est 255. Découplez chaque alimentation "
                         "par 100 nF au plus près des circuits."),
          10, Qt::AlignLeft | Qt::AlignTop);
    return toile.Terminer();
}

QImage FigureEntreeProtegee()
{
    Toile toile(640, 230);
    QPainter &p = toile.peintre;
    Borne(p, QPointF(40, 110));
    Texte(p, QRectF(4, 124, 90, 30), QStringLiteral("Entrée\n0 à 5 V"), 10, Qt::AlignCenter, true);
    // Input terminal, 1 kΩ series resistor, then a single wire on to the controller box, with the
    // clamp node at x 270 and the filter node at x 380.
    Fil(p, {QPointF(47, 110), QPointF(130, 110)});
    ResistanceH(p, QPointF(130, 110), 60, QStringLiteral("1 kΩ"));
    Fil(p, {QPointF(190, 110), QPointF(520, 110)});
    Noeud(p, QPointF(270, 110));
    Noeud(p, QPointF(380, 110));

    // Anode on the signal, cathode towards +5 V: this diode conducts when the input rises above
    // the supply.
    Diode(p, QPointF(270, 110), QPointF(270, 40), QStringLiteral("BAT85"));
    Fil(p, {QPointF(270, 40), QPointF(270, 30), QPointF(300, 30)});
    Texte(p, QRectF(302, 22, 50, 16), QStringLiteral("+5 V"), 10, Qt::AlignLeft | Qt::AlignVCenter, true);
    // Anode on ground, cathode on the signal: this one conducts when the input falls below ground.
    Diode(p, QPointF(270, 180), QPointF(270, 110), QStringLiteral("BAT85"));
    Masse(p, QPointF(270, 180));
    Condensateur(p, QPointF(380, 110), 60, QStringLiteral("10 nF"));
    Masse(p, QPointF(380, 170));

    Boite(p, QRectF(520, 70, 110, 80), QStringLiteral("ATmega328P\nADC0 · PC0\n(Uno : A0)\nréf. AVcc"), JaunePale, 10);
    Texte(p, QRectF(60, 190, 560, 36),
          QStringLiteral("Au-delà de 5,3 V ou en deçà de −0,3 V, une diode conduit et la résistance limite le courant "
                         "(12 V appliqués : environ 7 mA) : la puce ne voit jamais plus que son alimentation."),
          10, Qt::AlignLeft | Qt::AlignTop);
    return toile.Terminer();
}

QImage FigureCable()
{
    Toile toile(640, 190);
    QPainter &p = toile.peintre;
    // Both connectors share this drawing; pin rows are centred at y 60, 100 and 140, which the
    // crossing lines below rely on.
    auto connecteur = [&](qreal x, const QString &titre) {
        Boite(p, QRectF(x, 30, 150, 140), QString(), GrisPale);
        Texte(p, QRectF(x, 6, 150, 20), titre, 12, Qt::AlignCenter, true);
        const QStringList broches = {QStringLiteral("2  RxD"), QStringLiteral("3  TxD"), QStringLiteral("5  masse")};
        for (int i = 0; i < broches.size(); ++i)
            Texte(p, QRectF(x + 12, 50 + 40 * i, 126, 20), broches[i], 12, Qt::AlignLeft | Qt::AlignVCenter);
    };
    connecteur(40, QStringLiteral("Ordinateur (DB9)"));
    connecteur(450, QStringLiteral("Boîtier (DB9)"));
    // This pen is not restored and stays in force for the rest of this figure; Texte sets its own
    // colour, so the caption is unaffected.
    p.setPen(QPen(Encre, 1.6));
    p.drawLine(QPointF(190, 60), QPointF(450, 100)); // RxD <- TxD
    p.drawLine(QPointF(190, 100), QPointF(450, 60)); // TxD -> RxD
    // The lines run from the left box's right edge, x 190, to the right box's left edge, x 450;
    // only ground goes straight across.
    p.drawLine(QPointF(190, 140), QPointF(450, 140));
    Texte(p, QRectF(200, 150, 240, 30), QStringLiteral("aucune ligne de modem n'est câblée"), 11);
    return toile.Terminer();
}

QImage FigureBouclage()
{
    Toile toile(640, 200);
    QPainter &p = toile.peintre;
    Boite(p, QRectF(20, 50, 150, 100), QStringLiteral("Boîtier\n\nsortie du DAC 08\n(0 à 10 V)"), VertPuce, 12);
    Boite(p, QRectF(470, 50, 150, 100), QStringLiteral("Boîtier\n\nentrée de l'ADC 0804\n(0 à 5 V)"), VertPuce, 12);
    Borne(p, QPointF(185, 70));
    Borne(p, QPointF(455, 70));
    p.setPen(QPen(Encre, 1.6));
    // From the output terminal's edge to the top of the first 10 kΩ resistor; the junction between
    // the two resistors at y 120 is wired to the input terminal.
    p.drawLine(QPointF(192, 70), QPointF(300, 70));
    Resistance(p, QPointF(300, 70), 40, QStringLiteral("10 kΩ"));
    p.drawLine(QPointF(300, 110), QPointF(300, 120));
    p.drawLine(QPointF(300, 120), QPointF(448, 120));
    p.drawLine(QPointF(448, 120), QPointF(448, 70));
    Resistance(p, QPointF(300, 120), 40, QStringLiteral("10 kΩ"));
    // The lower resistor ends on the ground line, which joins both boxes so the two halves share a
    // reference. Sending 127 gives 4,98 V, halved to 2,49 V, which the 5 V input reads back as
    // 127.
    p.drawLine(QPointF(300, 160), QPointF(300, 180));
    p.drawLine(QPointF(100, 180), QPointF(540, 180));
    p.drawLine(QPointF(100, 150), QPointF(100, 180));
    p.drawLine(QPointF(540, 150), QPointF(540, 180));
    Texte(p, QRectF(310, 182, 120, 16), QStringLiteral("masse commune"), 10, Qt::AlignLeft);
    Texte(p, QRectF(336, 150, 134, 16), QStringLiteral("U entrée = U sortie / 2"), 10, Qt::AlignCenter, true);
    Texte(p, QRectF(160, 10, 320, 30), QStringLiteral("Pont diviseur par deux : la mesure reçue égale la valeur envoyée"), 11);
    return toile.Terminer();
}

QImage FigureBoucleControleur()
{
    Toile toile(640, 380);
    QPainter &p = toile.peintre;
    // Boxes for the flowchart, stacked down the centre line x 320 with the actions to the right at
    // x 470.
    const QRectF demarrage(170, 8, 300, 40);
    const QRectF debut(220, 62, 200, 30);
    const QRectF test1(200, 120, 240, 40);
    const QRectF action1(470, 120, 150, 40);
    const QRectF test2(200, 200, 240, 46);
    const QRectF action2(470, 190, 150, 66);
    Boite(p, demarrage, QStringLiteral("Remise à zéro : broches du DAC à 0,\nchien de garde armé (0,12 s)"), GrisPale, 11);
    Boite(p, debut, QStringLiteral("Lancer une conversion de l'ADC"), BleuPale, 11);
    Boite(p, test1, QStringLiteral("Un octet est-il arrivé\nde l'ordinateur ?"), JaunePale, 11);
    Boite(p, action1, QStringLiteral("DAC ← octet reçu"), VertPuce, 11, true);
    Boite(p, test2, QStringLiteral("Conversion finie et\németteur libre ?"), JaunePale, 11);
    Boite(p, action2, QStringLiteral("Émettre la mesure\n(1 octet)\nrelancer la conversion"), VertPuce, 11);
    Fleche(p, QPointF(320, 48), QPointF(320, 62));
    Fleche(p, QPointF(320, 92), QPointF(320, 120));
    Fleche(p, QPointF(440, 140), QPointF(470, 140));
    Texte(p, QRectF(440, 122, 30, 14), QStringLiteral("oui"), 10);
    Fleche(p, QPointF(320, 160), QPointF(320, 200));
    Texte(p, QRectF(324, 166, 30, 14), QStringLiteral("non"), 10, Qt::AlignLeft);
    Fleche(p, QPointF(545, 160), QPointF(545, 175));
    // After the DAC is written, the flow joins the path into the second test at y 175, between the
    // two tests.
    p.drawLine(QPointF(545, 175), QPointF(320, 175));
    Fleche(p, QPointF(440, 223), QPointF(470, 223));
    Texte(p, QRectF(440, 205, 30, 14), QStringLiteral("oui"), 10);
    // Both branches loop back to the first test, feeding the watchdog.
    p.drawLine(QPointF(320, 246), QPointF(320, 290));
    Texte(p, QRectF(324, 254, 30, 14), QStringLiteral("non"), 10, Qt::AlignLeft);
    p.drawLine(QPointF(545, 256), QPointF(545, 290));
    // The path runs along y 290 to the left edge, up at x 150, and enters the first test from the
    // left.
    p.drawLine(QPointF(545, 290), QPointF(150, 290));
    p.drawLine(QPointF(150, 290), QPointF(150, 140));
    Fleche(p, QPointF(150, 140), QPointF(200, 140));
    Texte(p, QRectF(10, 200, 136, 60), QStringLiteral("à chaque tour :\nchien de garde relancé"), 10,
          Qt::AlignRight | Qt::AlignVCenter);
    Texte(p, QRectF(20, 300, 600, 76),
          QStringLiteral("La boucle ne s'arrête jamais : chaque octet reçu est appliqué au DAC aussitôt, et les mesures "
                         "partent aussi vite que la ligne le permet (environ 960 par seconde à 9600 bauds). Si elle "
                         "restait bloquée plus de 0,12 s, le chien de garde redémarrerait la puce : la sortie reviendrait à 0 V."),
          11);
    return toile.Terminer();
}

namespace {

// Nine numbered rows: names, units and seven samples; with the letter row and the ellipsis row,
// the zone is split into eleven rows.
constexpr int LignesMontrees = 9;

// Columns A to C with their letters and row numbers, rows 1 to 9 and an
// ellipsis: the names, the units, then the first samples.
void Feuille(QPainter &p, const QRectF &zone, const std::vector<Echantillon> &echantillons)
{
    // An explicit French locale gives decimal commas whatever the system's locale, as a French
    // spreadsheet would show them.
    const QLocale francais(QLocale::French, QLocale::France);
    const qreal numeros = 30;
    // For the 270 × 230 zone used below, each of the three columns is (270 − 30) / 3 = 80 px wide
    // and each row 230 / 11 ≈ 20,9 px high.
    const qreal largeur = (zone.width() - numeros) / 3;
    const qreal hauteur = zone.height() / (LignesMontrees + 2);
    const auto cellule = [&](int colonne, int ligne) {
        return QRectF(zone.left() + numeros + colonne * largeur, zone.top() + ligne * hauteur, largeur, hauteur);
    };
    p.save();
    p.setPen(QPen(QColor(190, 190, 190), 1));
    // The grid covers rows 0 to 10, the ellipsis row included; the row numbers column is grey on
    // every row, the cells only on the letter row.
    for (int ligne = 0; ligne <= LignesMontrees + 1; ++ligne) {
        p.fillRect(QRectF(zone.left(), zone.top() + ligne * hauteur, numeros, hauteur), GrisPale);
        for (int colonne = 0; colonne < 3; ++colonne) {
            if (ligne == 0)
                p.fillRect(cellule(colonne, 0), GrisPale);
            p.drawRect(cellule(colonne, ligne));
        }
        p.drawRect(QRectF(zone.left(), zone.top() + ligne * hauteur, numeros, hauteur));
    }
    p.restore();
    const QStringList lettres = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (int colonne = 0; colonne < 3; ++colonne)
        Texte(p, cellule(colonne, 0), lettres[colonne], 11);
    const QStringList noms = {QStringLiteral("t"), QStringLiteral("N"), QStringLiteral("U")};
    const QStringList unites = {QStringLiteral("s"), QString(), QStringLiteral("V")};
    for (int ligne = 1; ligne <= LignesMontrees + 1; ++ligne) {
        const QString numero = ligne <= LignesMontrees ? QString::number(ligne) : QStringLiteral("…");
        Texte(p, QRectF(zone.left(), zone.top() + ligne * hauteur, numeros, hauteur), numero, 10);
    }
    for (int colonne = 0; colonne < 3; ++colonne) {
        Texte(p, cellule(colonne, 1).adjusted(4, 0, -4, 0), noms[colonne], 11, Qt::AlignLeft | Qt::AlignVCenter);
        Texte(p, cellule(colonne, 2).adjusted(4, 0, -4, 0), unites[colonne], 11, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Row 3 shows sample 0, row 9 sample 6; with fewer than seven samples the remaining rows stay
    // blank, and with none only names and units appear.
    for (int ligne = 3; ligne <= LignesMontrees; ++ligne) {
        const auto rang = static_cast<std::size_t>(ligne - 3);
        if (rang >= echantillons.size())
            break;
        const Echantillon &e = echantillons[rang];
        // Time and voltage with three decimals, the raw reading as an integer; the voltage comes
        // from VoltsEntree applied to the reading.
        const QStringList valeurs = {francais.toString(e.t, 'f', 3), QString::number(e.valeur),
                                     francais.toString(VoltsEntree(e.valeur), 'f', 3)};
        for (int colonne = 0; colonne < 3; ++colonne)
            Texte(p, cellule(colonne, ligne).adjusted(4, 0, -4, 0), valeurs[colonne], 11,
                  Qt::AlignRight | Qt::AlignVCenter);
    }
}

// U against t, as a spreadsheet's XY chart or a plot draws it.
void Courbe(QPainter &p, const QRectF &zone, const std::vector<Echantillon> &echantillons)
{
    // The margins leave 44 px on the left for the volt labels and 34 px below for the time labels
    // and the axis name.
    const QRectF trace = zone.adjusted(44, 10, -10, -34);
    // The span is the last sample's time, at least 1 ms so the scale never divides by zero; with
    // no samples it is 1 and only the axes and grid are drawn.
    const double duree = echantillons.empty() ? 1 : std::max(echantillons.back().t, 1e-3);
    const auto point = [&](double t, double u) {
        // The vertical scale is fixed at 0 to 5 V.
        return QPointF(trace.left() + t / duree * trace.width(), trace.bottom() - u / 5 * trace.height());
    };
    p.save();
    p.setPen(QPen(QColor(215, 215, 215), 1));
    for (int volts = 0; volts <= 5; ++volts)
        p.drawLine(point(0, volts), point(duree, volts));
    p.setPen(QPen(Encre, 1.2));
    p.drawLine(trace.bottomLeft(), trace.bottomRight());
    p.drawLine(trace.bottomLeft(), trace.topLeft());
    QPolygonF ligne;
    for (const Echantillon &e : echantillons)
        ligne << point(e.t, VoltsEntree(e.valeur));
    p.setPen(QPen(BleuSignal, 1.6));
    p.drawPolyline(ligne);
    p.restore();
    const QLocale francais(QLocale::French, QLocale::France);
    for (int volts = 0; volts <= 5; ++volts)
        Texte(p, QRectF(trace.left() - 30, point(0, volts).y() - 8, 24, 16), QString::number(volts), 10,
              Qt::AlignRight | Qt::AlignVCenter);
    // Time labels at the quarters of the span, two decimals, with the same French locale as the
    // table.
    for (int quart = 0; quart <= 4; ++quart) {
        const double t = duree * quart / 4;
        Texte(p, QRectF(point(t, 0).x() - 30, trace.bottom() + 4, 60, 14), francais.toString(t, 'f', 2), 10);
    }
    Texte(p, QRectF(trace.left(), trace.bottom() + 18, trace.width(), 14), QStringLiteral("t (s)"), 11);
    Texte(p, QRectF(zone.left(), trace.top() - 8, 40, 14), QStringLiteral("U (V)"), 11, Qt::AlignLeft);
}

} // namespace

QImage DessinerMesuresTableur(const MesuresAcquis &mesures)
{
    // The table takes the left 270 px and the curve the right 330 px, both drawn from the same
    // samples.
    Toile toile(640, 250);
    QPainter &p = toile.peintre;
    Feuille(p, QRectF(10, 10, 270, 230), mesures.Echantillons());
    Courbe(p, QRectF(300, 10, 330, 230), mesures.Echantillons());
    return toile.Terminer();
}

// A 3-bit converter against the DAC codes, read 0,75 LSB too high, its steps
// 34 codes wide instead of 32 and its transition to 3 early by 16 codes.
// Letters tie each figure to its text.
QImage FigureCaracteristique()
{
    Toile toile(640, 420);
    QPainter &p = toile.peintre;
    // Eight output levels over 256 codes: 32 codes per step.
    constexpr int Pas = 32;
    // T(1) to T(7) as measured. Their end points give steps of (211,5 − 7,5) / 6 = 34 codes, step
    // 3 is 109,5 − 59,5 = 50 codes wide, and T(3) falls 16 codes before the end-point line.
    const std::array<qreal, 7> transitions{7.5, 41.5, 59.5, 109.5, 143.5, 177.5, 211.5};
    // 1,3 px per code puts code 256 at x ≈ 379, clear of the text column at x 420; each output
    // level is 42 px high above the baseline at y 370.
    const qreal x0 = 46, y0 = 370, parCode = 1.3, parSortie = 42;
    const auto point = [&](qreal code, qreal sortie) { return QPointF(x0 + parCode * code, y0 - parSortie * sortie); };
    // The green staircase and circles use the transitions returned by TransitionIdeale for this
    // step size.
    const auto ideale = [](int k) { return TransitionIdeale(k, Pas); };
    // The end-point line: where it crosses the height of transition k.
    const auto droite = [&](qreal k) {
        // Straight interpolation between T(1) and T(7), 34 codes per level: droite(1) = 7,5,
        // droite(3) = 75,5, droite(7) = 211,5.
        return transitions[0] + (transitions[6] - transitions[0]) / 6 * (k - 1);
    };
    const QColor bleu(30, 80, 200);
    const auto lettre = [&](QPointF ou, const QString &texte) {
        Texte(p, QRectF(ou - QPointF(8, 8), QSizeF(16, 16)), texte, 12, Qt::AlignCenter, true);
    };
    // Generic, so it takes both the ideal function and the lookup into the measured array. Level k
    // runs from the previous riser to transition(k + 1) + 0,5, so a transition at 7,5 puts the
    // riser on code 8; the top level runs to 256.
    const auto escalier = [&](const auto &transition, const QPen &crayon) {
        p.setPen(crayon);
        qreal debut = 0;
        for (int k = 0; k <= 7; ++k) {
            const qreal fin = k < 7 ? transition(k + 1) + 0.5 : 256;
            p.drawLine(point(debut, k), point(fin, k));
            if (k < 7)
                p.drawLine(point(fin, k), point(fin, k + 1));
            debut = fin;
        }
    };
    // Hollow circle with a white centre; the brush goes back to none so later lines and shapes are
    // not filled.
    const auto rond = [&](QPointF centre, const QColor &couleur) {
        p.setPen(QPen(couleur, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(centre, 3.2, 3.2);
        p.setBrush(Qt::NoBrush);
    };

    Fleche(p, point(0, 0), point(272, 0));
    Fleche(p, point(0, 0), point(0, 8.2));
    for (int code = 0; code <= 256; code += Pas)
        Texte(p, QRectF(point(code, 0) + QPointF(-15, 4), QSizeF(30, 14)), QString::number(code), 10);
    for (int k = 0; k <= 7; ++k)
        Texte(p, QRectF(point(0, k) + QPointF(-30, -7), QSizeF(24, 14)), QString::number(k), 10, Qt::AlignRight);
    Texte(p, QRectF(point(128, 0) + QPointF(-120, 18), QSizeF(240, 14)), QStringLiteral("code envoyé au CNA"), 11);
    Texte(p, QRectF(point(0, 8.2) + QPointF(8, -6), QSizeF(160, 14)), QStringLiteral("sortie de 3 bits"), 11,
          Qt::AlignLeft);

    // Thin green ideal first, thick red measured on top, so the measured staircase stays visible
    // where they overlap.
    escalier(ideale, QPen(VertTrace, 1.2));
    escalier([&](int k) { return transitions[k - 1]; }, QPen(RougeBorne, 2.2));
    p.setPen(QPen(bleu, 1.4, Qt::DashLine));
    // Drawn from k = 0,8 at height 0,3 to k = 7,5 at height 7, that is at height k − 0,5, so the
    // line passes through every measured circle it should and reaches a little past both ends.
    p.drawLine(point(droite(0.8), 0.3), point(droite(7.5), 7));
    // Circles at half-height of each riser, where the transition is defined; green for ideal,
    // black for measured.
    for (int k = 1; k <= 7; ++k) {
        rond(point(ideale(k), k - 0.5), VertTrace);
        rond(point(transitions[k - 1], k - 0.5), Encre);
    }

    p.setPen(QPen(Encre, 1.0));
    // The offset arrow runs from the ideal T(1) to just short of the measured one.
    Fleche(p, point(ideale(1), 0.5), point(transitions[0] + 3, 0.5), 1.0);
    lettre(point(42, 0.5), QStringLiteral("a"));
    lettre(point(droite(7.7) - 12, 7.2), QStringLiteral("b"));
    // A bracket over step 3, from T(3) to T(4), with end ticks 0,12 level high; letter c sits
    // above it.
    const qreal hautMarche = 3.3;
    p.drawLine(point(transitions[2], hautMarche), point(transitions[3], hautMarche));
    for (const qreal bout : {transitions[2], transitions[3]})
        p.drawLine(point(bout, hautMarche - 0.12), point(bout, hautMarche + 0.12));
    lettre(point((transitions[2] + transitions[3]) / 2, 3.6), QStringLiteral("c"));
    // A horizontal segment at height 2,5 from T(3) to the end-point line, 16 codes or 20,8 px
    // long; letter d follows it.
    p.drawLine(point(transitions[2], 2.5), point(droite(3), 2.5));
    lettre(point(droite(3) + 10, 2.5), QStringLiteral("d"));

    // These numbers are written out, not computed: they hold only for the transitions above. For
    // instance 6 × 32 / 204 − 1 = −5,88 % and 50 / 32 − 1 = +0,56.
    const QString textes[] = {
        QStringLiteral("T(k) : la transition vers k, là où la moitié des lectures donnent k ou plus ; idéale "
                       "en k × 32 − ½"),
        QStringLiteral("a  décalage : T(1) = 7,5 au lieu de 31,5, soit −(7,5 − 31,5) / 32 = +0,75 LSB : le CAN "
                       "lit trop haut"),
        QStringLiteral("b  droite des extrémités, de T(1) à T(7) : erreur de gain 6 × 32 / 204 − 1 = −5,88 %"),
        QStringLiteral("c  NLD(3) : la marche 3 a 50 codes au lieu de 32, 50 / 32 − 1 = +0,56 LSB"),
        QStringLiteral("d  NLI(3) : T(3) est 16 codes avant la droite bleue, −16 / 32 = −0,50 LSB"),
    };
    qreal y = 20;
    // Each text block starts 68 px below the previous one, from y 20; the legend follows the last.
    for (const QString &texte : textes) {
        Texte(p, QRectF(420, y, 214, 70), texte, 11, Qt::AlignLeft | Qt::AlignTop);
        y += 68;
    }
    Texte(p, QRectF(420, y + 4, 214, 60),
          QStringLiteral("vert : idéal\nrouge : mesuré\nbleu : droite des extrémités\nronds : les transitions T(k)"), 10,
          Qt::AlignLeft | Qt::AlignTop);
    return toile.Terminer();
}

namespace {

// A sine between 0 and 5 V, as a function generator set to an offset of
// 2,5 V and an amplitude of 2,5 V gives it.
qreal SinusEntree(qreal frequence, qreal t)
{
    // Stays between 0 and 5 V for any frequency; a negative frequency gives the same sine upside
    // down.
    return 2.5 + 2.5 * std::sin(2 * M_PI * frequence * t);
}

} // namespace

// A 200 Hz sine sampled 240 times a second: the samples are also those of a
// 40 Hz sine, upside down, since sin(2π·200·i/240) = −sin(2π·40·i/240).
QImage FigureSousEchantillonnage()
{
    Toile toile(640, 270);
    QPainter &p = toile.peintre;
    // 50 ms at 240 samples a second is 12 intervals, so 13 sample dots including both ends; 200 Hz
    // gives 10 periods across the plot.
    constexpr qreal Duree = 0.050, Fe = 240, Signal = 200, Apparente = 40;
    const QRectF trace(56, 16, 564, 170);
    const auto point = [&](qreal t, qreal u) {
        return QPointF(trace.left() + t / Duree * trace.width(), trace.bottom() - u / 5 * trace.height());
    };

    p.save();
    p.setPen(QPen(QColor(215, 215, 215), 1));
    for (int ms = 10; ms <= 50; ms += 10)
        p.drawLine(point(ms / 1000.0, 0), point(ms / 1000.0, 5));
    p.drawLine(point(0, 2.5), point(Duree, 2.5));
    p.drawLine(point(0, 5), point(Duree, 5));
    p.setPen(QPen(Encre, 1.2));
    p.drawLine(point(0, 0), point(Duree, 0));
    p.drawLine(point(0, 0), point(0, 5));

    QPolygonF signal, apparente;
    // 1001 points, about 100 per period of the 200 Hz curve, enough for it to look smooth.
    for (int i = 0; i <= 1000; ++i) {
        const qreal t = Duree * i / 1000;
        signal << point(t, SinusEntree(Signal, t));
        // A negative frequency gives 2,5 − 2,5 sin(2π·40t), which meets the 200 Hz curve at every
        // sample time.
        apparente << point(t, SinusEntree(-Apparente, t));
    }
    p.setPen(QPen(BleuSignal, 1.2));
    p.drawPolyline(signal);
    p.setPen(QPen(RougeBorne, 1.6, Qt::DashLine));
    p.drawPolyline(apparente);
    p.setPen(Qt::NoPen);
    p.setBrush(RougeBorne);
    // Dots at i / 240 s on the 200 Hz signal, i from 0 to 12.
    for (int i = 0; i <= qRound(Duree * Fe); ++i)
        p.drawEllipse(point(i / Fe, SinusEntree(Signal, i / Fe)), 4.2, 4.2);
    p.restore();

    for (const qreal volts : {0.0, 2.5, 5.0})
        Texte(p, QRectF(trace.left() - 50, point(0, volts).y() - 8, 44, 16),
              QLocale().toString(volts) + QStringLiteral(" V"), 10, Qt::AlignRight | Qt::AlignVCenter);
    for (int ms = 0; ms <= 50; ms += 10)
        Texte(p, QRectF(point(ms / 1000.0, 0).x() - 20, trace.bottom() + 4, 40, 14), QString::number(ms), 10);
    Texte(p, QRectF(trace.right() - 60, trace.bottom() + 18, 60, 14), QStringLiteral("t (ms)"), 11,
          Qt::AlignRight);
    Texte(p, QRectF(10, 222, 620, 44),
          QStringLiteral("En bleu, le signal de 200 Hz ; les points rouges, ses échantillons, 240 par seconde (un toutes "
                         "les 4,17 ms) ; en tirets, la sinusoïde de 40 Hz qui passe par les mêmes points : "
                         "c'est elle que montrent les échantillons."),
          11, Qt::AlignLeft | Qt::AlignTop);
    return toile.Terminer();
}

// The apparent frequency against the signal's, at fe = 960 Hz: a zigzag
// that climbs to fe/2, comes back to 0 at fe, and so on.
QImage FigureRepliement()
{
    Toile toile(640, 290);
    QPainter &p = toile.peintre;
    // The axis runs to 2 fe = 1920 Hz; apparent frequencies go up to fe / 2 = 480 Hz.
    constexpr qreal Fe = 960, FinAxe = 2 * Fe;
    const QRectF trace(70, 30, 520, 180);
    const auto point = [&](qreal f, qreal fa) {
        // 520 px for 1920 Hz and 180 px for 480 Hz.
        return QPointF(trace.left() + f / FinAxe * trace.width(), trace.bottom() - fa / (Fe / 2) * trace.height());
    };

    // Green band where f is below fe / 2: there the apparent frequency equals the signal's.
    p.fillRect(QRectF(point(0, Fe / 2), point(Fe / 2, 0)), QColor(225, 245, 225));
    Texte(p, QRectF(point(0, Fe / 2) + QPointF(4, 4), QSizeF(80, 44)),
          QStringLiteral("fe > 2 f :\nla fréquence\nest juste"), 10, Qt::AlignLeft | Qt::AlignTop, false, VertTrace);
    p.save();
    p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
    for (int demi = 1; demi <= 4; ++demi)
        p.drawLine(point(demi * Fe / 2, 0), point(demi * Fe / 2, Fe / 2));
    p.drawLine(point(0, Fe / 2), point(FinAxe, Fe / 2));
    p.restore();
    Fleche(p, point(0, 0), point(FinAxe, 0) + QPointF(22, 0));
    Fleche(p, point(0, 0), point(0, Fe / 2) - QPointF(0, 18));

    p.save();
    p.setPen(QPen(BleuSignal, 2.0));
    // Vertices at every multiple of fe / 2, alternately at 0 and 480 Hz.
    p.drawPolyline(QPolygonF({point(0, 0), point(Fe / 2, Fe / 2), point(Fe, 0), point(3 * Fe / 2, Fe / 2),
                              point(FinAxe, 0)}));
    p.restore();

    const QStringList reperes = {QStringLiteral("0"), QStringLiteral("fe/2\n480"), QStringLiteral("fe\n960"),
                                 QStringLiteral("3fe/2\n1440"), QStringLiteral("2fe\n1920")};
    for (int demi = 0; demi <= 4; ++demi)
        Texte(p, QRectF(point(demi * Fe / 2, 0) + QPointF(-30, 4), QSizeF(60, 28)), reperes[demi], 10);
    Texte(p, QRectF(point(FinAxe, 0) + QPointF(8, -22), QSizeF(40, 14)), QStringLiteral("f (Hz)"), 11, Qt::AlignLeft);
    Texte(p, QRectF(trace.left() - 66, point(0, Fe / 2).y() - 8, 60, 16), QStringLiteral("480"), 10, Qt::AlignRight);
    Texte(p, QRectF(trace.left() - 66, point(0, 0).y() - 8, 60, 16), QStringLiteral("0"), 10, Qt::AlignRight);
    Texte(p, QRectF(trace.left() + 8, 4, 220, 14), QStringLiteral("fréquence apparente (Hz)"), 11, Qt::AlignLeft);

    struct Exemple {
        qreal f, fa;
        QString texte;
        QColor couleur;
    };
    // The examples are written out: 900 gives |900 − 960| = 60; 1500 / 960 ≈ 1,56 rounds to 2,
    // giving |1500 − 1920| = 420. Only 200 lies in the green band.
    const Exemple exemples[] = {
        {200, 200, QStringLiteral("200 → 200"), VertTrace},
        {900, 60, QStringLiteral("900 → 60"), RougeBorne},
        {1000, 40, QStringLiteral("1000 → 40"), RougeBorne},
        {1500, 420, QStringLiteral("1500 → 420"), RougeBorne},
    };
    for (const Exemple &e : exemples) {
        p.save();
        p.setPen(QPen(e.couleur, 1, Qt::DotLine));
        p.drawLine(point(e.f, 0), point(e.f, e.fa));
        p.setPen(Qt::NoPen);
        p.setBrush(e.couleur);
        p.drawEllipse(point(e.f, e.fa), 4, 4);
        p.restore();
        // Each label on the side where the zigzag falls away from its point.
        const bool aDroite = e.f > Fe;
        // Labels to the right for 1000 and 1500, to the left for 200 and 900.
        const QPointF ou = point(e.f, e.fa) + (aDroite ? QPointF(8, -7) : QPointF(-86, -7));
        Texte(p, QRectF(ou, QSizeF(78, 14)), e.texte, 10, aDroite ? Qt::AlignLeft : Qt::AlignRight, true, e.couleur);
    }
    Texte(p, QRectF(10, 250, 620, 36),
          QStringLiteral("fe = 960 Hz. Au-delà de fe/2, la fréquence apparente redescend : elle vaut |f − k·fe|, "
                         "k étant l'entier le plus proche de f / fe."),
          11, Qt::AlignLeft | Qt::AlignTop);
    return toile.Terminer();
}

// A function generator on the box's input, with an oscilloscope to check
// the signal, and the signal it must give.
QImage FigureBranchementGenerateur()
{
    Toile toile(640, 320);
    QPainter &p = toile.peintre;
    // Black terminals for the ground side, red for the signal.
    const QColor NoirBorne(40, 40, 40);
    Boite(p, QRectF(20, 30, 170, 130),
          QStringLiteral("Générateur de fonctions\n\nsinus\noffset 2,5 V\namplitude 2,5 V\ncharge : High Z"),
          BleuPale, 11);
    Boite(p, QRectF(450, 30, 170, 130), QStringLiteral("Boîtier\n\nentrée de l'ADC 0804\n(0 à 5 V)"), VertPuce, 12);
    Borne(p, QPointF(205, 60));
    Borne(p, QPointF(205, 130), NoirBorne);
    Borne(p, QPointF(435, 60));
    Borne(p, QPointF(435, 130), NoirBorne);
    Texte(p, QRectF(196, 30, 60, 14), QStringLiteral("sortie"), 10, Qt::AlignLeft);
    Texte(p, QRectF(196, 142, 60, 14), QStringLiteral("masse"), 10, Qt::AlignLeft);
    Texte(p, QRectF(384, 30, 60, 14), QStringLiteral("entrée"), 10, Qt::AlignRight);
    Texte(p, QRectF(384, 142, 60, 14), QStringLiteral("masse"), 10, Qt::AlignRight);
    Fil(p, {QPointF(212, 60), QPointF(428, 60)});
    Fil(p, {QPointF(212, 130), QPointF(428, 130)});

    // The oscilloscope sits across the two wires through the junction dots at x 320, in parallel
    // with the box's input.
    Boite(p, QRectF(265, 80, 110, 32), QStringLiteral("oscilloscope\n(contrôle)"), GrisPale, 10);
    Fil(p, {QPointF(320, 60), QPointF(320, 80)});
    Fil(p, {QPointF(320, 112), QPointF(320, 130)});
    Noeud(p, QPointF(320, 60));
    Noeud(p, QPointF(320, 130));
    Texte(p, QRectF(230, 134, 180, 14), QStringLiteral("masse commune"), 10);

    const qreal gauche = 80, droite = 340, haut = 200, bas = 290;
    // 0 to 5 V map to y 290 to 200, 18 px per volt.
    const auto y = [&](qreal volts) { return bas - volts / 5 * (bas - haut); };
    p.save();
    p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
    p.drawLine(QPointF(gauche, y(5)), QPointF(droite, y(5)));
    p.drawLine(QPointF(gauche, y(2.5)), QPointF(droite, y(2.5)));
    p.setPen(QPen(Encre, 1.2));
    p.drawLine(QPointF(gauche, y(0)), QPointF(droite, y(0)));
    p.drawLine(QPointF(gauche, y(0)), QPointF(gauche, y(5) - 6));
    QPolygonF sinus;
    // t runs from 0 to 1 across the width, so a frequency of 2 draws two periods.
    for (int i = 0; i <= 200; ++i) {
        const qreal x = gauche + (droite - gauche) * i / 200;
        sinus << QPointF(x, y(SinusEntree(2, i / 200.0)));
    }
    p.setPen(QPen(BleuSignal, 1.8));
    p.drawPolyline(sinus);
    p.restore();
    for (const qreal volts : {0.0, 2.5, 5.0})
        Texte(p, QRectF(gauche - 50, y(volts) - 8, 44, 16), QLocale().toString(volts) + QStringLiteral(" V"), 10,
              Qt::AlignRight | Qt::AlignVCenter);
    // One eighth of the width is the first crest of a two-period sine, sin(2π × 2 × 1/8) = 1, so
    // the arrow goes from 2,5 V up to 5 V there.
    const qreal crete = gauche + (droite - gauche) / 8;
    Fleche(p, QPointF(crete, y(2.5)), QPointF(crete, y(5)), 1.0);
    Texte(p, QRectF(crete + 6, y(5) - 16, 110, 14), QStringLiteral("amplitude 2,5 V"), 9, Qt::AlignLeft);
    Texte(p, QRectF(360, 196, 270, 96),
          QStringLiteral("Réglez et vérifiez le signal à l'oscilloscope avant de le brancher : il doit rester entre "
                         "0 et 5 V. Un générateur réglé pour une charge de 50 Ω donne sur l'entrée du boîtier "
                         "le double de l'amplitude et de l'offset affichés."),
          10, Qt::AlignLeft | Qt::AlignTop);
    Texte(p, QRectF(360, 296, 270, 16), QStringLiteral("Attention 5V maxi"), 11, Qt::AlignLeft, true, RougeBorne);
    return toile.Terminer();
}
