#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// When a display that follows a stream of values is drawn again: at most once
// a period, never later than one period after a value came, and then with the
// latest value. Values that come while a drawing is due are drawn by it, so
// a burst is drawn once. The clock is the caller's.
class RythmeAffichage {
public:
    using Instant = std::chrono::steady_clock::time_point;
    using Duree = std::chrono::nanoseconds;

    explicit RythmeAffichage(Duree periode) : m_periode(periode) {}

    // A value came: when to draw, unless a drawing is already due.
    std::optional<Instant> ValeurRecue(Instant maintenant);
    // The display was drawn with the latest value.
    void Dessine(Instant maintenant);
    bool DessinDu() const { return m_echeance.has_value(); }

private:
    Duree m_periode;
    std::optional<Instant> m_dernierDessin;
    std::optional<Instant> m_echeance;
};

// A 60 Hz frame (16.7 ms) less what a drawing takes to reach the screen
// (the timer's delay, the paint), so that no value waits longer than a frame
// to be seen.
constexpr std::chrono::milliseconds PeriodeAffichage{15};
// Screen readers speak one value at a time: a few a second can be followed.
constexpr std::chrono::milliseconds EntreDeuxAnnonces{250};

// A display drawn at the pace of its rule, on the steady clock: Signaler()
// for every new value, the drawing done by a timer of its own. Drawing reads
// whatever is latest.
class AffichageRythme {
public:
    AffichageRythme(std::chrono::milliseconds periode, std::function<void()> dessiner);

    void Signaler();

private:
    void Dessiner();

    RythmeAffichage m_rythme;
    std::function<void()> m_dessiner;
    QTimer m_minuterie;
};
