#include "core/dialogues/annonces_espacees.h"

#include <QAccessible>
#include <QLineEdit>

#include <algorithm>

namespace {

// The announcements being written, and the handler that was in place before.
const AnnoncesEspacees *s_enEcriture = nullptr;
QAccessible::UpdateHandler s_precedent = nullptr;

// What a line edit says of a change of its whole text.
void AnnoncerTexte(QLineEdit &boite, const QString &avant, const QString &apres)
{
    if (avant.isEmpty()) {
        QAccessibleTextInsertEvent evenement(&boite, 0, apres);
        evenement.setCursorPosition(boite.cursorPosition());
        QAccessible::updateAccessibility(&evenement);
    } else if (apres.isEmpty()) {
        QAccessibleTextRemoveEvent evenement(&boite, 0, avant);
        evenement.setCursorPosition(boite.cursorPosition());
        QAccessible::updateAccessibility(&evenement);
    } else {
        QAccessibleTextUpdateEvent evenement(&boite, 0, avant, apres);
        evenement.setCursorPosition(boite.cursorPosition());
        QAccessible::updateAccessibility(&evenement);
    }
}

} // namespace

AnnoncesEspacees::AnnoncesEspacees(const std::vector<QLineEdit *> &boites)
{
    for (QLineEdit *boite : boites)
        m_boites.push_back({boite, boite->text()});
}

void AnnoncesEspacees::Ecrire(const std::function<void()> &ecrire)
{
    s_enEcriture = this;
    s_precedent = QAccessible::installUpdateHandler(&AnnoncesEspacees::Retenir);
    ecrire();
    QAccessible::installUpdateHandler(s_precedent);
    s_enEcriture = nullptr;
    if (std::any_of(m_boites.begin(), m_boites.end(),
                    [](const Boite &b) { return b.boite && b.boite->text() != b.annonce; }))
        m_rythme.Signaler();
}

// Qt calls it only while a screen reader listens. What is not about the
// boxes goes on as it would have.
void AnnoncesEspacees::Retenir(QAccessibleEvent *evenement)
{
    const auto &boites = s_enEcriture->m_boites;
    if (std::any_of(boites.begin(), boites.end(), [&](const Boite &b) { return b.boite == evenement->object(); }))
        return;
    QAccessible::installUpdateHandler(s_precedent);
    QAccessible::updateAccessibility(evenement);
    QAccessible::installUpdateHandler(&AnnoncesEspacees::Retenir);
}

void AnnoncesEspacees::Annoncer()
{
    for (Boite &b : m_boites) {
        if (!b.boite || b.boite->text() == b.annonce)
            continue;
        const QString texte = b.boite->text();
        AnnoncerTexte(*b.boite, b.annonce, texte);
        b.annonce = texte;
    }
}
