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
// edge: the samples, the spectrum, the error left by the fitted sine.
constexpr double Gauche = 70;
constexpr double Droite = 590;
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
constexpr double HautEchantillons = 100, BasEchantillons = 210;
constexpr double HautSpectre = 250, BasSpectre = 380;
constexpr double HautErreur = 420, BasErreur = 500;
// The spectrum's scales: half the converter's range in volts, or from the
// dB floor to a little above a volt.
constexpr double AmplitudeMax = PleineEchelleEntree / 2;
constexpr double DecibelsMax = 10;

// The frame, a mark and its label every round step on both axes, the
// quantity's name above the vertical axis.
void Graduer(SurfaceGraphe &surface, const Cadre &cadre, const QString &nomY, const QString &nomX)
{
    const QLocale locale;
    surface.Ligne(Gauche, cadre.haut, Gauche, cadre.bas, Noir);
    surface.Ligne(Gauche, cadre.bas, Droite, cadre.bas, Noir);
    const double pasX = PasRond(cadre.xMax - cadre.xMin, 10);
    for (double x = cadre.xMin; x <= cadre.xMax + pasX * 1e-9; x += pasX) {
        surface.Ligne(cadre.X(x), cadre.bas, cadre.X(x), cadre.bas + 3, Noir);
        EcrireAligne(surface, cadre.X(x), cadre.bas + 4, TexteGraduation(x, pasX, locale), Qt::AlignHCenter);
    }
    const double pasY = PasRond(cadre.yMax - cadre.yMin, 5);
    for (double y = std::ceil(cadre.yMin / pasY) * pasY; y <= cadre.yMax + pasY * 1e-9; y += pasY) {
        surface.Ligne(Gauche - 3, cadre.Y(y), Gauche, cadre.Y(y), Noir);
        EcrireAligne(surface, Gauche - 5, cadre.Y(y), TexteGraduation(y, pasY, locale),
                     Qt::AlignRight | Qt::AlignVCenter);
    }
    const int hauteurTexte = QFontMetrics(surface.font()).height();
    EcrireAligne(surface, 8, cadre.haut - hauteurTexte - 8, nomY, Qt::AlignLeft);
    EcrireAligne(surface, Droite, cadre.bas + 4 + hauteurTexte, nomX, Qt::AlignRight);
}

void DessinerPoint(SurfaceGraphe &surface, double x, double y, const QColor &couleur)
{
    surface.Ligne(x - 1, y, x + 1, y, couleur);
    surface.Ligne(x, y - 1, x, y + 1, couleur);
}

// Samples against time as points, as the steps a zero-order hold gives, or
// joined by lines.
void DessinerSuite(SurfaceGraphe &surface, const Cadre &cadre, const std::vector<double> &valeurs, double pasX,
                   FenetreEchantillonnage::Trace trace, const QColor &couleur)
{
    for (std::size_t i = 0; i < valeurs.size(); ++i) {
        const double x = cadre.X(static_cast<double>(i) * pasX), y = cadre.Y(valeurs[i]);
        switch (trace) {
        case FenetreEchantillonnage::Trace::Points:
            DessinerPoint(surface, x, y, couleur);
            break;
        case FenetreEchantillonnage::Trace::Paliers: {
            const double suivant = cadre.X(static_cast<double>(i + 1) * pasX);
            surface.Ligne(x, y, suivant, y, couleur);
            if (i + 1 < valeurs.size())
                surface.Ligne(suivant, y, suivant, cadre.Y(valeurs[i + 1]), couleur);
            break;
        }
        case FenetreEchantillonnage::Trace::Lignes:
            if (i + 1 < valeurs.size())
                surface.Ligne(x, y, cadre.X(static_cast<double>(i + 1) * pasX), cadre.Y(valeurs[i + 1]), couleur);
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
    const double fe = m_analyse ? m_analyse->fe : FrequenceEchantillonnage();
    const double duree = static_cast<double>(m_taille) / fe;
    DessinerEchantillons(duree);
    DessinerSpectre(fe);
    DessinerErreur(duree);
}

void FenetreEchantillonnage::DessinerEchantillons(double duree)
{
    const Cadre cadre{HautEchantillons, BasEchantillons, 0, duree, 0, PleineEchelleEntree};
    Graduer(*ImageGraphe, cadre, QStringLiteral("U (V)"), QStringLiteral("t (s)"));
    DessinerSuite(*ImageGraphe, cadre, EchantillonsMontres(), duree / static_cast<double>(m_taille), m_trace, Rouge);
}

// The record analysed; while one fills, the samples so far, so that a slow
// rate shows it is under way.
std::vector<double> FenetreEchantillonnage::EchantillonsMontres() const
{
    if (m_analyse)
        return m_analyse->tensions;
    if (m_enCours)
        return Tensions(m_releve.Lectures(), m_nbBits);
    return {};
}

// From 0 to fe/2, fe/2 marked, and the apparent frequency of the signal
// once its frequency is typed.
void FenetreEchantillonnage::DessinerSpectre(double fe)
{
    SurfaceGraphe &surface = *ImageGraphe;
    const Cadre cadre = m_decibels ? Cadre{HautSpectre, BasSpectre, 0, fe / 2, PlancherDecibels, DecibelsMax}
                                   : Cadre{HautSpectre, BasSpectre, 0, fe / 2, 0, AmplitudeMax};
    Graduer(surface, cadre, m_decibels ? QStringLiteral("A (dBV)") : QStringLiteral("A (V)"),
            QStringLiteral("f (Hz)"));
    surface.Ligne(cadre.X(fe / 2), HautSpectre, cadre.X(fe / 2), BasSpectre, GrisMarque);
    EcrireAligne(surface, cadre.X(fe / 2) - 3, HautSpectre, QStringLiteral("fe/2"), Qt::AlignRight);
    if (const auto signal = FrequenceSignal()) {
        const double apparente = FrequenceApparente(*signal, fe);
        surface.Ligne(cadre.X(apparente), HautSpectre, cadre.X(apparente), BasSpectre, BleuApparente);
    }
    if (!m_analyse)
        return;
    // From bin 1 up: bin 0 holds the mean, which the figures leave out too.
    const Spectre &spectre = m_analyse->spectre;
    const auto valeur = [&](std::size_t rang) {
        return m_decibels ? DecibelsVolt(spectre.amplitudes[rang]) : spectre.amplitudes[rang];
    };
    for (std::size_t k = 1; k < spectre.amplitudes.size(); ++k)
        surface.Ligne(cadre.X(spectre.Frequence(k - 1)), cadre.Y(k == 1 ? cadre.yMin : valeur(k - 1)),
                      cadre.X(spectre.Frequence(k)), cadre.Y(valeur(k)), Rouge);
}

// The error in LSB between the half-LSB lines an ideal converter keeps to.
void FenetreEchantillonnage::DessinerErreur(double duree)
{
    SurfaceGraphe &surface = *ImageGraphe;
    const double echelle = m_analyse ? EchelleLsbEntiere(PlusGrandeErreur(m_analyse->erreursLsb)) : 1;
    const Cadre cadre{HautErreur, BasErreur, 0, duree, -echelle, echelle};
    Graduer(surface, cadre, QStringLiteral("Erreur (LSB)"), QStringLiteral("t (s)"));
    surface.Ligne(Gauche, cadre.Y(0), Droite, cadre.Y(0), Noir);
    for (const double demi : {0.5, -0.5})
        surface.Ligne(Gauche, cadre.Y(demi), Droite, cadre.Y(demi), VertIdeal);
    if (m_analyse)
        DessinerSuite(surface, cadre, m_analyse->erreursLsb, 1 / m_analyse->fe, Trace::Points, Rouge);
}
