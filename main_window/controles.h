#pragma once

#include <QFrame>
#include <QSlider>

// A horizontal slider that reports the release of the mouse button and the
// loss of the keyboard focus; positions set from code report nothing.
class Curseur : public QSlider {
    Q_OBJECT
public:
    explicit Curseur(QWidget *parent = nullptr);

signals:
    void MouseUp();
    void LostFocus();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// The clickable cell around a bit box; Space works it from the keyboard.
class CelluleBit : public QFrame {
    Q_OBJECT
public:
    explicit CelluleBit(QWidget *parent = nullptr);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

