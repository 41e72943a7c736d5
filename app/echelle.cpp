/*
 * Keeps the display scale under one key of the INI settings file and words the notice for a capped
 * scale; a stored value is read back through LireEchelle, so it meets the same bounds as the
 * command line.
 */
#include "app/echelle.h"

#include "app/ligne_de_commande.h"
#include "core/ligne/choix_enregistres.h"

#include <QSettings>

namespace {

const QString CleEchelle = QStringLiteral("affichage/echelle");

} // namespace

std::optional<double> EchelleRetenue()
{
    const QSettings reglages(FichierReglages(), QSettings::IniFormat);
    return LireEchelle(reglages.value(CleEchelle).toString());
}

bool RetenirEchelle(double echelle)
{
    QSettings reglages(FichierReglages(), QSettings::IniFormat);
    reglages.setValue(CleEchelle, echelle);
    reglages.sync();
    return reglages.status() == QSettings::NoError;
}

QString AvisEchelle(const EchelleEcran &echelle)
{
    // Equal or higher means nothing was capped, and the empty text makes main's Avertir print
    // nothing.
    if (echelle.appliquee >= echelle.demandee)
        return {};
    return QStringLiteral("l'échelle %1 ne tient pas sur cet écran (%2 × %3 pixels disponibles) : "
                          "échelle %4 appliquée")
        .arg(TexteEchelle(echelle.demandee), QString::number(echelle.zone.width()),
             QString::number(echelle.zone.height()), TexteEchelle(echelle.appliquee));
}
