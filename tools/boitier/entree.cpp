#include "entree.h"

#include <QStringList>
#include <cmath>

namespace {

constexpr double Pleine = 255.0;

std::optional<double> LireFrequence(const QString &texte)
{
    bool ok = false;
    const double frequence = texte.toDouble(&ok);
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

std::uint8_t Octet(double valeur)
{
    return static_cast<std::uint8_t>(std::lround(valeur));
}

} // namespace

std::optional<Entree> LireEntree(const QString &texte)
{
    if (texte == u"boucle")
        return Entree{};
    const QStringList champs = texte.split(u':');
    if (champs.size() != 2)
        return std::nullopt;
    if (champs[0] == u"fixe") {
        const auto valeur = LireValeurFixe(champs[1]);
        if (!valeur)
            return std::nullopt;
        return Entree{Entree::Forme::Fixe, *valeur, 0.0};
    }
    const auto forme = FormeSignal(champs[0]);
    const auto frequence = LireFrequence(champs[1]);
    if (!forme || !frequence)
        return std::nullopt;
    return Entree{*forme, 0, *frequence};
}

std::uint8_t Lecture(const Entree &entree, std::uint8_t valeurCna, double secondes)
{
    const double cycles = entree.frequenceHz * secondes;
    const double phase = cycles - std::floor(cycles);
    switch (entree.forme) {
    case Entree::Forme::Boucle:
        return valeurCna;
    case Entree::Forme::Fixe:
        return static_cast<std::uint8_t>(entree.valeurFixe);
    case Entree::Forme::Sinus:
        return Octet(Pleine / 2 * (1.0 + std::sin(2.0 * M_PI * cycles)));
    case Entree::Forme::Carre:
        return phase < 0.5 ? 255 : 0;
    case Entree::Forme::Triangle:
        return Octet(Pleine * (phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase));
    }
    return valeurCna;
}
