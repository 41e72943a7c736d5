/*
 * Grabs from the screen the pixels where a box stands in its window. For comparison it also grabs
 * those of a plain QLineEdit that copies the box's settings, swapping the two widgets for the
 * duration of the grab.
 */
#include "support/cases_ecran.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

QImage AEcran(QWidget &fenetre, const QWidget &boite)
{
    QCoreApplication::processEvents();
    const qreal ratio = fenetre.devicePixelRatioF();
    // The rectangle is scaled by the device pixel ratio because the window is grabbed in device
    // pixels. At a ratio of 2, a box at (10, 5) of size 100x20 maps to (20, 10) of size 200x40.
    const QRect zone((QPointF(boite.mapTo(&fenetre, QPoint())) * ratio).toPoint(),
                     (QSizeF(boite.size()) * ratio).toSize());
    return fenetre.screen()->grabWindow(fenetre.winId()).toImage().copy(zone).convertToFormat(QImage::Format_RGB32);
}

QImage CommeUneCaseOrdinaire(QWidget &fenetre, QLineEdit &boite)
{
    QLineEdit ordinaire(boite.parentWidget());
    ordinaire.setGeometry(boite.geometry());
    ordinaire.setReadOnly(boite.isReadOnly());
    ordinaire.setFocusPolicy(boite.focusPolicy());
    ordinaire.setAlignment(boite.alignment());
    ordinaire.setFont(boite.font());
    ordinaire.setText(boite.text());
    ordinaire.setCursorPosition(boite.cursorPosition());
    const bool focus = boite.hasFocus();
    // The box is hidden while its copy stands in, then shown again afterward with its focus
    // restored.
    boite.hide();
    ordinaire.show();
    if (focus)
        ordinaire.setFocus();
    const QImage image = AEcran(fenetre, ordinaire);
    ordinaire.hide();
    boite.show();
    if (focus)
        boite.setFocus();
    return image;
}
