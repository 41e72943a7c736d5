#include "sampling/fenetre_echantillonnage.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/graphe/axes_graphe.h"
#include "core/graphe/surface_graphe.h"
#include "core/mesure/conversions.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace {

const QColor VertIdeal{0, 128, 0};
const QColor BleuApparente{0, 0, 192};
const QColor GrisMarque{128, 128, 128};

// The three graphs, in pixels, one above the other against the same left
// edge: the samples, the spectrum, the error left by the fitted sine. An
// axis' name stands at its far end, over the line, so that its labels take
// a single row.
constexpr double Gauche = 70;
constexpr double Droite = 790;
struct Cadre {
    double haut, bas;
    double xMin, xMax, yMin, yMax;

    double X(double x) const { return Gauche + (x - xMin) / (xMax - xMin) * (Droite - Gauche); }
    double Y(double y) const
    {
        const double borne = std::clamp(y, yMin, yMax);
        return bas - (borne - yMin) / (yMax - yMin) * (bas - haut);
    }
};
constexpr double HautEchantillons = 104, BasEchantillons = 204;
constexpr double HautSpectre = 248, BasSpectre = 353;
constexpr double HautErreur = 397, BasErreur = 457;
// The samples' span is written over their graph, left of the zoom's buttons.
constexpr double DroiteEtendue = 740;
// Marks up a vertical axis no closer than a label's height and a little.
constexpr double EcartMarquesMin = 17;
// The spectrum's scales: half the converter's range in volts, or from the
// dB floor to a little above a volt, a mark every 20 dB; either higher when
// the mean stands above it.
constexpr double AmplitudeMax = PleineEchelleEntree / 2;
constexpr double DecibelsMax = 10;
constexpr double PasDecibels = 20;
// The mean's bar, wide enough to show over the vertical axis.
constexpr int LargeurMoyenne = 3;

int HauteurTexte(const SurfaceGraphe &surface)
{
    return QFontMetrics(surface.font()).height();
}

// The frame, a mark and its label every round step on both axes, the
// quantity's name above the vertical axis and at the end of the horizontal
// one. x is read in its unit times parUniteX, as its labels write it; pasY
// is a round step for the graph's height when none is given.
void Graduer(SurfaceGraphe &surface, const Cadre &cadre, const QString &nomY, const QString &nomX,
             double parUniteX = 1, double pasY = 0)
{
    const QLocale locale;
    surface.Ligne(Gauche, cadre.haut, Gauche, cadre.bas, Noir);
    surface.Ligne(Gauche, cadre.bas, Droite, cadre.bas, Noir);
    const double debutX = cadre.xMin * parUniteX, finX = cadre.xMax * parUniteX;
    const double pasX = PasRond(finX - debutX, 10);
    for (double rang = std::ceil(debutX / pasX - 1e-9); rang * pasX <= finX + pasX * 1e-9; ++rang) {
        const double x = cadre.X(rang * pasX / parUniteX);
        surface.Ligne(x, cadre.bas, x, cadre.bas + 3, Noir);
        EcrireAligne(surface, x, cadre.bas + 4, TexteGraduation(rang * pasX, pasX, locale), Qt::AlignHCenter);
    }
    if (pasY <= 0) {
        const int intervalles = std::max(1, static_cast<int>((cadre.bas - cadre.haut) / EcartMarquesMin));
        pasY = PasRond(cadre.yMax - cadre.yMin, intervalles);
    }
    for (double rang = std::ceil(cadre.yMin / pasY - 1e-9); rang * pasY <= cadre.yMax + pasY * 1e-9; ++rang) {
        const double y = cadre.Y(rang * pasY);
        surface.Ligne(Gauche - 3, y, Gauche, y, Noir);
        EcrireAligne(surface, Gauche - 5, y, TexteGraduation(rang * pasY, pasY, locale),
                     Qt::AlignRight | Qt::AlignVCenter);
    }
    const int hauteurTexte = HauteurTexte(surface);
    EcrireAligne(surface, 8, cadre.haut - hauteurTexte - 4, nomY, Qt::AlignLeft);
    EcrireAligne(surface, Droite + 6, cadre.bas - hauteurTexte, nomX, Qt::AlignLeft);
}

void DessinerPoint(SurfaceGraphe &surface, double x, double y, const QColor &couleur)
{
    surface.Ligne(x - 1, y, x + 1, y, couleur);
    surface.Ligne(x, y - 1, x, y + 1, couleur);
}

// Samples against time as points, as the steps a zero-order hold gives, or
// joined by lines; the first at debutX, each pasX after the one before.
void DessinerSuite(SurfaceGraphe &surface, const Cadre &cadre, const std::vector<double> &valeurs, double debutX,
                   double pasX, FenetreEchantillonnage::Trace trace, const QColor &couleur)
{
    const auto x = [&](std::size_t i) { return cadre.X(debutX + static_cast<double>(i) * pasX); };
    for (std::size_t i = 0; i < valeurs.size(); ++i) {
        const double y = cadre.Y(valeurs[i]);
        switch (trace) {
        case FenetreEchantillonnage::Trace::Points:
            DessinerPoint(surface, x(i), y, couleur);
            break;
        case FenetreEchantillonnage::Trace::Paliers:
            surface.Ligne(x(i), y, x(i + 1), y, couleur);
            if (i + 1 < valeurs.size())
                surface.Ligne(x(i + 1), y, x(i + 1), cadre.Y(valeurs[i + 1]), couleur);
            break;
        case FenetreEchantillonnage::Trace::Lignes:
            if (i + 1 < valeurs.size())
                surface.Ligne(x(i), y, x(i + 1), cadre.Y(valeurs[i + 1]), couleur);
            break;
        }
    }
}

double PlusGrandeErreur(const std::vector<double> &erreursLsb)
{
    double plusGrande = 0;
    for (const double erreur : erreursLsb)
        plusGrande = std::max(plusGrande, std::abs(erreur));
    return plusGrande;
}

} // namespace

// The three graphs, empty or with the record last analysed.
void FenetreEchantillonnage::Dessiner()
{
    ImageGraphe->Effacer();
    ImageGraphe->DefinirCouleurAvantPlan(Noir);
    DessinerEchantillons();
    DessinerSpectre(FeMontree());
    DessinerErreur(static_cast<double>(m_taille) / FeMontree());
}

double FenetreEchantillonnage::FeMontree() const
{
    return m_analyse ? m_analyse->fe : FrequenceEchantillonnage();
}

std::size_t FenetreEchantillonnage::EtendueMontree() const
{
    return m_etendueChoisie.value_or(
        EtendueParDefaut(m_analyse ? m_analyse->pic : std::nullopt, FeMontree(), m_taille));
}

// While a record fills, its latest samples once they outrun the span, so
// that a slow rate shows it is under way.
std::size_t FenetreEchantillonnage::DebutMontre() const
{
    if (m_analyse || !m_enCours)
        return 0;
    const std::size_t recus = m_releve.Lectures().size();
    return recus > EtendueMontree() ? recus - EtendueMontree() : 0;
}

bool FenetreEchantillonnage::SurLesEchantillons(double y) const
{
    return y >= HautEchantillons - HauteurTexte(*ImageGraphe) && y <= BasEchantillons + HauteurTexte(*ImageGraphe);
}

// The span shown, from its first sample's time to one period of fe after
// its last, written over the graph.
void FenetreEchantillonnage::DessinerEchantillons()
{
    SurfaceGraphe &surface = *ImageGraphe;
    const double fe = FeMontree();
    const std::size_t debut = DebutMontre(), etendue = EtendueMontree();
    const double t0 = static_cast<double>(debut) / fe, t1 = static_cast<double>(debut + etendue) / fe;
    const UniteTemps unite = UniteDuree(t1);
    const Cadre cadre{HautEchantillons, BasEchantillons, t0, t1, 0, PleineEchelleEntree};
    Graduer(surface, cadre, QStringLiteral("U (V)"), QStringLiteral("t (%1)").arg(unite.symbole), unite.parSeconde);
    EcrireAligne(surface, DroiteEtendue, HautEchantillons - HauteurTexte(surface) - 4, TexteEtendue(t0, t1),
                 Qt::AlignRight);
    const std::vector<double> echantillons = EchantillonsMontres();
    const std::size_t fin = std::min(echantillons.size(), debut + etendue);
    if (fin <= debut)
        return;
    const std::vector<double> montres(echantillons.begin() + static_cast<std::ptrdiff_t>(debut),
                                      echantillons.begin() + static_cast<std::ptrdiff_t>(fin));
    DessinerSuite(surface, cadre, montres, t0, 1 / fe, m_trace, Rouge);
}

// The record analysed; while one fills, the samples so far.
std::vector<double> FenetreEchantillonnage::EchantillonsMontres() const
{
    if (m_analyse)
        return m_analyse->tensions;
    if (m_enCours)
        return Tensions(m_releve.Lectures(), m_nbBits);
    return {};
}

// From 0 to fe/2, fe/2 marked; the mean as a bar at 0 Hz with its value, the
// other bins joined; the apparent frequency of the signal marked with its
// value once its frequency is typed.
void FenetreEchantillonnage::DessinerSpectre(double fe)
{
    SurfaceGraphe &surface = *ImageGraphe;
    const Spectre *spectre = m_analyse && !m_analyse->spectre.amplitudes.empty() ? &m_analyse->spectre : nullptr;
    const auto valeur = [&](std::size_t rang) {
        const double amplitude = spectre->amplitudes[rang];
        if (!m_decibels)
            return amplitude;
        return rang == 0 ? DecibelsVoltContinu(amplitude) : DecibelsVolt(amplitude);
    };
    const double haut = m_decibels ? std::max(DecibelsMax, spectre ? valeur(0) : DecibelsMax)
                                   : std::max(AmplitudeMax, spectre ? valeur(0) : AmplitudeMax);
    const Cadre cadre{HautSpectre, BasSpectre, 0, fe / 2, m_decibels ? PlancherDecibels : 0, haut};
    Graduer(surface, cadre, m_decibels ? QStringLiteral("A (dBV)") : QStringLiteral("A (V)"),
            QStringLiteral("f (Hz)"), 1, m_decibels ? PasDecibels : 0);
    surface.Ligne(cadre.X(fe / 2), HautSpectre, cadre.X(fe / 2), BasSpectre, GrisMarque);
    EcrireAligne(surface, cadre.X(fe / 2) - 3, HautSpectre, QStringLiteral("fe/2"), Qt::AlignRight);
    if (const auto signal = FrequenceSignal()) {
        const double apparente = FrequenceApparente(*signal, fe);
        const double x = cadre.X(apparente);
        surface.Ligne(x, HautSpectre, x, BasSpectre, BleuApparente);
        // Right of the mark, or left of it near fe/2; under "fe/2" either way.
        const bool aGauche = x > (Gauche + Droite) / 2;
        surface.DefinirCouleurAvantPlan(BleuApparente);
        EcrireAligne(surface, aGauche ? x - 3 : x + 3, HautSpectre + HauteurTexte(surface), TexteHertz(apparente),
                     aGauche ? Qt::AlignRight : Qt::AlignLeft);
        surface.DefinirCouleurAvantPlan(Noir);
    }
    if (!spectre)
        return;
    surface.Trait(Gauche, cadre.Y(cadre.yMin), Gauche, cadre.Y(valeur(0)), Rouge, LargeurMoyenne);
    surface.DefinirCouleurAvantPlan(Rouge);
    EcrireAligne(surface, Gauche + 4, cadre.Y(valeur(0)), TexteTension(spectre->amplitudes[0]),
                 Qt::AlignLeft | Qt::AlignVCenter);
    surface.DefinirCouleurAvantPlan(Noir);
    for (std::size_t k = 1; k < spectre->amplitudes.size(); ++k)
        surface.Ligne(cadre.X(spectre->Frequence(k - 1)), cadre.Y(k == 1 ? cadre.yMin : valeur(k - 1)),
                      cadre.X(spectre->Frequence(k)), cadre.Y(valeur(k)), Rouge);
}

// The error in LSB between the half-LSB lines an ideal converter keeps to,
// over the whole record.
void FenetreEchantillonnage::DessinerErreur(double duree)
{
    SurfaceGraphe &surface = *ImageGraphe;
    const double echelle = m_analyse ? EchelleLsbEntiere(PlusGrandeErreur(m_analyse->erreursLsb)) : 1;
    const UniteTemps unite = UniteDuree(duree);
    const Cadre cadre{HautErreur, BasErreur, 0, duree, -echelle, echelle};
    Graduer(surface, cadre, QStringLiteral("Erreur (LSB)"), QStringLiteral("t (%1)").arg(unite.symbole),
            unite.parSeconde);
    surface.Ligne(Gauche, cadre.Y(0), Droite, cadre.Y(0), Noir);
    for (const double demi : {0.5, -0.5})
        surface.Ligne(Gauche, cadre.Y(demi), Droite, cadre.Y(demi), VertIdeal);
    if (m_analyse)
        DessinerSuite(surface, cadre, m_analyse->erreursLsb, 0, 1 / m_analyse->fe, Trace::Points, Rouge);
}
