/*
 * Builds the sampling and spectrum window: a menu bar, the graph surface with its title, the band
 * of buttons, two zoom buttons and a grid of figure boxes, in a scrolling zone measured in twips.
 * Each setting handler stores its choice in a member, ticks one item of its group, and then either
 * restarts the record through RepartirDeZero or only redraws. The zoom, the wheel and the redraws
 * all work from the span that EtendueMontree returns. The export handlers read the last analysis,
 * m_analyse; without one, the two tables write nothing, while the graph is still saved or copied.
 * Form_Load then sets the defaults on the finished controls.
 */
#include "sampling/fenetre_echantillonnage.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/exportation.h"
#include "core/dialogues/fenetre_unique.h"
#include "core/dialogues/menus.h"
#include "core/dialogues/noms_accessibles.h"
#include "core/dialogues/twips.h"
#include "core/fichiers/tableau_echantillonnage.h"
#include "core/graphe/controles_graphe.h"
#include "core/graphe/fichier_graphe.h"
#include "core/graphe/graphe_png.h"
#include "core/graphe/surface_graphe.h"
#include "core/mesure/nombres.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QWheelEvent>
#include <cmath>

// The window exists once. These three functions reach it, tell whether it is loaded, and unload
// it, all through FenetreUnique.
FenetreEchantillonnage &Echantillonnage() { return FenetreUnique<FenetreEchantillonnage>::Instance(); }
bool EchantillonnageCharge() { return FenetreUnique<FenetreEchantillonnage>::EstChargee(); }
void DechargerEchantillonnage() { FenetreUnique<FenetreEchantillonnage>::Decharger(); }

namespace {

// Indexed by ChoisirTaille with the position of its menu item, so the three items must keep this
// order.
constexpr std::array<std::size_t, 3> Tailles{256, 1024, 4096};
// A step of n keeps one reading in n, so the rate shown for it is the reading rate divided by n;
// ItemsPas has one item per entry, in this order.
constexpr std::array<int, 6> Pas{1, 2, 4, 8, 16, 32};

// The graphs over the whole zone, the figures in its bottom rows, in twips:
// wide and low, so that the window fits a projector's 768 rows with its
// frame and a taskbar.
constexpr int HautFigures = 7200;
// The figures get 9450 − 7200 = 2250 twips. Their lowest row starts at 120 + 2 × 690 = 1500 within
// that band.
constexpr int HauteurZone = 9450;
constexpr int LargeurZone = 12600;
// The zoom's buttons, right of the span written over the samples' graph.
constexpr int HautZoom = 1215;
// The second button starts at 11190 + 330 + 30 = 11550 and ends at 11880, inside the zone's 12600.
constexpr int GaucheZoom = 11190;
constexpr int CoteZoom = 330;

// The rate is rounded to a tenth and written in the locale's format. For example, 100 readings a
// second at a step of 8 gives round(125) / 10 = 12.5 Hz.
QString TextePas(int pas, double lecturesParSeconde)
{
    const QString frequence = QLocale().toString(std::round(lecturesParSeconde / pas * 10) / 10);
    if (pas == 1)
        return QStringLiteral("Toutes les lectures (%1 Hz)").arg(frequence);
    return QStringLiteral("1 lecture sur %1 (%2 Hz)").arg(pas).arg(frequence);
}

} // namespace

FenetreEchantillonnage::FenetreEchantillonnage()
{
    ZoneCliente = CreerZoneDefilante(*this, QStringLiteral("Échantillonnage et spectre"), LargeurZone, HauteurZone);

    // The menus come first because CreerZoom ties its buttons to the zoom actions made in
    // CreerAffichage. The graph comes before the band, which is built on ImageGraphe.
    CreerMenus();
    CreerGraphe();
    CreerBandeau();
    CreerZoom();
    CreerFigures();
    CreerReleve();
}

void FenetreEchantillonnage::CreerMenus()
{
    auto *barre = new QMenuBar(this);
    layout()->setMenuBar(barre);
    Reglage = barre->addMenu(QStringLiteral("Réglages"));
    Reglage->setObjectName(QStringLiteral("Reglage"));
    CreerReglages();
    Affichage = barre->addMenu(QStringLiteral("Affichage"));
    Affichage->setObjectName(QStringLiteral("Affichage"));
    CreerAffichage();
    // Quitter is an action on the bar itself, not inside a menu.
    Quitter = barre->addAction(QStringLiteral("Quitter"), this, &FenetreEchantillonnage::Quitter_Click);
    Quitter->setObjectName(QStringLiteral("Quitter"));
}

void FenetreEchantillonnage::CreerReglages()
{
    Taille = Reglage->addMenu(QStringLiteral("Échantillons"));
    Taille->setObjectName(QStringLiteral("Taille"));
    // Each item passes its index, 0 to 2, which ChoisirTaille uses both as the index into Tailles
    // and as the item to tick.
    Echantillons256 = ChoixDeMenu(Taille, QStringLiteral("Echantillons256"), QStringLiteral("256 échantillons"), this,
                                  [this] { ChoisirTaille(0); });
    Echantillons1024 = ChoixDeMenu(Taille, QStringLiteral("Echantillons1024"), QStringLiteral("1024 échantillons"),
                                   this, [this] { ChoisirTaille(1); });
    Echantillons4096 = ChoixDeMenu(Taille, QStringLiteral("Echantillons4096"), QStringLiteral("4096 échantillons"),
                                   this, [this] { ChoisirTaille(2); });

    Frequence = Reglage->addMenu(QStringLiteral("Fréquence d'échantillonnage"));
    Frequence->setObjectName(QStringLiteral("Frequence"));
    // These items are created without text. NommerPas writes their texts later, because the rates
    // depend on the reading rate.
    for (std::size_t i = 0; i < Pas.size(); ++i)
        ItemsPas[i] = ChoixDeMenu(Frequence, QStringLiteral("Pas%1").arg(Pas[i]), QString(), this,
                                  [this, i] { ChoisirPas(i); });

    Resolution = Reglage->addMenu(QStringLiteral("Résolution"));
    Resolution->setObjectName(QStringLiteral("Resolution"));
    const std::array<QString, 8> noms{QStringLiteral("Un"),   QStringLiteral("Deux"),  QStringLiteral("Trois"),
                                      QStringLiteral("Quatre"), QStringLiteral("Cinq"), QStringLiteral("Six"),
                                      QStringLiteral("Sept"), QStringLiteral("Huit")};
    // The item for n bits is stored at index n − 1, the same index that ChoisirResolution ticks.
    for (int nbBits = 1; nbBits <= 8; ++nbBits)
        ItemsResolution[static_cast<std::size_t>(nbBits - 1)] =
            ChoixDeMenu(Resolution, noms[static_cast<std::size_t>(nbBits - 1)],
                        QString::number(nbBits) + LibelleBits(nbBits), this, [this, nbBits] { ChoisirResolution(nbBits); });

    Reglage->addSeparator();
    // A checkable item, not one of a group. Its click only acts while a measure runs.
    EnContinu = Reglage->addAction(QStringLiteral("En continu"), this, &FenetreEchantillonnage::EnContinu_Click);
    EnContinu->setObjectName(QStringLiteral("EnContinu"));
    EnContinu->setCheckable(true);
}

void FenetreEchantillonnage::CreerAffichage()
{
    // The items follow the order of Trace's values, because ChoisirTrace ticks the item whose
    // index is the cast value.
    Points = ChoixDeMenu(Affichage, QStringLiteral("Points"), QStringLiteral("Points"), this,
                         [this] { ChoisirTrace(Trace::Points); });
    Paliers = ChoixDeMenu(Affichage, QStringLiteral("Paliers"), QStringLiteral("Paliers"), this,
                          [this] { ChoisirTrace(Trace::Paliers); });
    Lignes = ChoixDeMenu(Affichage, QStringLiteral("Lignes"), QStringLiteral("Lignes"), this,
                         [this] { ChoisirTrace(Trace::Lignes); });
    Affichage->addSeparator();
    EchelleDb = Affichage->addAction(QStringLiteral("Échelle en dB"), this, &FenetreEchantillonnage::EchelleDb_Click);
    EchelleDb->setObjectName(QStringLiteral("EchelleDb"));
    EchelleDb->setCheckable(true);
    Affichage->addSeparator();
    ZoomAvant = Affichage->addAction(QStringLiteral("Durée affichée plus courte"), this,
                                     &FenetreEchantillonnage::ZoomAvant_Click);
    ZoomAvant->setObjectName(QStringLiteral("ZoomAvant"));
    // Each zoom has two keys, the plus or minus key and the platform's own zoom key.
    ZoomAvant->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence::ZoomIn});
    ZoomArriere = Affichage->addAction(QStringLiteral("Durée affichée plus longue"), this,
                                       &FenetreEchantillonnage::ZoomArriere_Click);
    ZoomArriere->setObjectName(QStringLiteral("ZoomArriere"));
    ZoomArriere->setShortcuts({QKeySequence(Qt::Key_Minus), QKeySequence::ZoomOut});
    // Also on the window, so that their keys work while the menu is closed.
    addActions({ZoomAvant, ZoomArriere});
}

void FenetreEchantillonnage::CreerGraphe()
{
    ImageGraphe = new SurfaceGraphe(ZoneCliente);
    ImageGraphe->setObjectName(QStringLiteral("ImageGraphe"));
    ImageGraphe->Placer(RectTwips(0, 0, LargeurZone, HauteurZone), false);
    ImageGraphe->DefinirFond(CouleurSysteme(CouleurFondFenetre));
    // The window filters the surface's events so that eventFilter receives its wheel events.
    ImageGraphe->installEventFilter(this);
    TextTitre = CreerTitre(ImageGraphe, RectTwips(960, 360, LargeurZone - 1920, 375));
}

// The buttons are the menu's items, so that both say the same and the
// keyboard reaches them.
void FenetreEchantillonnage::CreerZoom()
{
    const auto bouton = [this](const QString &nom, const QString &texte, QAction *action, int rang) {
        auto *zoom = new QPushButton(texte, ZoneCliente);
        zoom->setObjectName(nom);
        // Rank 0 or 1 places the buttons side by side with a 30-twip gap, each 330 twips wide and
        // 297 high.
        zoom->setGeometry(RectTwips(GaucheZoom + rang * (CoteZoom + 30), HautZoom, CoteZoom, CoteZoom * 0.9));
        // The tooltip repeats the action's text and its first shortcut, for example "Durée
        // affichée plus courte (+)".
        zoom->setToolTip(action->text() + QStringLiteral(" (") + action->shortcut().toString(QKeySequence::NativeText)
                         + u')');
        // A click triggers the action itself, so a button and its menu item run the same handler.
        connect(zoom, &QPushButton::clicked, action, &QAction::trigger);
        return zoom;
    };
    BoutonZoomAvant = bouton(QStringLiteral("BoutonZoomAvant"), QStringLiteral("+"), ZoomAvant, 0);
    BoutonZoomArriere = bouton(QStringLiteral("BoutonZoomArriere"), QStringLiteral("−"), ZoomArriere, 1);
}

void FenetreEchantillonnage::CreerBandeau()
{
    const BandeauGraphe bandeau = CreerBandeauGraphe(ImageGraphe, 1200);
    FrameImpression = bandeau.cadre;
    TextPort = bandeau.ligneEtat;
    BoutonMesure = bandeau.mesure;
    BoutonAnnulStop = bandeau.arreter;
    BoutonImprimer = bandeau.imprimer;
    using F = FenetreEchantillonnage;
    connect(BoutonMesure, &QPushButton::clicked, this, &F::BoutonMesure_Click);
    connect(BoutonAnnulStop, &QPushButton::clicked, this, &F::BoutonAnnulStop_Click);
    connect(BoutonImprimer, &QPushButton::clicked, this, &F::BoutonImprimer_Click);

    // The export menu's button, menu and actions are kept in m_export, which ActiverSauvegarde
    // enables as a whole.
    m_export = CreerMenuExport(*this, bandeau);
    BoutonEnregistrer = m_export.bouton;
    MenuEnregistrer = m_export.menu;
    connect(m_export.enregistrerMesures, &QAction::triggered, this, &F::EnregistrerMesures_Click);
    connect(m_export.copierMesures, &QAction::triggered, this, &F::CopierMesures_Click);
    connect(m_export.enregistrerGraphique, &QAction::triggered, this, &F::EnregistrerGraphique_Click);
    connect(m_export.copierGraphique, &QAction::triggered, this, &F::CopierGraphique_Click);
    // The spectrum is a table of its own, after the samples'.
    QAction *avant = m_export.enregistrerGraphique;
    EnregistrerSpectre = new QAction(QStringLiteral("Enregistrer le spectre..."), this);
    EnregistrerSpectre->setObjectName(QStringLiteral("EnregistrerSpectre"));
    CopierSpectre = new QAction(QStringLiteral("Copier le spectre"), this);
    CopierSpectre->setObjectName(QStringLiteral("CopierSpectre"));
    // Both spectrum actions are inserted before the graph's save item. The separator inserted next
    // then falls between them and that item.
    MenuEnregistrer->insertActions(avant, {EnregistrerSpectre, CopierSpectre});
    MenuEnregistrer->insertSeparator(avant);
    connect(EnregistrerSpectre, &QAction::triggered, this, &F::EnregistrerSpectre_Click);
    connect(CopierSpectre, &QAction::triggered, this, &F::CopierSpectre_Click);
}

// Four columns, three rows under the graphs: the caption above its box.
QLineEdit *FenetreEchantillonnage::CreerFigure(const QString &nom, const QString &legende, int colonne, int rangee)
{
    // Column 3 starts at 300 + 3 × 3075 = 9525 and, being 2775 wide, ends at 12300. Row 2 starts
    // at 120 + 2 × 690 = 1500.
    return CreerCaseFigure(CadreFigures, nom, legende, 300 + 3075.0 * colonne, 120 + 690.0 * rangee, 2775);
}

void FenetreEchantillonnage::CreerFigures()
{
    CadreFigures = new QWidget(ZoneCliente);
    CadreFigures->setObjectName(QStringLiteral("CadreFigures"));
    // The figures' frame covers the zone from HautFigures down to its bottom, below the graphs.
    CadreFigures->setGeometry(RectTwips(0, HautFigures, LargeurZone, HauteurZone - HautFigures));
    TextFe = CreerFigure(QStringLiteral("Fe"), QStringLiteral("Fréquence d'échantillonnage"), 0, 0);
    TextResolutionFrequence =
        CreerFigure(QStringLiteral("ResolutionFrequence"), QStringLiteral("Résolution en fréquence"), 1, 0);
    TextPic = CreerFigure(QStringLiteral("Pic"), QStringLiteral("Pic principal"), 2, 0);
    TextAmplitude = CreerFigure(QStringLiteral("Amplitude"), QStringLiteral("Amplitude"), 3, 0);
    TextFrequenceSignal = CreerFigure(QStringLiteral("FrequenceSignal"), QStringLiteral("Fréquence du signal"), 0, 1);
    // This is the one box the user types into. It takes focus, and each change of its text calls
    // TextFrequenceSignal_Change.
    TextFrequenceSignal->setReadOnly(false);
    TextFrequenceSignal->setFocusPolicy(Qt::StrongFocus);
    TextFrequenceSignal->setPlaceholderText(QStringLiteral("Hz"));
    connect(TextFrequenceSignal, &QLineEdit::textChanged, this, &FenetreEchantillonnage::TextFrequenceSignal_Change);
    TextFrequenceApparente =
        CreerFigure(QStringLiteral("FrequenceApparente"), QStringLiteral("Fréquence apparente"), 1, 1);
    TextErreurEfficace = CreerFigure(QStringLiteral("ErreurEfficace"), QStringLiteral("Erreur efficace"), 2, 1);
    TextErreurIdeale = CreerFigure(QStringLiteral("ErreurIdeale"), QStringLiteral("q/√12"), 3, 1);
    TextSinad = CreerFigure(QStringLiteral("Sinad"), QStringLiteral("SINAD"), 0, 2);
    TextSinadIdeal = CreerFigure(QStringLiteral("SinadIdeal"), QStringLiteral("6,02 n + 1,76 dB"), 1, 2);
    TextEnob = CreerFigure(QStringLiteral("Enob"), QStringLiteral("ENOB"), 2, 2);
}

std::array<QAction *, 3> FenetreEchantillonnage::ItemsTaille() const
{
    // The order matters: CocherSeul ticks items by their position in this array.
    return {Echantillons256, Echantillons1024, Echantillons4096};
}

std::array<QAction *, 3> FenetreEchantillonnage::ItemsTrace() const
{
    return {Points, Paliers, Lignes};
}

void FenetreEchantillonnage::Form_Load()
{
    // The defaults are 1024 samples (index 1), every reading (step 1), 8 bits (index 7) and
    // points. NommerPas writes the rates before the record starts from zero.
    CentrerFenetre(*this);
    CocherSeul(ItemsTaille(), 1);
    CocherSeul(ItemsPas, 0);
    CocherSeul(ItemsResolution, 7);
    CocherSeul(ItemsTrace(), 0);
    NommerPas();
    RepartirDeZero();
    // Names are given only once every control of the window has been created.
    NommerAccessibles(*this);
}

void FenetreEchantillonnage::AvantDechargement()
{
    // A measure under way is ended before the window is unloaded.
    if (m_enCours)
        TerminerMesure();
}

// A new size or rate starts the record again; a record under way goes on.
void FenetreEchantillonnage::ChoisirTaille(std::size_t indexTaille)
{
    m_taille = Tailles[indexTaille];
    CocherSeul(ItemsTaille(), indexTaille);
    RepartirDeZero();
}

void FenetreEchantillonnage::ChoisirPas(std::size_t indexPas)
{
    m_pas = Pas[indexPas];
    CocherSeul(ItemsPas, indexPas);
    RepartirDeZero();
}

// The resolution only masks the readings: the record is read again.
void FenetreEchantillonnage::ChoisirResolution(int nbBits)
{
    m_nbBits = nbBits;
    CocherSeul(ItemsResolution, static_cast<std::size_t>(nbBits - 1));
    // An existing analysis is redone from its raw readings at the same fe, masked to the new
    // number of bits. Without one, only the drawing, the figures and the state line are renewed.
    if (m_analyse)
        m_analyse = Analyser(m_analyse->lectures, m_analyse->fe, m_nbBits);
    Dessiner();
    AfficherFigures();
    EcrireLigneEtat();
}

void FenetreEchantillonnage::EnContinu_Click()
{
    // Unticking while a measure runs ends it only once the record is complete. Otherwise the
    // measure goes on and stops when its record completes.
    if (m_enCours && !EnContinu->isChecked() && m_releve.Complet())
        TerminerMesure();
}

void FenetreEchantillonnage::ChoisirTrace(Trace trace)
{
    m_trace = trace;
    // The enum's value serves as the index of the item in ItemsTrace.
    CocherSeul(ItemsTrace(), static_cast<std::size_t>(trace));
    Dessiner();
}

void FenetreEchantillonnage::EchelleDb_Click()
{
    m_decibels = EchelleDb->isChecked();
    Dessiner();
}

void FenetreEchantillonnage::ZoomAvant_Click()
{
    // The new span is worked out from the one now shown, chosen or default, within m_taille.
    // Storing it makes later drawings keep it.
    m_etendueChoisie = EtendueResserree(EtendueMontree(), m_taille);
    Dessiner();
}

void FenetreEchantillonnage::ZoomArriere_Click()
{
    m_etendueChoisie = EtendueElargie(EtendueMontree(), m_taille);
    Dessiner();
}

// The wheel over the samples' graph zooms it, a step a notch: forward shows
// fewer samples, as in a map.
bool FenetreEchantillonnage::eventFilter(QObject *objet, QEvent *event)
{
    if (objet != ImageGraphe || event->type() != QEvent::Wheel)
        return QDialog::eventFilter(objet, event);
    const auto *molette = static_cast<QWheelEvent *>(event);
    if (!SurLesEchantillons(molette->position().y())) {
        // Outside the samples' graph, any part-step already gathered is dropped. Returning false
        // lets the wheel reach the surface as usual.
        m_molette = 0;
        return false;
    }
    // Small deltas add up until they make whole notches of 120. For example, 300 gives two zooms
    // in and leaves 60 for the next event.
    m_molette += molette->angleDelta().y();
    for (; m_molette >= QWheelEvent::DefaultDeltasPerStep; m_molette -= QWheelEvent::DefaultDeltasPerStep)
        ZoomAvant_Click();
    for (; m_molette <= -QWheelEvent::DefaultDeltasPerStep; m_molette += QWheelEvent::DefaultDeltasPerStep)
        ZoomArriere_Click();
    // The wheel over the samples is consumed here, so it zooms without also reaching the surface.
    return true;
}

void FenetreEchantillonnage::ActiverSauvegarde(bool actif)
{
    // Printing and every export are enabled or disabled together.
    BoutonImprimer->setEnabled(actif);
    ActiverExport(m_export, actif);
}

void FenetreEchantillonnage::NommerPas()
{
    for (std::size_t i = 0; i < Pas.size(); ++i)
        ItemsPas[i]->setText(TextePas(Pas[i], LecturesParSeconde()));
}

void FenetreEchantillonnage::Quitter_Click()
{
    DechargerEchantillonnage();
}

void FenetreEchantillonnage::closeEvent(QCloseEvent *event)
{
    // Closing is accepted and then goes through the same unloading path as Quitter.
    event->accept();
    Quitter_Click();
}

// Return in the signal's frequency confirms what was typed, as it is read at
// each key already; elsewhere it starts a measure, as in the other windows.
void FenetreEchantillonnage::keyPressEvent(QKeyEvent *event)
{
    const bool entree = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (entree && TextFrequenceSignal->hasFocus()) {
        // Accepting the key here keeps the dialog's own handling from starting a measure.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FenetreEchantillonnage::reject()
{
    // Escape must not throw a record away: only Quitter and the close box
    // unload the window.
}

// On paper, the samples' span without the buttons that change it.
void FenetreEchantillonnage::BoutonImprimer_Click()
{
    BoutonZoomAvant->hide();
    BoutonZoomArriere->hide();
    ImprimerSousTitre(*this, *TextTitre, *FrameImpression);
    // The buttons are shown again after printing.
    BoutonZoomAvant->show();
    BoutonZoomArriere->show();
}

void FenetreEchantillonnage::EnregistrerMesures_Click()
{
    // With no analysis there is no table to write.
    if (!m_analyse)
        return;
    const QString chemin =
        DemanderCheminEnregistrement(this, QStringLiteral("Enregistrer les mesures"),
                                     NomFichierEchantillons(m_debut, QStringLiteral("csv")), FiltresMesures());
    // When the path comes back empty, nothing is written.
    if (!chemin.isEmpty())
        EcrireOuSignaler(chemin, TexteEchantillons(*m_analyse, FormatFichier()).toUtf8());
}

void FenetreEchantillonnage::CopierMesures_Click()
{
    if (m_analyse)
        CopierTexte(TexteEchantillons(*m_analyse, FormatPressePapiers()));
}

void FenetreEchantillonnage::EnregistrerSpectre_Click()
{
    if (!m_analyse)
        return;
    const QString chemin = DemanderCheminEnregistrement(this, QStringLiteral("Enregistrer le spectre"),
                                                        NomFichierSpectre(m_debut), FiltresMesures());
    if (!chemin.isEmpty())
        EcrireOuSignaler(chemin, TexteSpectre(m_analyse->spectre, FormatFichier()).toUtf8());
}

void FenetreEchantillonnage::CopierSpectre_Click()
{
    if (m_analyse)
        CopierTexte(TexteSpectre(m_analyse->spectre, FormatPressePapiers()));
}

// The graphs with the title, and the figures as the window shows them.
SourceGraphe FenetreEchantillonnage::Graphique()
{
    SourceGraphe source = SourceDuGraphe(*ImageGraphe, *this, TextTitre);
    // The legend is the figures' text, taken from the boxes in CadreFigures and set on the graph
    // image.
    source.legende = TexteSurGraphe(*CadreFigures, TexteFigures(*CadreFigures, BoitesFigures(), 3), *ImageGraphe);
    return source;
}

void FenetreEchantillonnage::EnregistrerGraphique_Click()
{
    // Unlike the tables, the graph is saved even without an analysis, showing empty graphs.
    const QString chemin =
        DemanderCheminEnregistrement(this, QStringLiteral("Enregistrer le graphique"),
                                     NomFichierEchantillons(m_debut, QStringLiteral("png")), FiltresGraphique());
    if (!chemin.isEmpty())
        EcrireGraphique(chemin, Graphique());
}

void FenetreEchantillonnage::CopierGraphique_Click()
{
    CopierImage(ImageImprimable(Graphique()));
}
