#include "figures.h"

#include <QLineF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace {

constexpr qreal Finesse = 3.0;

const QColor Encre(30, 30, 30);
const QColor VertPuce(144, 238, 144);
const QColor BleuPale(220, 232, 250);
const QColor JaunePale(255, 246, 205);
const QColor GrisPale(238, 238, 238);
const QColor RougeBorne(220, 0, 0);
const QColor VertTrace(0, 128, 0);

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
    QPainter peintre;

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

    QImage Terminer()
    {
        peintre.end();
        return image;
    }
};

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

void Texte(QPainter &p, const QRectF &zone, const QString &texte, int pixels = 12,
           Qt::Alignment alignement = Qt::AlignCenter, bool gras = false, const QColor &couleur = Encre)
{
    p.save();
    p.setPen(couleur);
    p.setFont(Police(pixels, gras));
    p.drawText(zone, alignement | Qt::TextWordWrap, texte);
    p.restore();
}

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

void Borne(QPainter &p, QPointF centre)
{
    p.save();
    p.setPen(QPen(Encre, 1.2));
    p.setBrush(RougeBorne);
    p.drawEllipse(centre, 7, 7);
    p.restore();
}

void Resistance(QPainter &p, QPointF haut, qreal longueur, const QString &valeur)
{
    p.save();
    p.setPen(QPen(Encre, 1.4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(haut.x() - 7, haut.y(), 14, longueur));
    p.restore();
    Texte(p, QRectF(haut.x() + 12, haut.y(), 70, longueur), valeur, 11, Qt::AlignLeft | Qt::AlignVCenter);
}

// A graduated scale from 0 to 255 above, volts below, with two examples.
void Echelle(QPainter &p, qreal y, qreal pleineEchelle, const QString &titre, const QColor &couleur,
             int exemple, const QString &texteExemple)
{
    const qreal gauche = 40;
    const qreal droite = 600;
    auto versX = [&](qreal valeur) { return gauche + (droite - gauche) * valeur / 255.0; };

    Texte(p, QRectF(gauche, y - 46, 560, 18), titre, 13, Qt::AlignLeft | Qt::AlignVCenter, true);
    p.save();
    p.setPen(QPen(Encre, 1.2));
    p.setBrush(couleur);
    p.drawRect(QRectF(gauche, y - 6, droite - gauche, 12));
    p.restore();
    for (int valeur : {0, 51, 102, 153, 204, 255}) {
        const qreal x = versX(valeur);
        p.drawLine(QPointF(x, y - 10), QPointF(x, y + 10));
        Texte(p, QRectF(x - 30, y - 26, 60, 14), QString::number(valeur), 11);
        const qreal volts = pleineEchelle * valeur / 255.0;
        Texte(p, QRectF(x - 30, y + 12, 60, 14), QLocale().toString(volts, 'g', 3) + QStringLiteral(" V"), 11);
    }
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
    constexpr int Valeur = 100;
    Toile toile(640, 150);
    QPainter &p = toile.peintre;
    Texte(p, QRectF(10, 4, 620, 18), QStringLiteral("Valeur décimale %1").arg(Valeur), 13, Qt::AlignCenter, true);
    QStringList termes;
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

    Boite(p, QRectF(10, 120, 100, 80), QStringLiteral("Ordinateur\nport série\nCOM1 (DB9)"), BleuPale, 12, false);

    // The three-wire crossed cable
    Texte(p, QRectF(112, 96, 86, 30), QStringLiteral("câble 3 fils croisés"), 10);
    Fleche(p, QPointF(110, 140), QPointF(196, 140));
    Fleche(p, QPointF(196, 165), QPointF(110, 165));
    p.drawLine(QPointF(110, 190), QPointF(196, 190));
    Texte(p, QRectF(120, 126, 70, 13), QStringLiteral("TxD → RxD"), 9);
    Texte(p, QRectF(120, 151, 70, 13), QStringLiteral("RxD ← TxD"), 9);
    Texte(p, QRectF(120, 176, 70, 13), QStringLiteral("masse"), 9);

    // The box
    p.save();
    p.setPen(QPen(Encre, 1.4, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(200, 10, 430, 340), 8, 8);
    p.restore();
    Texte(p, QRectF(210, 14, 300, 18), QStringLiteral("Boîtier d'interface"), 13, Qt::AlignLeft, true);

    Boite(p, QRectF(210, 120, 95, 80), QStringLiteral("Adaptation\nRS-232 ↔ TTL\n(MAX232)"), GrisPale, 11);
    Boite(p, QRectF(335, 110, 110, 100), QStringLiteral("Micro-\ncontrôleur\nliaison série\n9600 bauds 8N1"), JaunePale, 11);
    Fleche(p, QPointF(305, 145), QPointF(335, 145));
    Fleche(p, QPointF(335, 175), QPointF(305, 175));

    Boite(p, QRectF(470, 40, 90, 60), QStringLiteral("DAC 08\n+ ampli I→U"), VertPuce, 12, true);
    Boite(p, QRectF(470, 220, 90, 60), QStringLiteral("ADC 0804"), VertPuce, 12, true);
    p.save();
    p.setPen(QPen(Encre, 3.0));
    p.drawLine(QPointF(400, 110), QPointF(400, 70));
    p.restore();
    Bus(p, QPointF(400, 70), QPointF(470, 70), QStringLiteral("8 bits"));
    Bus(p, QPointF(470, 250), QPointF(400, 250), QStringLiteral("8 bits"));
    Fleche(p, QPointF(400, 250), QPointF(400, 210), 3.0);

    Borne(p, QPointF(605, 70));
    Fleche(p, QPointF(560, 70), QPointF(597, 70));
    Texte(p, QRectF(560, 80, 70, 30), QStringLiteral("Sortie\n0 à 10 V"), 10, Qt::AlignCenter, true);
    Borne(p, QPointF(605, 250));
    Fleche(p, QPointF(597, 250), QPointF(560, 250));
    Texte(p, QRectF(560, 260, 70, 30), QStringLiteral("Entrée\n0 à 5 V"), 10, Qt::AlignCenter, true);
    Texte(p, QRectF(480, 292, 145, 16), QStringLiteral("Attention 5V maxi"), 10, Qt::AlignRight, true, RougeBorne);

    Boite(p, QRectF(210, 290, 230, 46), QStringLiteral("Alimentation : +5 V (logique)\n+12 V / −12 V (DAC 08 et ampli)"), GrisPale, 10);
    return toile.Terminer();
}

QImage FigureCable()
{
    Toile toile(640, 190);
    QPainter &p = toile.peintre;
    auto connecteur = [&](qreal x, const QString &titre) {
        Boite(p, QRectF(x, 30, 150, 140), QString(), GrisPale);
        Texte(p, QRectF(x, 6, 150, 20), titre, 12, Qt::AlignCenter, true);
        const QStringList broches = {QStringLiteral("2  RxD"), QStringLiteral("3  TxD"), QStringLiteral("5  masse")};
        for (int i = 0; i < broches.size(); ++i)
            Texte(p, QRectF(x + 12, 50 + 40 * i, 126, 20), broches[i], 12, Qt::AlignLeft | Qt::AlignVCenter);
    };
    connecteur(40, QStringLiteral("Ordinateur (DB9)"));
    connecteur(450, QStringLiteral("Boîtier (DB9)"));
    p.setPen(QPen(Encre, 1.6));
    p.drawLine(QPointF(190, 60), QPointF(450, 100)); // RxD <- TxD
    p.drawLine(QPointF(190, 100), QPointF(450, 60)); // TxD -> RxD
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
    p.drawLine(QPointF(192, 70), QPointF(300, 70));
    Resistance(p, QPointF(300, 70), 40, QStringLiteral("10 kΩ"));
    p.drawLine(QPointF(300, 110), QPointF(300, 120));
    p.drawLine(QPointF(300, 120), QPointF(448, 120));
    p.drawLine(QPointF(448, 120), QPointF(448, 70));
    Resistance(p, QPointF(300, 120), 40, QStringLiteral("10 kΩ"));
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
    Toile toile(640, 330);
    QPainter &p = toile.peintre;
    const QRectF debut(220, 8, 200, 34);
    const QRectF test1(200, 70, 240, 40);
    const QRectF action1(470, 70, 150, 40);
    const QRectF test2(200, 150, 240, 46);
    const QRectF action2(470, 140, 150, 66);
    Boite(p, debut, QStringLiteral("Lancer une conversion de l'ADC"), BleuPale, 11);
    Boite(p, test1, QStringLiteral("Un octet est-il arrivé\nde l'ordinateur ?"), JaunePale, 11);
    Boite(p, action1, QStringLiteral("DAC ← octet reçu"), VertPuce, 11, true);
    Boite(p, test2, QStringLiteral("Conversion finie et\németteur libre ?"), JaunePale, 11);
    Boite(p, action2, QStringLiteral("Émettre la mesure\n(1 octet)\nrelancer la conversion"), VertPuce, 11);
    Fleche(p, QPointF(320, 42), QPointF(320, 70));
    Fleche(p, QPointF(440, 90), QPointF(470, 90));
    Texte(p, QRectF(440, 72, 30, 14), QStringLiteral("oui"), 10);
    Fleche(p, QPointF(320, 110), QPointF(320, 150));
    Texte(p, QRectF(324, 116, 30, 14), QStringLiteral("non"), 10, Qt::AlignLeft);
    Fleche(p, QPointF(545, 110), QPointF(545, 125));
    p.drawLine(QPointF(545, 125), QPointF(320, 125));
    Fleche(p, QPointF(440, 173), QPointF(470, 173));
    Texte(p, QRectF(440, 155, 30, 14), QStringLiteral("oui"), 10);
    // Both branches loop back to the first test
    p.drawLine(QPointF(320, 196), QPointF(320, 240));
    Texte(p, QRectF(324, 204, 30, 14), QStringLiteral("non"), 10, Qt::AlignLeft);
    p.drawLine(QPointF(545, 206), QPointF(545, 240));
    p.drawLine(QPointF(545, 240), QPointF(150, 240));
    p.drawLine(QPointF(150, 240), QPointF(150, 90));
    Fleche(p, QPointF(150, 90), QPointF(200, 90));
    Texte(p, QRectF(20, 250, 600, 70),
          QStringLiteral("La boucle ne s'arrête jamais : chaque octet reçu est appliqué au DAC aussitôt, "
                         "et les mesures partent aussi vite que la ligne le permet (environ 960 par seconde à 9600 bauds)."),
          11);
    return toile.Terminer();
}
