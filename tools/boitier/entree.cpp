/*
 * Turns the text naming the ADC input into an Entree and computes each reading from it. Parsing
 * splits on ':' into a kind and its parameters, then on ',' and '=', and any malformed or
 * out-of-range field rejects the whole text. Lecture picks the reading by form: the loop-back code
 * altered by its faults and seeded noise, a fixed code, or a sine, square or triangle wave taken
 * from the phase at the given time.
 */
#include "entree.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double Pleine = 255.0;

std::optional<double> LireFrequence(const QString &texte)
{
    bool ok = false;
    const double frequence = texte.toDouble(&ok);
    // NaN, infinity, zero and negative frequencies are all refused.
    if (!ok || !std::isfinite(frequence) || frequence <= 0.0)
        return std::nullopt;
    return frequence;
}

std::optional<int> LireValeurFixe(const QString &texte)
{
    bool ok = false;
    const int valeur = texte.toInt(&ok);
    if (!ok || valeur < 0 || valeur > 255)
        return std::nullopt;
    return valeur;
}

std::optional<Entree::Forme> FormeSignal(const QString &nom)
{
    if (nom == u"sinus")
        return Entree::Forme::Sinus;
    if (nom == u"carre")
        return Entree::Forme::Carre;
    if (nom == u"triangle")
        return Entree::Forme::Triangle;
    return std::nullopt;
}

// ",amplitude=A" and ",centre=C" after a sine's frequency, each at most once,
// in volts of the input.
bool LireNiveauxSinus(const QStringList &champs, Entree &entree)
{
    bool amplitudeLue = false;
    bool centreLu = false;
    for (const QString &champ : champs) {
        const QStringList cleValeur = champ.split(u'=');
        // A field without exactly one '=', such as "amplitude" or "a=1=2", rejects the text.
        if (cleValeur.size() != 2)
            return false;
        bool ok = false;
        const double volts = cleValeur[1].toDouble(&ok);
        // Each level must lie in 0..5 V on its own; a centre and amplitude whose swing leaves that
        // range are accepted and clipped at reading.
        if (!ok || !std::isfinite(volts) || volts < 0.0 || volts > PleineEchelleVolts)
            return false;
        if (cleValeur[0] == u"amplitude" && !amplitudeLue) {
            entree.amplitudeVolts = volts;
            amplitudeLue = true;
        } else if (cleValeur[0] == u"centre" && !centreLu) {
            entree.centreVolts = volts;
            centreLu = true;
        } else {
            // Reached by an unknown key or by a second use of either key.
            return false;
        }
    }
    return true;
}

std::optional<PannesBoucle> LirePannes(const QString &texte)
{
    PannesBoucle pannes;
    for (const QString &panne : texte.split(u',')) {
        const QStringList cleValeur = panne.split(u'=');
        if (cleValeur.size() != 2)
            return std::nullopt;
        const QString &cle = cleValeur[0];
        bool ok = false;
        // An unknown key leaves ok false and rejects the text; a key given twice keeps its last
        // value.
        if (cle == u"decalage") {
            pannes.decalage = cleValeur[1].toInt(&ok);
            ok = ok && std::abs(pannes.decalage) <= 255;
        } else if (cle == u"gain") {
            pannes.gain = cleValeur[1].toDouble(&ok);
            ok = ok && std::isfinite(pannes.gain) && pannes.gain > 0.0;
        } else if (cle == u"manquant") {
            pannes.manquant = cleValeur[1].toInt(&ok);
            // 0 is excluded because the code below it would be -1.
            ok = ok && *pannes.manquant >= 1 && *pannes.manquant <= 255;
        } else if (cle == u"bruit") {
            pannes.bruit = cleValeur[1].toDouble(&ok);
            ok = ok && std::isfinite(pannes.bruit) && pannes.bruit >= 0.0;
        }
        if (!ok)
            return std::nullopt;
    }
    return pannes;
}

std::uint8_t LectureBoucle(const PannesBoucle &pannes, std::uint8_t valeurCna, Bruit &bruit)
{
    // With gain 1.02, code 200, no noise and decalage -3: 204.0 rounds to 204, minus 3 gives 201,
    // then the result is clipped to 0..255.
    const double exacte = pannes.gain * valeurCna + bruit.Tirer(pannes.bruit);
    const long lue = std::clamp(std::lround(exacte) + pannes.decalage, 0L, 255L);
    // manquant is at least 1, so the substituted code is never below 0; with manquant=201, the
    // reading above becomes 200.
    if (pannes.manquant && lue == *pannes.manquant)
        return static_cast<std::uint8_t>(lue - 1);
    return static_cast<std::uint8_t>(lue);
}

std::uint8_t Octet(double valeur)
{
    return static_cast<std::uint8_t>(std::lround(valeur));
}

// Multiplying before dividing keeps the phase exact at the instants where a
// whole number of half periods has passed, so a square wave switches at the
// same reading in every period.
double Phase(double frequenceHz, std::chrono::nanoseconds depuisDebut)
{
    // At 50 Hz and 30 ms, 50 x 30,000,000 / 1e9 gives exactly 1.5 cycles, so the phase is 0.5 and
    // the square wave turns to 0.
    const double cycles = frequenceHz * static_cast<double>(depuisDebut.count()) / 1e9;
    return cycles - std::floor(cycles);
}

} // namespace

double Bruit::Tirer(double ecartType)
{
    if (ecartType == 0.0)
        return 0.0;
    return ecartType * m_loi(m_generateur);
}

std::optional<Entree> LireEntree(const QString &texte)
{
    if (texte == u"boucle")
        return Entree{};
    const QStringList champs = texte.split(u':');
    // No colon, or more than one, rejects the text.
    if (champs.size() != 2)
        return std::nullopt;
    if (champs[0] == u"boucle") {
        const auto pannes = LirePannes(champs[1]);
        if (!pannes)
            return std::nullopt;
        return Entree{Entree::Forme::Boucle, 0, 0.0, *pannes};
    }
    if (champs[0] == u"fixe") {
        const auto valeur = LireValeurFixe(champs[1]);
        if (!valeur)
            return std::nullopt;
        return Entree{Entree::Forme::Fixe, *valeur, 0.0, {}};
    }
    const auto forme = FormeSignal(champs[0]);
    QStringList parametres = champs[1].split(u',');
    // split always yields at least one element, so takeFirst has one to take.
    const auto frequence = LireFrequence(parametres.takeFirst());
    if (!forme || !frequence)
        return std::nullopt;
    Entree entree{*forme, 0, *frequence, {}};
    // Extra parameters are accepted only after a sine.
    if (!parametres.isEmpty() && (*forme != Entree::Forme::Sinus || !LireNiveauxSinus(parametres, entree)))
        return std::nullopt;
    return entree;
}

std::uint8_t Lecture(const Entree &entree, std::uint8_t valeurCna,
                     std::chrono::nanoseconds depuisDebut, Bruit &bruit)
{
    const double phase = Phase(entree.frequenceHz, depuisDebut);
    switch (entree.forme) {
    case Entree::Forme::Boucle:
        return LectureBoucle(entree.pannes, valeurCna, bruit);
    case Entree::Forme::Fixe:
        return static_cast<std::uint8_t>(entree.valeurFixe);
    case Entree::Forme::Sinus: {
        const double volts = entree.centreVolts + entree.amplitudeVolts * std::sin(2.0 * M_PI * phase);
        // With the default centre and amplitude, phase 0 gives 2.5 V, which is 127.5, rounded to
        // 128; phase 0.25 gives 5 V, which is 255.
        return Octet(std::clamp(volts * Pleine / PleineEchelleVolts, 0.0, Pleine));
    }
    case Entree::Forme::Carre:
        return phase < 0.5 ? 255 : 0;
    case Entree::Forme::Triangle:
        // Rises from 0 to 255 over the first half period and falls back over the second; phase
        // 0.25 gives 127.5, read as 128.
        return Octet(Pleine * (phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase));
    }
    return valeurCna;
}
