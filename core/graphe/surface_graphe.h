#pragma once

// Room core/graphe: the drawing surface, pictures of the graphs (PNG, SVG,
// PDF, the report), printing and the controls of a graph window's strip.

#include "core/graphe/enregistrement_dessin.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QString>

// A drawing surface over a retained image, in user units: x to the right and
// y downward from the top-left corner of the drawing area, each unit scaled
// to pixels by its own factor. Coordinates outside are clipped.
//
// What is drawn is also recorded as operations: a screen of higher density
// and paper get the record drawn at their own resolution, while pixels are
// read from the retained image, which a screen at one device pixel per pixel
// shows as it is. Drawing made while persistent drawing is off goes to the
// retained image only: it is not part of the picture a repaint restores.
class SurfaceGraphe : public QFrame {
    Q_OBJECT
public:
    // pixelsParUniteX/Y: how many screen pixels one user unit spans.
    explicit SurfaceGraphe(QWidget *parent = nullptr, double pixelsParUniteX = 1.0,
                           double pixelsParUniteY = 1.0);

    // Places the surface in its parent, with or without a sunken border, and
    // sizes the retained image at once so that drawing may start before the
    // window is first shown.
    void Placer(const QRect &exterieur, bool bordure);

    void DefinirFond(const QColor &fond);
    QColor Fond() const { return m_fond; }
    void DefinirCouleurAvantPlan(const QColor &couleur) { m_avantPlan = couleur; }
    QColor CouleurAvantPlan() const { return m_avantPlan; }

    double CourantX() const { return m_courantX; }
    double CourantY() const { return m_courantY; }
    void DefinirCourantX(double x) { m_courantX = x; }
    void DefinirCourantY(double y) { m_courantY = y; }

    void Effacer();
    void LigneVers(double x, double y);
    void LigneVers(double x, double y, const QColor &couleur);
    void Ligne(double x1, double y1, double x2, double y2);
    void Ligne(double x1, double y1, double x2, double y2, const QColor &couleur);
    void Point(double x, double y, const QColor &couleur);
    // A line largeur pixels wide at any density, on screen and on paper; the
    // pen moves to (x2, y2).
    void Trait(double x1, double y1, double x2, double y2, const QColor &couleur, int largeur);
    // RGB of the pixel shown at (x, y), alpha masked off; black outside the
    // drawing area.
    QRgb Couleur(double x, double y) const;
    // Text with its top-left corner at the pen, in the foreground colour; the
    // pen then goes to the start of the next line.
    void Ecrire(const QString &texte);

    void DefinirDessinPersistant(bool persistant) { m_persistant = persistant; }
    bool DessinPersistant() const { return m_persistant; }

    // Drawing laid over the picture: shown, printed and rendered with it, but
    // kept out of the retained image and its record, so that it goes without
    // a trace. Clearing the surface clears it too.
    void EffacerSurimpression();
    void LigneSurimpression(double x1, double y1, double x2, double y2, const QColor &couleur);
    // Text with its top-left corner at (x, y); the pen does not move.
    void EcrireSurimpression(double x, double y, const QString &texte, const QColor &couleur);
    const EnregistrementDessin &Surimpression() const { return m_surimpression; }

    // The retained image, one pixel per screen pixel of the drawing area.
    const QImage &Image() const { return m_image; }
    // The same drawing, for any resolution.
    const EnregistrementDessin &Enregistrement() const { return m_enregistrement; }
    QPoint VersPixel(double x, double y) const;

signals:
    void SourisEnfoncee(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, double x, double y);
    void SourisDeplacee(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, double x, double y);
    void SourisRelachee(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, double x, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void AjusterImage();
    void TracerLigne(double x1, double y1, double x2, double y2, const QColor &couleur, int largeur = 0);
    double VersUniteX(double pixelX) const;
    double VersUniteY(double pixelY) const;

    double m_echelleX;
    double m_echelleY;
    QImage m_image;
    EnregistrementDessin m_enregistrement;
    EnregistrementDessin m_surimpression;
    QColor m_fond = Qt::white;
    QColor m_avantPlan = Qt::black;
    double m_courantX = 0;
    double m_courantY = 0;
    bool m_persistant = true;
};

// A text at (x, y), the point being its left, centre or right and its top
// or middle as the alignment says.
void EcrireAligne(SurfaceGraphe &surface, double x, double y, const QString &texte, Qt::Alignment alignement);
