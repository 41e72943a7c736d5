/*
 * Two small input widgets. Curseur is a horizontal slider that signals after a mouse release and
 * after losing focus. CelluleBit is a frame that acts like a button: it emits Click on a left
 * release inside it, or on Space, Return or Enter.
 */
#include "main_window/controles.h"

#include <QKeyEvent>
#include <QMouseEvent>

Curseur::Curseur(QWidget *parent) : QSlider(Qt::Horizontal, parent) {}

void Curseur::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first, so listeners to MouseUp see the slider's final value.
    QSlider::mouseReleaseEvent(event);
    emit MouseUp();
}

void Curseur::focusOutEvent(QFocusEvent *event)
{
    QSlider::focusOutEvent(event);
    emit LostFocus();
}

CelluleBit::CelluleBit(QWidget *parent) : QFrame(parent)
{
    // Strong focus lets Tab and clicks reach the cell, so its keys work.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void CelluleBit::mouseReleaseEvent(QMouseEvent *event)
{
    // A release after dragging out of the cell gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void CelluleBit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit Click();
    else
        QFrame::keyPressEvent(event);
}
