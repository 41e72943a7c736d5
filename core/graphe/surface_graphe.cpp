/*
 * SurfaceGraphe is a framed widget whose drawing calls work in user units, scaled by pixels per
 * unit, on a retained image the size of its contents rect. Drawing done while m_persistant is set
 * is also recorded in m_enregistrement, so it can be replayed at any resolution. Overlay lines and
 * texts go only to m_surimpression, which is replayed over the picture on every paint. Lines,
 * points and Ecrire move a current position like a pen. Until Placer or a resize gives the image a
 * size, drawing on the image only moves that position. Mouse events are reported in rounded user
 * units.
 */
#include "core/graphe/surface_graphe.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

SurfaceGraphe::SurfaceGraphe(QWidget *parent, double pixelsParUniteX, double pixelsParUniteY)
    : QFrame(parent), m_echelleX(pixelsParUniteX), m_echelleY(pixelsParUniteY)
{
    // Both branches of paintEvent cover the whole image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceGraphe::Placer(const QRect &exterieur, bool bordure)
{
    if (bordure) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    // A new frame style changes the contents rect without resizing the widget, so no resizeEvent
    // may follow; AjusterImage is called directly.
    setGeometry(exterieur);
    AjusterImage();
}

void SurfaceGraphe::DefinirFond(const QColor &fond)
{
    // Changing the background wipes everything drawn, because the image is refilled with it.
    m_fond = fond;
    Effacer();
}

QPoint SurfaceGraphe::VersPixel(double x, double y) const
{
    // Rounds half away from zero: 0.05 units at 10 pixels per unit gives pixel 1.
    return {static_cast<int>(std::lround(x * m_echelleX)),
            static_cast<int>(std::lround(y * m_echelleY))};
}

double SurfaceGraphe::VersUniteX(double pixelX) const
{
    return pixelX / m_echelleX;
}

double SurfaceGraphe::VersUniteY(double pixelY) const
{
    return pixelY / m_echelleY;
}

void SurfaceGraphe::Effacer()
{
    m_image.fill(m_fond);
    m_enregistrement.Vider();
    m_surimpression.Vider();
    m_courantX = 0;
    m_courantY = 0;
    update();
}

void SurfaceGraphe::TracerLigne(double x1, double y1, double x2, double y2, const QColor &couleur, int largeur)
{
    if (!m_image.isNull()) {
        QPainter peintre(&m_image);
        // A positive width is drawn and recorded with that width. A zero width is drawn one pixel
        // wide but recorded without a width. A zero-width line of a single pixel is stored as a
        // point.
        peintre.setPen(QPen(couleur, qMax(largeur, 1), Qt::SolidLine, Qt::SquareCap));
        const QPoint debut = VersPixel(x1, y1);
        const QPoint fin = VersPixel(x2, y2);
        if (largeur > 0) {
            peintre.drawLine(debut, fin);
            if (m_persistant)
                m_enregistrement.AjouterLigne(debut, fin, couleur.rgb(), largeur);
        } else if (debut == fin) {
            peintre.drawPoint(debut);
            if (m_persistant)
                m_enregistrement.AjouterPoint(debut, couleur.rgb());
        } else {
            peintre.drawLine(debut, fin);
            if (m_persistant)
                m_enregistrement.AjouterLigne(debut, fin, couleur.rgb());
        }
        // Only where the line lies: a run joins its points one short line at
        // a time, and a screen of higher density draws again what it repaints.
        const int marge = largeur + 1;
        // Line (10,10) to (20,5) of width 2 gives margin 3, so the normalised rect (10,5)–(20,10)
        // grows to (7,2)–(23,13), then moves by the frame's offset.
        update(QRect(debut, fin).normalized().adjusted(-marge, -marge, marge, marge).translated(
            contentsRect().topLeft()));
    }
    // The current position moves even when the image is null and nothing was drawn.
    m_courantX = x2;
    m_courantY = y2;
}

void SurfaceGraphe::LigneVers(double x, double y)
{
    TracerLigne(m_courantX, m_courantY, x, y, m_avantPlan);
}

void SurfaceGraphe::LigneVers(double x, double y, const QColor &couleur)
{
    TracerLigne(m_courantX, m_courantY, x, y, couleur);
}

void SurfaceGraphe::Ligne(double x1, double y1, double x2, double y2)
{
    TracerLigne(x1, y1, x2, y2, m_avantPlan);
}

void SurfaceGraphe::Ligne(double x1, double y1, double x2, double y2, const QColor &couleur)
{
    TracerLigne(x1, y1, x2, y2, couleur);
}

void SurfaceGraphe::Trait(double x1, double y1, double x2, double y2, const QColor &couleur, int largeur)
{
    TracerLigne(x1, y1, x2, y2, couleur, largeur);
}

void SurfaceGraphe::EffacerSurimpression()
{
    m_surimpression.Vider();
    // The whole widget is repainted, since the overlay may lie anywhere.
    update();
}

void SurfaceGraphe::LigneSurimpression(double x1, double y1, double x2, double y2, const QColor &couleur)
{
    // Overlay marks are replayed at paint time and never enter the image, so Couleur does not see
    // them.
    const QPoint debut = VersPixel(x1, y1);
    const QPoint fin = VersPixel(x2, y2);
    if (debut == fin)
        m_surimpression.AjouterPoint(debut, couleur.rgb());
    else
        m_surimpression.AjouterLigne(debut, fin, couleur.rgb());
    update();
}

void SurfaceGraphe::EcrireSurimpression(double x, double y, const QString &texte, const QColor &couleur)
{
    const QPoint coin = VersPixel(x, y);
    // The corner is moved down by the ascent to get the baseline, as Ecrire does.
    m_surimpression.AjouterTexte(QPoint(coin.x(), coin.y() + QFontMetrics(font()).ascent()), texte, font(),
                                 couleur.rgb());
    update();
}

void SurfaceGraphe::Point(double x, double y, const QColor &couleur)
{
    const QPoint pixel = VersPixel(x, y);
    // Points outside the image are not drawn, but they still move the current position.
    if (m_image.rect().contains(pixel)) {
        m_image.setPixel(pixel, couleur.rgb());
        if (m_persistant)
            m_enregistrement.AjouterPoint(pixel, couleur.rgb());
        update(QRect(pixel + contentsRect().topLeft(), QSize(1, 1)));
    }
    m_courantX = x;
    m_courantY = y;
}

QRgb SurfaceGraphe::Couleur(double x, double y) const
{
    const QPoint pixel = VersPixel(x, y);
    if (!m_image.rect().contains(pixel))
        return qRgb(0, 0, 0) & RGB_MASK;
    return m_image.pixel(pixel) & RGB_MASK;
}

void SurfaceGraphe::Ecrire(const QString &texte)
{
    const QFontMetrics mesures(font());
    if (!m_image.isNull()) {
        QPainter peintre(&m_image);
        peintre.setFont(font());
        peintre.setPen(m_avantPlan);
        const QPoint coin = VersPixel(m_courantX, m_courantY);
        // The current position is the top of the text; the baseline is one ascent below it.
        const QPoint origine(coin.x(), coin.y() + mesures.ascent());
        peintre.drawText(origine, texte);
        if (m_persistant)
            m_enregistrement.AjouterTexte(origine, texte, font(), m_avantPlan.rgb());
        update();
    }
    m_courantX = 0;
    // The current position moves to the start of the next line. A line height of 16 pixels at 2
    // pixels per unit moves it 8 units down.
    m_courantY += mesures.height() / m_echelleY;
}

void SurfaceGraphe::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter peintre(this);
    const QPoint coin = contentsRect().topLeft();
    // Pixel for pixel on a raster, the retained image is exactly what is shown.
    const bool raster = peintre.paintEngine()->type() == QPaintEngine::Raster;
    // The dirty rect, in image coordinates and clipped to the image, limits what is replayed.
    const QRect zone = event->rect().translated(-coin) & m_image.rect();
    // On screen lines stay one device pixel wide; on paper they keep the
    // weight they have on a screen at one pixel per pixel, that of the text.
    const double trait = raster ? 0.0 : 1.0;
    // A raster device with only a translation shows the image as is. When the device is scaled or
    // not raster, the records are replayed instead.
    const bool pixelPourPixel = raster && peintre.deviceTransform().type() <= QTransform::TxTranslate;
    peintre.translate(coin);
    if (pixelPourPixel) {
        peintre.drawImage(0, 0, m_image);
    } else {
        peintre.setClipRect(zone);
        // The background is filled before the replay, because the widget is marked as painting
        // opaquely.
        peintre.fillRect(m_image.rect(), m_fond);
        m_enregistrement.Rejouer(peintre, zone, trait);
    }
    // The overlay is replayed last in both branches, so it always lies over the graph.
    m_surimpression.Rejouer(peintre, zone, trait);
}

void SurfaceGraphe::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    AjusterImage();
}

void SurfaceGraphe::AjusterImage()
{
    const QSize taille = contentsRect().size();
    if (taille == m_image.size())
        return;
    QImage nouvelle(taille, QImage::Format_RGB32);
    nouvelle.fill(m_fond);
    // The old content is kept at the top-left: a larger image gains background, a smaller one is
    // cropped.
    QPainter(&nouvelle).drawImage(0, 0, m_image);
    m_image = nouvelle;
    // The record is told the new size, matching the image.
    m_enregistrement.DefinirTaille(taille);
}

void SurfaceGraphe::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->position() - contentsRect().topLeft();
    // Includes the button that caused the press along with those already held.
    emit SourisEnfoncee(event->buttons() | event->button(), event->modifiers(),
                        std::round(VersUniteX(p.x())), std::round(VersUniteY(p.y())));
}

void SurfaceGraphe::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position() - contentsRect().topLeft();
    emit SourisDeplacee(event->buttons(), event->modifiers(), std::round(VersUniteX(p.x())),
                        std::round(VersUniteY(p.y())));
}

void SurfaceGraphe::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = event->position() - contentsRect().topLeft();
    // Only the released button is given, since it is no longer among those held.
    emit SourisRelachee(event->button(), event->modifiers(), std::round(VersUniteX(p.x())),
                        std::round(VersUniteY(p.y())));
}

void EcrireAligne(SurfaceGraphe &surface, double x, double y, const QString &texte, Qt::Alignment alignement)
{
    const QFontMetrics mesures(surface.font());
    const int largeur = mesures.horizontalAdvance(texte);
    // AlignHCenter is tested before AlignRight, and anything else starts at x. Text 40 pixels wide
    // centred at 100 starts at 80.
    surface.DefinirCourantX(alignement & Qt::AlignHCenter ? x - largeur / 2.0
                            : alignement & Qt::AlignRight ? x - largeur
                                                          : x);
    // Without AlignVCenter, y is the top of the text, since Ecrire adds the ascent.
    surface.DefinirCourantY(alignement & Qt::AlignVCenter ? y - mesures.height() / 2.0 : y);
    // Afterwards the current position is at the start of the next line, as Ecrire leaves it.
    surface.Ecrire(texte);
}
