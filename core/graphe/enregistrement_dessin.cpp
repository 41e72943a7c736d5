/*
 * Records what a drawing surface draws, as operations in its pixels, and draws them again on any
 * painter. Each Ajouter call appends an operation; texts are stored apart, and an operation keeps
 * only their index. When the count reaches MaximumOperations, Aplatir replays everything into an
 * image FinesseAplati times finer and clears both vectors, so a text index is valid only until the
 * next flattening. Rejouer draws that image first and then the operations recorded since.
 * DefinirTaille must be called before the first flattening, since the image's size comes from
 * m_taille.
 */
#include "core/graphe/enregistrement_dessin.h"

#include <QPainter>

namespace {

// Lines run between pixel centres; the square cap covers the end pixels
// whole, as the retained image does.
QPointF Centre(const QPoint &pixel)
{
    // Adding half a pixel moves an integer pixel's corner to its centre.
    return QPointF(pixel) + QPointF(0.5, 0.5);
}

// Flattened lines are half a surface pixel wide: one screen pixel at twice
// the density, a fine line on paper.
constexpr double TraitAplati = 0.5;

} // namespace

void EnregistrementDessin::Vider()
{
    // The flattened image goes too, so an emptied record starts again with no picture under it.
    m_operations.clear();
    m_textes.clear();
    m_aplati = QImage();
}

void EnregistrementDessin::AjouterLigne(const QPoint &debut, const QPoint &fin, QRgb couleur, int largeur)
{
    Ajouter({Genre::Ligne, couleur, debut, fin, -1, largeur});
}

void EnregistrementDessin::AjouterPoint(const QPoint &pixel, QRgb couleur)
{
    Ajouter({Genre::Point, couleur, pixel, pixel, -1, 0});
}

void EnregistrementDessin::AjouterTexte(const QPoint &origine, const QString &texte, const QFont &police,
                                       QRgb couleur)
{
    m_textes.push_back({texte, police});
    // The index of the text just pushed; −1 marks operations with no text.
    Ajouter({Genre::Texte, couleur, origine, origine, static_cast<int>(m_textes.size()) - 1, 0});
}

void EnregistrementDessin::Ajouter(const Operation &operation)
{
    m_operations.push_back(operation);
    // At the limit every operation is moved into the image, so the list starts empty again.
    if (NombreOperations() >= MaximumOperations)
        Aplatir();
}

void EnregistrementDessin::Aplatir()
{
    // Made once, transparent; later flattenings paint over it and keep what it already holds.
    if (m_aplati.isNull()) {
        m_aplati = QImage(m_taille * FinesseAplati, QImage::Format_ARGB32_Premultiplied);
        // With this ratio, a painter on the image works in surface pixels, and drawing it at (0,
        // 0) covers the surface's size.
        m_aplati.setDevicePixelRatio(FinesseAplati);
        m_aplati.fill(Qt::transparent);
    }
    QPainter peintre(&m_aplati);
    for (const Operation &operation : m_operations)
        Dessiner(peintre, operation, TraitAplati);
    peintre.end();
    m_operations.clear();
    m_textes.clear();
}

void EnregistrementDessin::Rejouer(QPainter &peintre, const QRect &zone, double epaisseurTrait,
                                   double echellePolices) const
{
    if (!m_aplati.isNull())
        peintre.drawImage(QPointF(0, 0), m_aplati);
    for (const Operation &operation : m_operations) {
        // The bounds of the segment are grown by one pixel plus the stroke width, so a wide stroke
        // or a square cap near zone is still drawn. Texts are always drawn, since two points do
        // not give their extent.
        const int marge = 1 + operation.largeur;
        const QRect etendue =
            QRect(operation.debut, operation.fin).normalized().adjusted(-marge, -marge, marge, marge);
        if (operation.genre == Genre::Texte || etendue.intersects(zone))
            Dessiner(peintre, operation, epaisseurTrait, echellePolices);
    }
}

void EnregistrementDessin::Dessiner(QPainter &peintre, const Operation &operation, double epaisseurTrait,
                                    double echellePolices) const
{
    const QColor couleur = QColor::fromRgb(operation.couleur);
    switch (operation.genre) {
    case Genre::Point:
        peintre.fillRect(QRect(operation.debut, QSize(1, 1)), couleur);
        break;
    case Genre::Ligne:
        if (operation.largeur > 0) {
            // As the retained image strokes it: a width that is even straddles
            // the pixel's top-left corner, an odd one its centre.
            const QPointF decalage = operation.largeur % 2 ? QPointF(0.5, 0.5) : QPointF();
            peintre.setPen(QPen(couleur, operation.largeur, Qt::SolidLine, Qt::SquareCap));
            peintre.drawLine(QPointF(operation.debut) + decalage, QPointF(operation.fin) + decalage);
            break;
        }
        // A zero width makes a cosmetic pen, one device pixel wide at any scale.
        peintre.setPen(QPen(couleur, epaisseurTrait));
        peintre.drawLine(Centre(operation.debut), Centre(operation.fin));
        break;
    case Genre::Texte: {
        const Texte &texte = m_textes[static_cast<std::size_t>(operation.texte)];
        QFont police = texte.police;
        // A size in pixels is not the device's to scale.
        if (echellePolices != 1.0 && police.pointSizeF() > 0)
            police.setPointSizeF(police.pointSizeF() * echellePolices);
        peintre.setFont(police);
        peintre.setPen(couleur);
        peintre.drawText(operation.debut, texte.texte);
        break;
    }
    }
}

qint64 EnregistrementDessin::Octets() const
{
    // Capacity rather than size, so memory reserved but unused is counted. A string's characters
    // are added on top of its capacity.
    qint64 octets = static_cast<qint64>(m_operations.capacity() * sizeof(Operation)
                                        + m_textes.capacity() * sizeof(Texte));
    for (const Texte &texte : m_textes)
        octets += texte.texte.capacity() * static_cast<qint64>(sizeof(QChar));
    return octets + m_aplati.sizeInBytes();
}
