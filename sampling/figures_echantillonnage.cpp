#include "sampling/fenetre_echantillonnage.h"

#include "core/etat/etat_commun.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"

#include <QLineEdit>
#include <cmath>

namespace {

// What a rate assumed rather than measured adds to its figure.
QString NonMesuree(bool mesuree)
{
    return mesuree ? QString() : QStringLiteral(" (non mesurée)");
}

// A frequency typed in the user's form or with a point.
std::optional<double> LireFrequence(const QString &texte)
{
    bool ok = false;
    double frequence = QLocale().toDouble(texte.trimmed(), &ok);
    if (!ok)
        frequence = QLocale::c().toDouble(texte.trimmed(), &ok);
    if (!ok || !std::isfinite(frequence) || frequence < 0)
        return std::nullopt;
    return frequence;
}

} // namespace

std::vector<QLineEdit *> FenetreEchantillonnage::BoitesFigures() const
{
    return {TextFe,        TextResolutionFrequence, TextPic,        TextAmplitude,
            TextFrequenceSignal, TextFrequenceApparente, TextErreurEfficace, TextErreurIdeale,
            TextSinad,     TextSinadIdeal,          TextEnob};
}

// As the other graph windows', with fe and N, then the count of refreshes
// once a record is full. fe is the one the next record takes, said to be
// assumed until the line's rate is measured, with the decimal mark of the
// figures under the graphs.
void FenetreEchantillonnage::EcrireLigneEtat()
{
    const float fe = static_cast<float>(std::round(FrequenceEchantillonnage() * 10) / 10);
    QString ligne = QStringLiteral("Port: ") + EtatCommun.NomPort + QStringLiteral("    fe:  ") + TexteNombre(fe)
                    + QStringLiteral(" Hz")
                    + NonMesuree(m_lecturesParSeconde.has_value()) + QStringLiteral("    N: ")
                    + FormeNombre(static_cast<double>(m_taille)) + QStringLiteral("    Résolution: ")
                    + FormeNombre(m_nbBits) + LibelleBits(m_nbBits);
    if (m_enCours && EnContinu->isChecked())
        ligne += QStringLiteral("    Mesure: ") + FormeNombre(m_rafraichissements);
    TextPort->setText(ligne);
}

std::optional<double> FenetreEchantillonnage::FrequenceSignal() const
{
    return LireFrequence(TextFrequenceSignal->text());
}

void FenetreEchantillonnage::TextFrequenceSignal_Change()
{
    AfficherFrequenceApparente();
    Dessiner();
}

void FenetreEchantillonnage::AfficherFrequenceApparente()
{
    const auto signal = FrequenceSignal();
    const double fe = m_analyse ? m_analyse->fe : FrequenceEchantillonnage();
    TextFrequenceApparente->setText(TexteHertz(signal ? std::optional(FrequenceApparente(*signal, fe)) : std::nullopt));
}

// The figures of a full record; the ideal ones for the resolution always,
// SINAD's for the full-scale sine it assumes.
void FenetreEchantillonnage::AfficherFigures()
{
    const AnalyseEchantillons *a = m_analyse ? &*m_analyse : nullptr;
    TextFe->setText(a ? TexteHertz(a->fe) + NonMesuree(m_feMesuree) : TexteHertz(std::nullopt));
    TextResolutionFrequence->setText(TexteHertz(a ? std::optional(a->spectre.Resolution()) : std::nullopt));
    TextPic->setText(TextePic(a ? a->pic : std::nullopt));
    TextAmplitude->setText(
        TexteTension(a && a->sinus ? std::optional(a->sinus->amplitude) : std::nullopt));
    TextSinad->setText(TexteDecibels(a ? a->sinadDb : std::nullopt));
    TextEnob->setText(TexteBitsEffectifs(a ? a->bitsEffectifs : std::nullopt));
    TextErreurEfficace->setText(TexteTension(a ? a->erreurEfficace : std::nullopt));
    TextSinadIdeal->setText(TexteDecibels(SinadIdealDb(m_nbBits)) + QStringLiteral(" (pleine échelle)"));
    TextErreurIdeale->setText(TexteTension(ErreurQuantificationIdeale(VoltsEntree(PasResolution(m_nbBits)))));
    AfficherFrequenceApparente();
    for (QLineEdit *boite : BoitesFigures())
        if (boite != TextFrequenceSignal)
            boite->setCursorPosition(0);
}
