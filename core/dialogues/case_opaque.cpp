#include "core/dialogues/case_opaque.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

namespace {

// The application's style, but the panel of a box (its background under the
// frame, then the frame) comes from a picture drawn once for each look.
class StyleCaseOpaque : public QProxyStyle {
public:
    StyleCaseOpaque() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *peintre,
                       const QWidget *widget) const override
    {
        const auto *cadre = qstyleoption_cast<const QStyleOptionFrame *>(option);
        if (element != PE_PanelLineEdit || !cadre || !widget) {
            QProxyStyle::drawPrimitive(element, option, peintre, widget);
            return;
        }
        const QBrush fond = widget->window()->palette().brush(widget->window()->backgroundRole());
        // A picture would blur under a scale, and could not hold a patterned
        // background in its place.
        if (peintre->transform().type() > QTransform::TxTranslate || fond.style() != Qt::SolidPattern) {
            PeindrePanneau(option, peintre, widget, fond);
            return;
        }
        const qreal ratio = peintre->device()->devicePixelRatio();
        const QString cle = Cle(*cadre, fond, ratio);
        QPixmap image;
        if (!QPixmapCache::find(cle, &image)) {
            image = QPixmap(option->rect.size() * ratio);
            image.setDevicePixelRatio(ratio);
            QPainter peintreImage(&image);
            QStyleOptionFrame aLOrigine = *cadre;
            aLOrigine.rect.moveTo(0, 0);
            PeindrePanneau(&aLOrigine, &peintreImage, widget, fond);
            peintreImage.end();
            QPixmapCache::insert(cle, image);
        }
        peintre->drawPixmap(option->rect.topLeft(), image);
    }

private:
    // What the window paints under the box, then the box's panel over it.
    void PeindrePanneau(const QStyleOption *option, QPainter *peintre, const QWidget *widget,
                        const QBrush &fond) const
    {
        peintre->fillRect(option->rect, fond);
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, option, peintre, widget);
    }

    // Everything the panel's look depends on.
    static QString Cle(const QStyleOptionFrame &cadre, const QBrush &fond, qreal ratio)
    {
        return QStringLiteral("mivor-case-%1x%2-%3-%4-%5-%6-%7-%8-%9")
            .arg(cadre.rect.width())
            .arg(cadre.rect.height())
            .arg(ratio)
            .arg(static_cast<int>(cadre.state))
            .arg(cadre.palette.cacheKey())
            .arg(fond.color().rgba())
            .arg(cadre.lineWidth)
            .arg(cadre.midLineWidth)
            .arg(static_cast<int>(cadre.features));
    }
};

QStyle *StyleCases()
{
    static QPointer<StyleCaseOpaque> style;
    if (!style) {
        style = new StyleCaseOpaque;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

void RendreCaseOpaque(QLineEdit &boite)
{
    boite.setStyle(StyleCases());
    boite.setAttribute(Qt::WA_OpaquePaintEvent);
}
