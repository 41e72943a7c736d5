/*
 * Runs the DAC-to-ADC transfer-characteristic sweep and shows its result. Pressing Mesure sends
 * codes up from 0 one byte at a time. Each reception event drops readings that predate the code or
 * its settling, and averages the rest into one point per code. Each point draws a red step and
 * sends the next code. After CodesBalayes points the sweep ends and the figures are computed, then
 * redrawn as NLD bars and an INL line on a shared scale. A change of setting, a silence, a cut or
 * Annuler ends a sweep early, and every ending sends the output back through EnvoyerSortie.
 */
#include "characteristic/fenetre_caracteristique.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/exportation.h"
#include "core/dialogues/fenetre_unique.h"
#include "core/dialogues/menus.h"
#include "core/dialogues/noms_accessibles.h"
#include "core/dialogues/twips.h"
#include "core/etat/etat_commun.h"
#include "core/fichiers/tableau_caracteristique.h"
#include "core/graphe/axes_graphe.h"
#include "core/graphe/controles_graphe.h"
#include "core/graphe/fichier_graphe.h"
#include "core/graphe/graphe_png.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "core/kestal/reception.h"
#include "core/kestal/surveillance_lectures.h"
#include "core/ligne/port_serie.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

// Every window-level call goes through FenetreUnique, which holds the one instance; Quitter and
// the close box unload it with DechargerCaracteristique.
FenetreCaracteristique &Caracteristique() { return FenetreUnique<FenetreCaracteristique>::Instance(); }
bool CaracteristiqueChargee() { return FenetreUnique<FenetreCaracteristique>::EstChargee(); }
void DechargerCaracteristique() { FenetreUnique<FenetreCaracteristique>::Decharger(); }

namespace {

// Used for the ideal diagonal and for the ±½ LSB guide lines, so that the red measured traces
// stand apart from what they are compared with.
const QColor VertIdeal{0, 128, 0};

// The graph, in pixels: 1.2 pixel a code on both axes, a square.
constexpr double OrigineX = 90;
// Origin of the staircase in pixels, with Y growing downward, which is why Y subtracts.
constexpr double OrigineY = 408;
// Both axes share this factor. For example, code 100 lands at x = 90 + 120 = 210, and a reading of
// 100 lands at y = 408 − 120 = 288.
constexpr double PixelsParCode = 1.2;
// Tick spacing on the staircase axes and, in GraduerEcarts, along the zero lines of both deviation
// graphs.
constexpr int CodesParGraduation = 32;
// The DNL and INL graphs under the staircase, against the same codes: their
// zero lines and the height of their scale on either side.
constexpr double ZeroNld = 500;
// Each deviation graph spans its zero line ± DemiHauteurEcarts pixels. With zero at 500 the DNL
// graph runs from 472 to 528, and the INL graph runs from 552 to 608.
constexpr double ZeroNli = 580;
constexpr double DemiHauteurEcarts = 28;
// The window, in twips: 625 pixels tall under its menu bar, so that with its
// frame it fits a 1024 x 768 projector's screen. The figures stand in a
// column right of the staircase, one under the other, wide enough for the
// longest.
constexpr int LargeurZone = 11400;
// The graph surface is placed over the whole zone, so these two values also size the image that is
// printed or exported.
constexpr int HauteurZone = 9375;
constexpr int GaucheFigures = 6975;
// Rows are stacked from this top inside CadreFigures, one HauteurRangee apart.
constexpr int HautFigures = 1530;
constexpr int LargeurFigure = 4275;
constexpr int HauteurRangee = 690;

// Indexed by the Moyenne menu position: 0 gives 1 reading, 1 gives 4 and 2 gives 16.
constexpr std::array<int, 3> Moyennes{1, 4, 16};

const QString PasDeBoucle =
    QStringLiteral("Pas de boucle : reliez la sortie à l'entrée par un diviseur par deux.");

// Only exactly 1 takes the singular, so the status line reads "1 lecture" but "4 lectures".
QString LibelleLectures(int nombre)
{
    return nombre == 1 ? QStringLiteral(" lecture") : QStringLiteral(" lectures");
}

} // namespace

double FenetreCaracteristique::X(double code)
{
    return OrigineX + PixelsParCode * code;
}

double FenetreCaracteristique::Y(double lecture)
{
    return OrigineY - PixelsParCode * lecture;
}

// The order matters: CreerBandeau places its frame on the surface CreerGraphe made, and
// CreerFigures needs ZoneCliente. The connections make the reception signal drive the sweep and
// let the reading monitor stop it.
FenetreCaracteristique::FenetreCaracteristique()
{
    ZoneCliente = CreerZoneDefilante(*this, QStringLiteral("Caractéristique de transfert"), LargeurZone,
                                   HauteurZone);

    CreerMenus();
    CreerGraphe();
    CreerBandeau();
    CreerFigures();

    using F = FenetreCaracteristique;
    m_surveillance = new SurveillanceLectures(this);
    connect(m_surveillance, &SurveillanceLectures::Silence, this, &F::SurveillanceLectures_Silence);
    connect(m_surveillance, &SurveillanceLectures::Coupure, this, &F::SurveillanceLectures_Coupure);
    connect(&Receptions(), &Reception::OnComm, this, &FenetreCaracteristique::MSComm1_OnComm);
}

// Binds the handler to this window, so each menu choice calls a member directly.
QAction *FenetreCaracteristique::AjouterChoix(QMenu *menu, const QString &nom, const QString &texte,
                                              void (FenetreCaracteristique::*gestionnaire)())
{
    return ChoixDeMenu(menu, nom, texte, this, gestionnaire);
}

void FenetreCaracteristique::CreerMenus()
{
    auto *barre = new QMenuBar(this);
    layout()->setMenuBar(barre);

    Reglage = barre->addMenu(QStringLiteral("Réglages"));
    Reglage->setObjectName(QStringLiteral("Reglage"));
    Resolution = Reglage->addMenu(QStringLiteral("Résolution"));
    Resolution->setObjectName(QStringLiteral("Resolution"));
    using F = FenetreCaracteristique;
    // Positions in the Résolution menu follow the bit count. ItemsResolution relies on index =
    // bits − 1.
    Un = AjouterChoix(Resolution, QStringLiteral("Un"), QStringLiteral("1 bit"), &F::Un_Click);
    Deux = AjouterChoix(Resolution, QStringLiteral("Deux"), QStringLiteral("2 bits"), &F::Deux_Click);
    Trois = AjouterChoix(Resolution, QStringLiteral("Trois"), QStringLiteral("3 bits"), &F::Trois_Click);
    Quatre = AjouterChoix(Resolution, QStringLiteral("Quatre"), QStringLiteral("4 bits"), &F::Quatre_Click);
    Cinq = AjouterChoix(Resolution, QStringLiteral("Cinq"), QStringLiteral("5 bits"), &F::Cinq_Click);
    Six = AjouterChoix(Resolution, QStringLiteral("Six"), QStringLiteral("6 bits"), &F::Six_Click);
    Sept = AjouterChoix(Resolution, QStringLiteral("Sept"), QStringLiteral("7 bits"), &F::Sept_Click);
    Huit = AjouterChoix(Resolution, QStringLiteral("Huit"), QStringLiteral("8 bits"), &F::Huit_Click);

    Moyenne = Reglage->addMenu(QStringLiteral("Moyenne"));
    Moyenne->setObjectName(QStringLiteral("Moyenne"));
    Lecture1 = AjouterChoix(Moyenne, QStringLiteral("Lecture1"), QStringLiteral("1 lecture"), &F::Lecture1_Click);
    Lectures4 = AjouterChoix(Moyenne, QStringLiteral("Lectures4"), QStringLiteral("4 lectures"), &F::Lectures4_Click);
    Lectures16 =
        AjouterChoix(Moyenne, QStringLiteral("Lectures16"), QStringLiteral("16 lectures"), &F::Lectures16_Click);

    // Quitter sits on the menu bar itself, not in a submenu, so one click unloads the window.
    Quitter = barre->addAction(QStringLiteral("Quitter"), this, &F::Quitter_Click);
    Quitter->setObjectName(QStringLiteral("Quitter"));
}

void FenetreCaracteristique::CreerGraphe()
{
    ImageGraphe = new SurfaceGraphe(ZoneCliente);
    ImageGraphe->setObjectName(QStringLiteral("ImageGraphe"));
    // The surface covers the whole client zone; the title, the bandeau and the figures frame are
    // drawn over it.
    ImageGraphe->Placer(RectTwips(0, 0, LargeurZone, HauteurZone), false);
    ImageGraphe->DefinirFond(CouleurSysteme(CouleurFondFenetre));

    TextTitre = CreerTitre(ImageGraphe, RectTwips(960, 360, 7935, 375));
}

void FenetreCaracteristique::CreerBandeau()
{
    // The bandeau's buttons and status line are kept under the names the handlers below use.
    const BandeauGraphe bandeau = CreerBandeauGraphe(ImageGraphe, 1200);
    FrameImpression = bandeau.cadre;
    TextPort = bandeau.ligneEtat;
    BoutonMesure = bandeau.mesure;
    BoutonAnnulStop = bandeau.arreter;
    BoutonImprimer = bandeau.imprimer;
    connect(BoutonMesure, &QPushButton::clicked, this, &FenetreCaracteristique::BoutonMesure_Click);
    connect(BoutonAnnulStop, &QPushButton::clicked, this, &FenetreCaracteristique::BoutonAnnulStop_Click);
    connect(BoutonImprimer, &QPushButton::clicked, this, &FenetreCaracteristique::BoutonImprimer_Click);

    // Kept as a member because ActiverExport later turns its save and copy actions on or off as a
    // whole.
    m_export = CreerMenuExport(*this, bandeau);
    BoutonEnregistrer = m_export.bouton;
    MenuEnregistrer = m_export.menu;
    using F = FenetreCaracteristique;
    connect(m_export.enregistrerMesures, &QAction::triggered, this, &F::EnregistrerMesures_Click);
    connect(m_export.copierMesures, &QAction::triggered, this, &F::CopierMesures_Click);
    connect(m_export.enregistrerGraphique, &QAction::triggered, this, &F::EnregistrerGraphique_Click);
    connect(m_export.copierGraphique, &QAction::triggered, this, &F::CopierGraphique_Click);
}

// One under the other: the caption above its box.
QLineEdit *FenetreCaracteristique::CreerFigure(const QString &nom, const QString &legende, int rangee)
{
    // Row n sits HauteurRangee × n twips from the frame top. For example, row 5 (Codes manquants)
    // starts 3450 twips down.
    return CreerCaseFigure(CadreFigures, nom, legende, 0, HauteurRangee * rangee, LargeurFigure);
}

void FenetreCaracteristique::CreerFigures()
{
    CadreFigures = new QWidget(ZoneCliente);
    CadreFigures->setObjectName(QStringLiteral("CadreFigures"));
    // Six rows tall, matching the six figures created below.
    CadreFigures->setGeometry(RectTwips(GaucheFigures, HautFigures, LargeurFigure, 6 * HauteurRangee));
    TextQuantum = CreerFigure(QStringLiteral("Quantum"), QStringLiteral("Quantum"), 0);
    TextDecalage = CreerFigure(QStringLiteral("Decalage"), QStringLiteral("Décalage"), 1);
    TextErreurGain = CreerFigure(QStringLiteral("ErreurGain"), QStringLiteral("Erreur de gain"), 2);
    TextNld = CreerFigure(QStringLiteral("Nld"), QStringLiteral("NLD"), 3);
    TextNli = CreerFigure(QStringLiteral("Nli"), QStringLiteral("NLI"), 4);
    TextCodesManquants = CreerFigure(QStringLiteral("CodesManquants"), QStringLiteral("Codes manquants"), 5);
}

// Index i is the choice for i + 1 bits, so CocherSeul can take nbBits − 1.
std::array<QAction *, 8> FenetreCaracteristique::ItemsResolution() const
{
    return {Un, Deux, Trois, Quatre, Cinq, Six, Sept, Huit};
}

std::array<QAction *, 3> FenetreCaracteristique::ItemsMoyenne() const
{
    return {Lecture1, Lectures4, Lectures16};
}

std::vector<QLineEdit *> FenetreCaracteristique::BoitesFigures() const
{
    // The same order as the rows, used for clearing, for the cursor reset and for the exported
    // legend.
    return {TextQuantum, TextDecalage, TextErreurGain, TextNld, TextNli, TextCodesManquants};
}

// Sets the check marks only: index 7 is "8 bits" and index 1 is "4 lectures". Then it draws the
// empty graphs and fills the status line.
void FenetreCaracteristique::Form_Load()
{
    CentrerFenetre(*this);
    CocherSeul(ItemsResolution(), 7);
    CocherSeul(ItemsMoyenne(), 1);
    Repere();
    EcrireLigneEtat();
    NommerAccessibles(*this);
}

// Ending a sweep here sends the output back before the window goes away.
void FenetreCaracteristique::AvantDechargement()
{
    if (m_enCours)
        TerminerMesure(false);
}

// A new setting ends a sweep under way: its points were taken with the old one.
void FenetreCaracteristique::ChoisirResolution(int nbBits)
{
    if (m_enCours)
        TerminerMesure(false);
    m_nbBits = nbBits;
    // For example, 3 bits checks Trois at index 2 and clears the other seven.
    CocherSeul(ItemsResolution(), static_cast<std::size_t>(nbBits - 1));
    // Repere throws away the points of an earlier sweep, since they were read at another setting.
    Repere();
    EcrireLigneEtat();
}

void FenetreCaracteristique::ChoisirMoyenne(std::size_t indexMoyenne)
{
    if (m_enCours)
        TerminerMesure(false);
    // The only callers pass 0, 1 or 2, which stay inside the three-entry table.
    m_lecturesMoyennees = Moyennes[indexMoyenne];
    CocherSeul(ItemsMoyenne(), indexMoyenne);
    Repere();
    EcrireLigneEtat();
}

void FenetreCaracteristique::Un_Click() { ChoisirResolution(1); }
void FenetreCaracteristique::Deux_Click() { ChoisirResolution(2); }
void FenetreCaracteristique::Trois_Click() { ChoisirResolution(3); }
void FenetreCaracteristique::Quatre_Click() { ChoisirResolution(4); }
void FenetreCaracteristique::Cinq_Click() { ChoisirResolution(5); }
void FenetreCaracteristique::Six_Click() { ChoisirResolution(6); }
void FenetreCaracteristique::Sept_Click() { ChoisirResolution(7); }
void FenetreCaracteristique::Huit_Click() { ChoisirResolution(8); }

void FenetreCaracteristique::Lecture1_Click() { ChoisirMoyenne(0); }
void FenetreCaracteristique::Lectures4_Click() { ChoisirMoyenne(1); }
void FenetreCaracteristique::Lectures16_Click() { ChoisirMoyenne(2); }

// As the acquisition window's, with the readings averaged in place of the
// time base, and the progress of the sweep once one has started.
void FenetreCaracteristique::EcrireLigneEtat()
{
    // Rebuilt from scratch on every call, so it always reflects the current port, resolution and
    // averaging.
    QString ligne = QStringLiteral("Port: ") + EtatCommun.NomPort + QStringLiteral("    Résolution: ")
                    + FormeNombre(m_nbBits) + LibelleBits(m_nbBits) + QStringLiteral("    Moyenne: ")
                    + FormeNombre(m_lecturesMoyennees) + LibelleLectures(m_lecturesMoyennees);
    // Progress appears only once a sweep has started. It stays after the sweep ends, showing how
    // many points were kept, until Repere clears the flag.
    if (m_balayageCommence)
        ligne += QStringLiteral("    Mesure: ") + FormeNombre(static_cast<double>(m_points.size()))
                 + QStringLiteral(" /") + FormeNombre(CodesBalayes);
    TextPort->setText(ligne);
}

void FenetreCaracteristique::Quitter_Click()
{
    DechargerCaracteristique();
}

void FenetreCaracteristique::closeEvent(QCloseEvent *event)
{
    // The event is accepted and unloading goes through the same path as the Quitter menu.
    event->accept();
    Quitter_Click();
}

void FenetreCaracteristique::reject()
{
    // Escape must not throw a sweep away: only Quitter and the close box
    // unload the window.
}


// Resets to empty graphs on scale 1 with no points and no figures. It does not stop a sweep, so
// callers end one first when needed.
void FenetreCaracteristique::Repere()
{
    Dessiner(1);
    m_balayageCommence = false;
    m_points.clear();
    ViderFigures();
    BoutonImprimer->setEnabled(false);
    ActiverExport(m_export, false);
}

// The empty graphs, the deviations on the given scale.
void FenetreCaracteristique::Dessiner(double echelleEcarts)
{
    // Everything is erased before the axes, the ideal diagonal and both deviation frames are
    // redrawn. Red traces must be drawn again afterwards.
    ImageGraphe->Effacer();
    ImageGraphe->DefinirCouleurAvantPlan(Noir);
    Graduer();
    ImageGraphe->Ligne(X(0), Y(0), X(CodeMax), Y(CodeMax), VertIdeal);
    GraduerEcarts(Ecart::Nld, echelleEcarts);
    GraduerEcarts(Ecart::Nli, echelleEcarts);
}

// Codes graduated every 32 on both axes, the output voltage under the codes,
// the input voltage at the right.
void FenetreCaracteristique::Graduer()
{
    // Both axes count codes 0 to CodeMax. Each has a second scale in volts, two decimals for the
    // output and one for the input.
    const AxeGradue codes{0, CodeMax, CodesParGraduation, QStringLiteral("Code envoyé au CNA (tension de sortie)"),
                          EchelleSeconde{0, PleineEchelleSortie, 2, QStringLiteral("V")}};
    const AxeGradue lectures{0, CodeMax, CodesParGraduation, QStringLiteral("Lecture du CAN (tension d'entrée à droite)"),
                             EchelleSeconde{0, PleineEchelleEntree, 1, QStringLiteral("V")}};
    // Top-left is (code 0, reading CodeMax) and bottom-right is (CodeMax, 0), because Y grows
    // downward.
    const QRectF trace(QPointF(X(0), Y(CodeMax)), QPointF(X(CodeMax), Y(0)));
    AxesGraphe::AutourDe(trace, codes, lectures, ImageGraphe->font(), QLocale()).Tracer(*ImageGraphe);
}

// A small graph against the same codes: its zero line, its scale, and the
// half-LSB lines a datasheet draws.
void FenetreCaracteristique::GraduerEcarts(Ecart ecart, double echelle)
{
    const double zero = YEcart(ecart, 0, echelle);
    // The vertical scale bar runs from +echelle to −echelle, the full height of the small graph.
    const double haut = YEcart(ecart, echelle, echelle), bas = YEcart(ecart, -echelle, echelle);
    ImageGraphe->Ligne(X(0), haut, X(0), bas, Noir);
    // The zero line reaches CodeMax + 1, because the last step, one code wide, ends there.
    ImageGraphe->Ligne(X(0), zero, X(CodeMax + 1), zero, Noir);
    for (int code = 0; code <= CodeMax + 1; code += CodesParGraduation)
        ImageGraphe->Ligne(X(code), zero, X(code), zero + 3, Noir);
    // On scale 1 these lines sit 14 pixels each side of zero. On a scale of 4 they sit 3.5 pixels
    // away.
    for (const double demi : {0.5, -0.5})
        ImageGraphe->Ligne(X(0), YEcart(ecart, demi, echelle), X(CodeMax + 1), YEcart(ecart, demi, echelle),
                           VertIdeal);
    EcrireAligne(*ImageGraphe, X(CodeMax + 1) + 4, YEcart(ecart, 0.5, echelle), QStringLiteral("±½ LSB"),
                 Qt::AlignLeft | Qt::AlignVCenter);
    EcrireAligne(*ImageGraphe, X(0) - 6, haut, FormeNombre(echelle), Qt::AlignRight | Qt::AlignVCenter);
    EcrireAligne(*ImageGraphe, X(0) - 6, bas, FormeNombre(-echelle), Qt::AlignRight | Qt::AlignVCenter);
    // The graph's name goes at the far left, just above its zero line.
    EcrireAligne(*ImageGraphe, 20, zero - 6, ecart == Ecart::Nld ? QStringLiteral("NLD (LSB)") : QStringLiteral("NLI (LSB)"),
                 Qt::AlignLeft | Qt::AlignVCenter);
}

double FenetreCaracteristique::YEcart(Ecart ecart, double lsb, double echelle)
{
    const double zero = ecart == Ecart::Nld ? ZeroNld : ZeroNli;
    // Values beyond the scale are pinned to its edge rather than drawn outside the frame. For
    // example, with zero 500 and scale 2, 1 LSB gives 486, and 5 LSB clamps to 472.
    return zero - std::clamp(lsb / echelle, -1.0, 1.0) * DemiHauteurEcarts;
}

void FenetreCaracteristique::BoutonMesure_Click()
{
    // Clears any earlier result before starting. m_debut then dates the file names offered on
    // export.
    Repere();
    m_debut = QDateTime::currentDateTime();
    m_balayageCommence = true;
    m_enCours = true;
    BoutonMesure->setEnabled(false);
    BoutonAnnulStop->setEnabled(true);
    // Monitoring starts before the first code goes out, so a box that never answers ends the
    // sweep.
    m_surveillance->Demarrer();
    EnvoyerCode(0);
}

void FenetreCaracteristique::EnvoyerCode(int code)
{
    // A fresh accumulator for this code, waiting for the byte to leave. Pending discards are reset
    // so a count from the previous code does not carry over.
    m_moyenne = MoyenneCode(code, m_nbBits);
    m_attente = Attente::Ligne;
    m_aEcarter = 0;
    Liaison().EcrireOctet(static_cast<quint8>(code));
    EcrireLigneEtat();
}

// Until the line has carried the code every reading predates it. Then the
// readings that arrive within the settling time are left out, as a USB
// bridge may have held them since before the DAC moved. A reading is taken
// to arrive when it is handled or, if the program was busy, before: at each
// of the two instants, those already waiting go too.
bool FenetreCaracteristique::LectureAvantLeCode()
{
    // Readings counted as stale are dropped one per call before any state is checked.
    if (m_aEcarter > 0) {
        --m_aEcarter;
        return true;
    }
    switch (m_attente) {
    case Attente::Ligne:
        // While the port still reports bytes ahead, the code has not left, so this reading cannot
        // reflect it.
        if (Liaison().OctetsEnAvance() > 0)
            return true;
        // The settling clock starts from the first reading after the code has gone out, and the
        // readings already queued are marked to drop.
        m_depuisLeCode.start();
        EcarterLesLecturesEnAttente(Attente::Stabilisation);
        return true;
    case Attente::Stabilisation:
        // Readings handled before StabilisationMs has passed since the code left are dropped.
        if (m_depuisLeCode.elapsed() < StabilisationMs)
            return true;
        // At the end of settling, the readings queued at that instant are dropped too. Only the
        // ones after them count.
        EcarterLesLecturesEnAttente(Attente::Lectures);
        return true;
    case Attente::Lectures:
        break;
    }
    // Only in the Lectures state, with nothing left to drop, is a reading kept.
    return false;
}

void FenetreCaracteristique::EcarterLesLecturesEnAttente(Attente suivante)
{
    m_attente = suivante;
    // The queue length at this moment becomes the number of coming calls to ignore.
    m_aEcarter = Liaison().OctetsEnAttenteEntree();
}

void FenetreCaracteristique::MSComm1_OnComm()
{
    // Other port events, and any reading outside a sweep, leave the sweep untouched.
    if (!m_enCours || Liaison().CodeEvenement() != PortSerie::EvenementReception)
        return;
    // Every reading, even one about to be dropped, tells the monitor the box is alive.
    m_surveillance->Lecture();
    if (LectureAvantLeCode())
        return;
    m_moyenne.Ajouter(EtatCommun.ValeurEntree);
    // A point is taken on the reading that brings the count to the setting. With 4 lectures that
    // is the fourth kept reading, and later calls start a new code.
    if (m_moyenne.Nombre() == m_lecturesMoyennees)
        PointMesure();
}

// Each point advances the sweep. It is stored, drawn, then either ends the sweep at CodesBalayes
// points or sends the code after its own.
void FenetreCaracteristique::PointMesure()
{
    const PointCaracteristique point = m_moyenne.Point();
    m_points.push_back(point);
    DessinerMarche(point);
    if (static_cast<int>(m_points.size()) == CodesBalayes)
        TerminerMesure(true);
    else
        EnvoyerCode(point.code + 1);
}

// One DAC code wide, at the output code it reads, in 8-bit codes.
void FenetreCaracteristique::DessinerMarche(const PointCaracteristique &point)
{
    // The reading is scaled by PasResolution for the chosen bit count, putting every resolution on
    // the same 8-bit axes.
    const double hauteur = point.sortie * PasResolution(m_nbBits);
    ImageGraphe->Ligne(X(point.code), Y(hauteur), X(point.code + 1), Y(hauteur), Rouge);
}

void FenetreCaracteristique::SurveillanceLectures_Silence()
{
    if (!m_enCours)
        return;
    // The message is written after TerminerMesure, which rewrites the status line; the other order
    // would hide it.
    TerminerMesure(false);
    TextPort->setText(PasDeLecture);
}

// The box went away and may be back with another output: the readings on
// either side of the gap do not make one sweep.
void FenetreCaracteristique::SurveillanceLectures_Coupure()
{
    if (!m_enCours)
        return;
    TerminerMesure(false);
    TextPort->setText(MesureCoupee);
}

// The output goes back to the value the main window shows.
void FenetreCaracteristique::TerminerMesure(bool complete)
{
    // The flag goes first so that readings arriving during the rest of this call are ignored.
    m_enCours = false;
    m_surveillance->Arreter();
    EnvoyerSortie();
    BoutonAnnulStop->setEnabled(false);
    BoutonMesure->setEnabled(true);
    // Print and export are offered only for a full sweep, since a partial one has no figures.
    BoutonImprimer->setEnabled(complete);
    ActiverExport(m_export, complete);
    EcrireLigneEtat();
    if (complete)
        AfficherFigures();
}

void FenetreCaracteristique::BoutonAnnulStop_Click()
{
    if (m_enCours)
        TerminerMesure(false);
}

void FenetreCaracteristique::AfficherFigures()
{
    // Figures yields nothing when the points show no loop. The message then replaces the status
    // line and the boxes stay empty.
    const auto figures = Figures(m_points, m_nbBits);
    if (!figures) {
        TextPort->setText(PasDeBoucle);
        return;
    }
    DessinerEcarts(*figures);
    TextQuantum->setText(TexteQuantum(*figures));
    TextDecalage->setText(TexteLsb(figures->decalageLsb));
    TextErreurGain->setText(TextePourcent(figures->erreurGainPourcent));
    TextNld->setText(TexteExtremesLsb(figures->nldLsb));
    TextNli->setText(TexteExtremesLsb(figures->nliLsb));
    TextCodesManquants->setText(TexteCodesManquants(figures->codesManquants));
    // Long texts would otherwise show their end. Moving each cursor to 0 shows their start.
    for (QLineEdit *boite : BoitesFigures())
        boite->setCursorPosition(0);
}

// The staircase again, with the DNL as bars at the middle of each ideal step
// and the INL as a line through the ideal transitions, on a scale that holds
// them both: each as the boxes show it.
void FenetreCaracteristique::DessinerEcarts(const FiguresCaracteristique &figures)
{
    const auto plusGrand = [](const std::optional<ExtremesLsb> &e) { return e ? e->PlusGrand() : 0.0; };
    // A missing NLD or INL counts as 0, so the scale then rests on the other alone.
    const double echelle = EchelleLsbEntiere(std::max(plusGrand(figures.nldLsb), plusGrand(figures.nliLsb)));
    // Dessiner erases the staircase, so the steps are drawn again on the new scale before the
    // deviations.
    Dessiner(echelle);
    for (const PointCaracteristique &point : m_points)
        DessinerMarche(point);
    const double pas = figures.pasCodes;
    // Half a step wide, at least one pixel. A step of 32 codes gives 32 × 1.2 / 2 = 19 pixels, and
    // a step of 1 code gives 0, raised to 1.
    const int largeurBarre = std::max(1, static_cast<int>(pas * PixelsParCode / 2));
    for (const EcartCode &barre : BarresNld(figures))
        DessinerBarre(X((barre.code + 0.5) * pas), largeurBarre, YEcart(Ecart::Nld, 0, echelle),
                      YEcart(Ecart::Nld, barre.lsb, echelle));
    // Each segment joins two consecutive INL points, so fewer than two points draw nothing.
    for (std::size_t i = 0; i + 1 < figures.nli.size(); ++i) {
        const EcartCode &de = figures.nli[i], &a = figures.nli[i + 1];
        // Values are rounded to the hundredth, as in the boxes, so the line and the figures agree.
        ImageGraphe->Ligne(X(TransitionIdeale(de.code, pas)), YEcart(Ecart::Nli, AuCentieme(de.lsb), echelle),
                           X(TransitionIdeale(a.code, pas)), YEcart(Ecart::Nli, AuCentieme(a.lsb), echelle), Rouge);
    }
}

// A bar from its foot to its end and no further, one column of pixels at a
// time: a wide pen's square cap would stretch it by half its width.
void FenetreCaracteristique::DessinerBarre(double centre, int largeur, double pied, double bout)
{
    // For example, centre 100.3 and width 19 give 100.3 − 9.5 = 90.8, rounded to 91, so columns 91
    // to 109 are drawn.
    const int gauche = static_cast<int>(std::lround(centre - largeur / 2.0));
    for (int colonne = gauche; colonne < gauche + largeur; ++colonne)
        ImageGraphe->Ligne(colonne, pied, colonne, bout, Rouge);
}

void FenetreCaracteristique::ViderFigures()
{
    for (QLineEdit *boite : BoitesFigures())
        boite->clear();
}

void FenetreCaracteristique::BoutonImprimer_Click()
{
    // Prints the graph under the title, in the frame the bandeau set aside.
    ImprimerSousTitre(*this, *TextTitre, *FrameImpression);
}

void FenetreCaracteristique::EnregistrerMesures_Click()
{
    // The name offered is built from the start of the sweep. An empty path means the dialog was
    // cancelled and nothing is written.
    const QString chemin =
        DemanderCheminEnregistrement(this, QStringLiteral("Enregistrer les mesures"),
                                     NomFichierCaracteristique(m_debut, QStringLiteral("csv")), FiltresMesures());
    if (!chemin.isEmpty())
        EcrireOuSignaler(chemin, TexteCaracteristique(m_points, FormatFichier()).toUtf8());
}

void FenetreCaracteristique::CopierMesures_Click()
{
    CopierTexte(TexteCaracteristique(m_points, FormatPressePapiers()));
}

// The graphs with the title, and the figures as the window shows them.
SourceGraphe FenetreCaracteristique::Graphique()
{
    // The image is taken as drawn now: after a full sweep it holds the deviations on their chosen
    // scale.
    SourceGraphe source = SourceDuGraphe(*ImageGraphe, *this, TextTitre);
    // The legend is built from the six boxes in their on-screen order, so an unfinished sweep
    // exports empty figures.
    source.legende = TexteSurGraphe(*CadreFigures, TexteFigures(*CadreFigures, BoitesFigures(), 1), *ImageGraphe);
    return source;
}

void FenetreCaracteristique::EnregistrerGraphique_Click()
{
    const QString chemin =
        DemanderCheminEnregistrement(this, QStringLiteral("Enregistrer le graphique"),
                                     NomFichierCaracteristique(m_debut, QStringLiteral("png")), FiltresGraphique());
    if (!chemin.isEmpty())
        EcrireGraphique(chemin, Graphique());
}

void FenetreCaracteristique::CopierGraphique_Click()
{
    // The clipboard gets the same image the PNG export writes.
    CopierImage(ImageImprimable(Graphique()));
}
