#include "generator/fenetre_cna.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/fenetre_valeur.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/impression.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

void DefinirFond(QWidget &fenetre, const QColor &couleur)
{
    fenetre.setAutoFillBackground(true);
    QPalette fond = fenetre.palette();
    fond.setColor(QPalette::Window, couleur);
    fenetre.setPalette(fond);
}

} // namespace

void FenetreCna::BoutonImprimer_Click()
{
    const QPointer<FenetreCna> fenetre(this);
    Valeur().Texte->setText(QStringLiteral("Donner un titre..."));
    Valeur().exec();
    // The program may have been quit while the title was asked for.
    if (!fenetre || m_dechargee)
        return;
    TextTitre->setText(EtatCommun.Reponse);
    TextTitre->show();
    // Only the outer frame: value frames hidden by maximum speed stay hidden.
    FrameImpression->setVisible(false);
    TextPort->hide();
    BoutonArreter->hide();
    BoutonImprimer->hide();
    BoutonSortir->hide();
    DefinirFond(*this, CouleurSysteme(CouleurTexteTitre));
    ImprimerFenetre(*this);
    if (!fenetre || m_dechargee)
        return;
    TextTitre->hide();
    FrameImpression->setVisible(true);
    TextPort->show();
    BoutonImprimer->show();
    BoutonSortir->show();
    // Off the page only: a maximum-speed run still needs its stop button.
    if (m_vitesseMaximaleEnCours)
        BoutonArreter->show();
    DefinirFond(*this, CouleurSysteme(CouleurBordureInactive));
}
