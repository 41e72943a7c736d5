#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/ecran.h"
#include "core/dialogues/twips.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <array>

QColor CouleurSysteme(int index)
{
    static const std::array<QRgb, 25> schemaStandard = {
        0xC0C0C0, // 0 scroll bar
        0x008080, // 1 desktop
        0x000080, // 2 active caption
        0x808080, // 3 inactive caption
        0xC0C0C0, // 4 menu bar
        0xFFFFFF, // 5 window background
        0x000000, // 6 window frame
        0x000000, // 7 menu text
        0x000000, // 8 window text
        0xFFFFFF, // 9 caption text
        0xC0C0C0, // 10 active border
        0xC0C0C0, // 11 inactive border
        0x808080, // 12 application workspace
        0x000080, // 13 highlight
        0xFFFFFF, // 14 highlighted text
        0xC0C0C0, // 15 button face
        0x808080, // 16 button shadow
        0x808080, // 17 grey text
        0x000000, // 18 button text
        0xC0C0C0, // 19 inactive caption text
        0xFFFFFF, // 20 button highlight
        0x000000, // 21 3-D dark shadow
        0xDFDFDF, // 22 3-D light
        0x000000, // 23 tooltip text
        0xFFFFE1, // 24 tooltip background
    };
    if (index < 0 || index >= static_cast<int>(schemaStandard.size()))
        return QColor(Qt::black);
    return QColor::fromRgb(schemaStandard[static_cast<std::size_t>(index)]);
}

void CentrerFenetre(QWidget &fenetre)
{
    const QScreen *ecran = fenetre.screen() ? fenetre.screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return;
    // The layout's limits and size, which a window not yet shown has not had.
    if (fenetre.layout())
        fenetre.layout()->activate();
    // Before it is first shown a window has no frame yet: the usual one is
    // allowed for, so that its title bar does not open off the screen.
    QSize cadre = fenetre.frameGeometry().size() - fenetre.size();
    if (cadre.isNull())
        cadre = CadreHabituel;
    // A window that can be resized opens at the size its layout asks, or
    // the one it was given, made to fit the area down to its smallest size.
    // Sized here, it is not sized again as it shows, which Qt would bound to
    // two thirds of the screen.
    const QSize place = ecran->availableGeometry().size() - cadre;
    if (fenetre.minimumSize() != fenetre.maximumSize()) {
        const QSize voulue = fenetre.testAttribute(Qt::WA_Resized) ? fenetre.size() : fenetre.sizeHint();
        fenetre.resize(voulue.boundedTo(place).expandedTo(fenetre.minimumSize()));
    }
    fenetre.move(PositionVisible(fenetre.size() + cadre, ecran->geometry(), ecran->availableGeometry()));
}
