/*
 * Limits a display fed by a stream of values to one drawing per period. RythmeAffichage holds the
 * timing: the last drawing and the deadline of the next. AffichageRythme arms a single-shot timer
 * for that deadline and calls the drawing function when it fires.
 */
#include "core/dialogues/rythme_affichage.h"

#include <algorithm>

std::optional<RythmeAffichage::Instant> RythmeAffichage::ValeurRecue(Instant maintenant)
{
    // A drawing already due absorbs this value; it will show it.
    if (m_echeance)
        return std::nullopt;
    // Period 40 ms, last drawing at 100: a value at 120 is due at 140, and one at 150 draws at
    // once.
    m_echeance = m_dernierDessin ? std::max(maintenant, *m_dernierDessin + m_periode) : maintenant;
    return m_echeance;
}

void RythmeAffichage::Dessine(Instant maintenant)
{
    m_dernierDessin = maintenant;
    m_echeance.reset();
}

AffichageRythme::AffichageRythme(std::chrono::milliseconds periode, std::function<void()> dessiner)
    : m_rythme(periode), m_dessiner(std::move(dessiner))
{
    m_minuterie.setSingleShot(true);
    m_minuterie.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_minuterie, &QTimer::timeout, [this] { Dessiner(); });
}

void AffichageRythme::Signaler()
{
    // Most values of a stream come while a drawing is due: no clock to read.
    if (m_rythme.DessinDu())
        return;
    const auto maintenant = std::chrono::steady_clock::now();
    if (const auto echeance = m_rythme.ValeurRecue(maintenant))
        m_minuterie.start(std::chrono::ceil<std::chrono::milliseconds>(*echeance - maintenant));
}

void AffichageRythme::Dessiner()
{
    // Recorded before drawing, which clears the deadline, so a value arriving during the drawing
    // schedules the next one.
    m_rythme.Dessine(std::chrono::steady_clock::now());
    m_dessiner();
}
