#pragma once

#include "core/dialogues/rythme_affichage.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAccessibleEvent;
class QLineEdit;

// What screen readers are told of text boxes that follow the box: the boxes
// may change every frame, a screen reader hears of them at most every
// EntreDeuxAnnonces, each time with the text a box holds by then, so the
// last text is always told.
class AnnoncesEspacees {
public:
    explicit AnnoncesEspacees(const std::vector<QLineEdit *> &boites);

    // Runs ecrire, which writes the boxes. What Qt would tell screen readers
    // of it at once is held back, and told at the pace of announcements.
    void Ecrire(const std::function<void()> &ecrire);

private:
    struct Boite {
        QPointer<QLineEdit> boite;
        // The text screen readers were last told.
        QString annonce;
    };

    static void Retenir(QAccessibleEvent *evenement);
    void Annoncer();

    std::vector<Boite> m_boites;
    AffichageRythme m_rythme{EntreDeuxAnnonces, [this] { Annoncer(); }};
};
