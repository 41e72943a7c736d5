#pragma once

#include <QColor>
#include <QLine>
#include <QRect>
#include <QVector>
#include <QWidget>

// The diagram behind the main window's controls: two chips, their wires and
// terminals, and the line between the input and output halves.
class SchemaConvertisseurs : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    void AjouterPuce(const QRect &zone, const QColor &couleur);
    void AjouterBorne(const QRect &zone);
    // A two-pixel wire; with a flèche, an arrow head at its end.
    void AjouterFil(QPoint debut, QPoint fin, bool fleche = false);
    void AjouterSeparateur(int x);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Puce {
        QRect zone;
        QColor couleur;
    };
    struct Fil {
        QLine trait;
        bool fleche;
    };
    QVector<Puce> m_puces;
    QVector<QRect> m_bornes;
    QVector<Fil> m_fils;
    int m_separateur = -1;
};
