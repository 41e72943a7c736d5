/*
 * Draws the converter diagram from shapes recorded beforehand: the Ajouter methods only store, and
 * paintEvent draws the chips, then the wires with any arrow heads, then the red terminals over the
 * wires' ends, then the dashed separator.
 */
#include "main_window/schema.h"

#include <QPainter>
#include <QPolygon>

void SchemaConvertisseurs::AjouterPuce(const QRect &zone, const QColor &couleur)
{
    m_puces.append({zone, couleur});
}

void SchemaConvertisseurs::AjouterBorne(const QRect &zone)
{
    m_bornes.append(zone);
}

void SchemaConvertisseurs::AjouterFil(QPoint debut, QPoint fin, bool fleche)
{
    m_fils.append({QLine(debut, fin), fleche});
}

void SchemaConvertisseurs::AjouterSeparateur(int x)
{
    m_separateur = x;
}

void SchemaConvertisseurs::paintEvent(QPaintEvent *)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    for (const Puce &puce : m_puces) {
        peintre.setPen(QPen(Qt::black, 1));
        peintre.setBrush(puce.couleur);
        peintre.drawRect(puce.zone);
    }
    peintre.setBrush(Qt::black);
    for (const Fil &fil : m_fils) {
        peintre.setPen(QPen(Qt::black, 2));
        peintre.drawLine(fil.trait);
        if (!fil.fleche)
            continue;
        const QPoint bout = fil.trait.p2();
        // The head's base lies behind the tip: a wire drawn left to right, like the output
        // terminal's, gets sens -1, so the triangle's two other corners sit 6 pixels left of its
        // end.
        const int sens = fil.trait.dx() >= 0 ? -1 : 1;
        peintre.setPen(Qt::NoPen);
        peintre.drawPolygon(QPolygon({bout, bout + QPoint(6 * sens, -3), bout + QPoint(6 * sens, 3)}));
    }
    peintre.setPen(QPen(Qt::black, 1));
    peintre.setBrush(Qt::red);
    for (const QRect &borne : m_bornes)
        peintre.drawEllipse(borne);
    // -1 means no separator was added.
    if (m_separateur >= 0) {
        peintre.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
        peintre.drawLine(m_separateur, 0, m_separateur, height());
    }
}
