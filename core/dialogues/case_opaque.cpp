#include "core/dialogues/case_opaque.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <cmath>
#include <utility>
#include <vector>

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
        const qreal ratio = peintre->device()->devicePixelRatio();
        // A picture would blur under a scale or a screen of fractional
        // density, and could not hold a patterned background in its place.
        if (peintre->transform().type() > QTransform::TxTranslate || ratio != std::floor(ratio)
            || fond.style() != Qt::SolidPattern) {
            PeindrePanneau(option, peintre, widget, fond);
            return;
        }
        const Apparence apparence = ApparenceDe(*cadre, fond, ratio);
        peintre->drawPixmap(option->rect.topLeft(), Image(apparence, *cadre, widget, fond));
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
    struct Apparence {
        QSize taille;
        qreal ratio;
        QStyle::State etat;
        qint64 palette;
        QRgb fond;
        int epaisseur;
        int epaisseurMilieu;
        QStyleOptionFrame::FrameFeatures particularites;
        bool operator==(const Apparence &autre) const
        {
            return taille == autre.taille && ratio == autre.ratio && etat == autre.etat
                   && palette == autre.palette && fond == autre.fond && epaisseur == autre.epaisseur
                   && epaisseurMilieu == autre.epaisseurMilieu && particularites == autre.particularites;
        }
    };
    // A few boxes, each with a few looks (focused or not): a short list
    // looked through is quicker than hashing a key.
    static constexpr std::size_t ApparencesMax = 32;

    static Apparence ApparenceDe(const QStyleOptionFrame &cadre, const QBrush &fond, qreal ratio)
    {
        return {cadre.rect.size(), ratio, cadre.state, cadre.palette.cacheKey(), fond.color().rgba(),
                cadre.lineWidth, cadre.midLineWidth, cadre.features};
    }

    const QPixmap &Image(const Apparence &apparence, const QStyleOptionFrame &cadre, const QWidget *widget,
                         const QBrush &fond) const
    {
        for (const auto &[connue, image] : m_images) {
            if (connue == apparence)
                return image;
        }
        if (m_images.size() >= ApparencesMax)
            m_images.clear();
        QPixmap image(apparence.taille * apparence.ratio);
        image.setDevicePixelRatio(apparence.ratio);
        QPainter peintre(&image);
        QStyleOptionFrame aLOrigine = cadre;
        aLOrigine.rect.moveTo(0, 0);
        PeindrePanneau(&aLOrigine, &peintre, widget, fond);
        peintre.end();
        m_images.emplace_back(apparence, image);
        return m_images.back().second;
    }

    mutable std::vector<std::pair<Apparence, QPixmap>> m_images;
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
    // On a screen of fractional density the frame's edge covers part of a
    // pixel, and what lies under it shows through: the box stays as it is.
    const qreal ratio = boite.devicePixelRatioF();
    if (ratio != std::floor(ratio))
        return;
    boite.setStyle(StyleCases());
    boite.setAttribute(Qt::WA_OpaquePaintEvent);
}
