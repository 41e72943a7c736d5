/*
 * Builds the signal generator's dialog in code: a menu bar, then a fixed-size client area laid out
 * in twips. The client area holds two minus/plus button rows around read-only displays with an
 * eight-box binary view between them, the graph surface, the playback and print buttons, and two
 * precise timers. Callers reach the one window through Cna, CnaChargee and DechargerCna. Form_Load
 * must follow construction: it resets the shared settings in EtatCommun, sizes and centres the
 * window, shows the output value, draws the grid and fills the sample table with the predefined
 * sine. Init redraws the stored table in yellow, while TracerEtStocker draws a new shape in red
 * and writes it, rounded, into EtatCommun.Echantillons.
 */
#include "generator/fenetre_cna.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/fenetre_unique.h"
#include "core/dialogues/noms_accessibles.h"
#include "core/dialogues/twips.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/controles_graphe.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "core/mesure/nombres.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// These three only forward to FenetreUnique<FenetreCna>, so every caller works on the same window
// object.
FenetreCna &Cna() { return FenetreUnique<FenetreCna>::Instance(); }
bool CnaChargee() { return FenetreUnique<FenetreCna>::EstChargee(); }
void DechargerCna() { FenetreUnique<FenetreCna>::Decharger(); }

namespace {

using Gestionnaire = void (FenetreCna::*)();

// Sets the object name and returns the same pointer, so a control can be created, named and stored
// in one expression.
template <typename Controle>
Controle *Nommer(Controle *controle, const QString &nom)
{
    controle->setObjectName(nom);
    return controle;
}

// A plain menu item wired straight to the handler; the bool that triggered carries is dropped,
// since the handler takes no argument.
QAction *Element(QMenu *menu, const QString &nom, const QString &texte, FenetreCna *fenetre,
                 Gestionnaire gestionnaire)
{
    QAction *action = Nommer(menu->addAction(texte), nom);
    QObject::connect(action, &QAction::triggered, fenetre, gestionnaire);
    return action;
}

// Qt flips a checkable item's mark before triggered; the mark goes back to
// what it was, so that only the handler sets it and can read it as it was.
QAction *ElementCoche(QMenu *menu, const QString &nom, const QString &texte, FenetreCna *fenetre,
                      Gestionnaire gestionnaire)
{
    QAction *action = Nommer(menu->addAction(texte), nom);
    action->setCheckable(true);
    QObject::connect(action, &QAction::triggered, fenetre, [action, fenetre, gestionnaire](bool coche) {
        // For example, clicking an unchecked item arrives with coche true; the mark goes back to
        // false before the handler runs, and the handler then decides whether to check it.
        action->setChecked(!coche);
        (fenetre->*gestionnaire)();
    });
    return action;
}

QMenu *SousMenu(QWidget *parent, const QString &nom, const QString &texte)
{
    auto *menu = Nommer(new QMenu(texte, parent), nom);
    // The popup and its entry in the parent menu get the same name, so either can be found by it.
    menu->menuAction()->setObjectName(nom);
    return menu;
}

void Colorer(QWidget *controle, QPalette::ColorRole role, const QColor &couleur)
{
    QPalette palette = controle->palette();
    palette.setColor(role, couleur);
    controle->setPalette(palette);
    // Without auto-fill, a plain widget does not paint its Window role and the parent's background
    // shows through.
    controle->setAutoFillBackground(true);
}

// A read-only display: disabled like its model, but still legible.
QLineEdit *Afficheur(QWidget *parent, const QString &nom, const QRect &zone, bool gras)
{
    auto *boite = Nommer(new QLineEdit(parent), nom);
    boite->setGeometry(zone);
    boite->setAlignment(Qt::AlignCenter);
    boite->setEnabled(false);
    QFont police = boite->font();
    police.setBold(gras);
    boite->setFont(police);
    QPalette palette = boite->palette();
    // Only the disabled Text role changes, replacing the style's greyed text; the box stays
    // disabled so nothing can be typed into it.
    palette.setColor(QPalette::Disabled, QPalette::Text, Noir);
    boite->setPalette(palette);
    return boite;
}

// The box's font, made small enough for its text to show whole: a line edit
// keeps two pixels either side of its text and one for the cursor.
QFont PoliceAjustee(const QLineEdit &boite)
{
    QFont police = boite.font();
    // Shrinks by half a point while the text plus 5 pixels is wider than the box, stopping at 6
    // points, where the text may still overflow. A font sized in pixels reports -1 here and comes
    // back unchanged.
    while (QFontMetrics(police).horizontalAdvance(boite.text()) + 5 > boite.width() && police.pointSizeF() > 6)
        police.setPointSizeF(police.pointSizeF() - 0.5);
    return police;
}

QPushButton *Bouton(QWidget *parent, const QString &nom, const QString &texte, const QRect &zone,
                    const QString &bulle = {})
{
    auto *bouton = Nommer(new QPushButton(texte, parent), nom);
    bouton->setGeometry(zone);
    // An empty bulle sets an empty tooltip, so the buttons given none show none.
    bouton->setToolTip(bulle);
    return bouton;
}

QTimer *Minuterie(QObject *parent, const QString &nom, int intervalleMs)
{
    auto *minuterie = Nommer(new QTimer(parent), nom);
    // Precise timers keep millisecond accuracy where the platform allows it, which matters for
    // Timer's 1 ms interval.
    minuterie->setTimerType(Qt::PreciseTimer);
    minuterie->setInterval(intervalleMs);
    return minuterie;
}

} // namespace

FenetreCna::FenetreCna()
{
    setWindowTitle(QStringLiteral("Conversion Numérique - Analogique"));
    setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));
    Colorer(this, QPalette::Window, CouleurSysteme(CouleurFaceBouton));

    BarreMenus = Nommer(new QMenuBar(this), QStringLiteral("BarreMenus"));
    Client = Nommer(new QWidget(this), QStringLiteral("Client"));
    Client->setFixedSize(TailleTwips(9510, 6480));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    // The menu bar goes above the layout's items, outside its zero margins.
    disposition->setMenuBar(BarreMenus);
    disposition->addWidget(Client);
    // With a fixed size constraint, the dialog is exactly the menu bar plus the client area, and
    // the user cannot resize it.
    disposition->setSizeConstraint(QLayout::SetFixedSize);

    ConstruireMenus();

    TextPort = CreerLigneEtat(Client, RectTwips(120, 120, 9255, 285));
    // The title's rectangle overlaps the status line from 1560 twips on. As a later sibling, the
    // title is drawn on top there.
    TextTitre = CreerTitre(Client, RectTwips(1560, 120, 7935, 375));

    ConstruirePanneau();

    ImageGraphe = Nommer(new SurfaceGraphe(Client), QStringLiteral("ImageGraphe"));
    ImageGraphe->Placer(RectTwips(3360, 600, 6075, 4695), true);
    ImageGraphe->DefinirFond(Qt::white);
    // Press, move and release on the graph drive freehand drawing.
    connect(ImageGraphe, &SurfaceGraphe::SourisEnfoncee, this, &FenetreCna::ImageGraphe_MouseDown);
    connect(ImageGraphe, &SurfaceGraphe::SourisDeplacee, this, &FenetreCna::ImageGraphe_MouseMove);
    connect(ImageGraphe, &SurfaceGraphe::SourisRelachee, this, &FenetreCna::ImageGraphe_MouseUp);

    BoutonSortir = Bouton(Client, QStringLiteral("BoutonSortir"), QStringLiteral("Envoyer"),
                          RectTwips(4560, 5640, 975, 375),
                          QStringLiteral("Envoyer le Graphe sur la sortie analogique"));
    BoutonArreter = Bouton(Client, QStringLiteral("BoutonArreter"), QStringLiteral("Arrêter"),
                           RectTwips(5880, 5640, 975, 375));
    // Hidden until playback shows it. Init keeps it visible during a maximum-speed run.
    BoutonArreter->hide();
    BoutonImprimer = Bouton(Client, QStringLiteral("BoutonImprimer"), QString(), RectTwips(8760, 5520, 495, 495),
                            QStringLiteral("Imprimer la courbe"));
    BoutonImprimer->setIcon(QIcon(QStringLiteral(":/images/imprimante.png")));
    BoutonImprimer->setIconSize(QSize(16, 16));
    // Printing stays off until Form_Load has drawn a first curve.
    BoutonImprimer->setEnabled(false);
    connect(BoutonSortir, &QPushButton::clicked, this, &FenetreCna::BoutonSortir_Click);
    connect(BoutonArreter, &QPushButton::clicked, this, &FenetreCna::BoutonArreter_Click);
    connect(BoutonImprimer, &QPushButton::clicked, this, &FenetreCna::BoutonImprimer_Click);

    // Neither timer is started here. Timer steps playback every millisecond and TimerEchelle ticks
    // every second; AvantDechargement stops both.
    Timer = Minuterie(this, QStringLiteral("Timer"), 1);
    TimerEchelle = Minuterie(this, QStringLiteral("TimerEchelle"), 1000);
    connect(Timer, &QTimer::timeout, this, &FenetreCna::Timer_Timer);
    connect(TimerEchelle, &QTimer::timeout, this, &FenetreCna::TimerEchelle_Timer);
}

FenetreCna::~FenetreCna() = default;

void FenetreCna::ConstruireMenus()
{
    Signaux = SousMenu(BarreMenus, QStringLiteral("Signaux"), QStringLiteral("Signaux  "));
    BarreMenus->addMenu(Signaux);
    // Opening the menu runs Init, which stops timed playback and redraws the stored table before
    // any item can be chosen.
    connect(Signaux, &QMenu::aboutToShow, this, &FenetreCna::Signaux_Click);
    Tracer = Element(Signaux, QStringLiteral("Tracer"), QStringLiteral("Tracer"), this, &FenetreCna::Tracer_Click);
    Nommer(Signaux->addSeparator(), QStringLiteral("separ2"));
    Sinus = Element(Signaux, QStringLiteral("Sinus"), QStringLiteral("Sinus"), this, &FenetreCna::Sinus_Click);
    Carre = Element(Signaux, QStringLiteral("Carre"), QStringLiteral("Carré"), this, &FenetreCna::Carre_Click);
    Triangle = Element(Signaux, QStringLiteral("Triangle"), QStringLiteral("Triangle"), this,
                       &FenetreCna::Triangle_Click);
    Rampe = Element(Signaux, QStringLiteral("Rampe"), QStringLiteral("Rampe"), this, &FenetreCna::Rampe_Click);
    Echelon = Element(Signaux, QStringLiteral("Echelon"), QStringLiteral("Echelon"), this,
                      &FenetreCna::Echelon_Click);
    Impulsion = Element(Signaux, QStringLiteral("Impulsion"), QStringLiteral("Impulsion"), this,
                        &FenetreCna::Impulsion_Click);
    Nommer(Signaux->addSeparator(), QStringLiteral("separ3"));
    OuvrirSignal = Element(Signaux, QStringLiteral("OuvrirSignal"), QStringLiteral("Ouvrir un signal..."), this,
                           &FenetreCna::OuvrirSignal_Click);
    EnregistrerSignal = Element(Signaux, QStringLiteral("EnregistrerSignal"),
                                QStringLiteral("Enregistrer le signal..."), this, &FenetreCna::EnregistrerSignal_Click);
    Nommer(Signaux->addSeparator(), QStringLiteral("separCopie"));
    CopierGraphique = Element(Signaux, QStringLiteral("CopierGraphique"), QStringLiteral("Copier le graphique"),
                              this, &FenetreCna::CopierGraphique_Click);

    Regler = SousMenu(BarreMenus, QStringLiteral("Regler"), QStringLiteral("Réglages  "));
    BarreMenus->addMenu(Regler);
    Temps = SousMenu(Regler, QStringLiteral("Temps"), QStringLiteral("Base de Temps"));
    Regler->addMenu(Temps);
    // The items are added in the same order that ItemsBaseDeTemps and ItemsResolution list them,
    // so a menu position matches an index in those arrays.
    sec1 = ElementCoche(Temps, QStringLiteral("sec1"), QStringLiteral("1 seconde"), this, &FenetreCna::sec1_Click);
    s5 = ElementCoche(Temps, QStringLiteral("s5"), QStringLiteral("5 secondes"), this, &FenetreCna::s5_Click);
    s10 = ElementCoche(Temps, QStringLiteral("s10"), QStringLiteral("10 secondes"), this, &FenetreCna::s10_Click);
    mn1 = ElementCoche(Temps, QStringLiteral("mn1"), QStringLiteral("1 minute"), this, &FenetreCna::mn1_Click);
    Resolution = SousMenu(Regler, QStringLiteral("Resolution"), QStringLiteral("Résolution"));
    Regler->addMenu(Resolution);
    Un = ElementCoche(Resolution, QStringLiteral("Un"), QStringLiteral("1bit"), this, &FenetreCna::Un_Click);
    Deux = ElementCoche(Resolution, QStringLiteral("Deux"), QStringLiteral("2 bits"), this, &FenetreCna::Deux_Click);
    Trois = ElementCoche(Resolution, QStringLiteral("Trois"), QStringLiteral("3 bits"), this,
                         &FenetreCna::Trois_Click);
    Quatre = ElementCoche(Resolution, QStringLiteral("Quatre"), QStringLiteral("4 bits"), this,
                          &FenetreCna::Quatre_Click);
    Cinq = ElementCoche(Resolution, QStringLiteral("Cinq"), QStringLiteral("5 bits"), this, &FenetreCna::Cinq_Click);
    six = ElementCoche(Resolution, QStringLiteral("six"), QStringLiteral("6 bits"), this, &FenetreCna::Six_Click);
    Sept = ElementCoche(Resolution, QStringLiteral("Sept"), QStringLiteral("7 bits"), this, &FenetreCna::Sept_Click);
    Huit = ElementCoche(Resolution, QStringLiteral("Huit"), QStringLiteral("8 bits"), this, &FenetreCna::Huit_Click);
    // Repetition is a plain item, while Performance is checkable like the time-base and resolution
    // items.
    Repetition = Element(Regler, QStringLiteral("Repetition"), QStringLiteral("Répétition"), this,
                         &FenetreCna::Repetition_Click);
    Performance = ElementCoche(Regler, QStringLiteral("Performance"), QStringLiteral("Vitesse maximale"), this,
                               &FenetreCna::Performance_Click);

    // An action placed on the bar itself, not in a menu, so one click on the bar unloads the
    // window.
    Quitter = Nommer(BarreMenus->addAction(QStringLiteral("Quitter")), QStringLiteral("Quitter"));
    connect(Quitter, &QAction::triggered, this, &FenetreCna::Quitter_Click);
}

// Returns the group box, and its four pieces through the reference arguments, all unnamed: the
// caller names them afterwards. FrameImpression must already exist, since each row is its child.
QGroupBox *FenetreCna::RangeeBoutons(const QString &titre, double y, QPushButton *&moins, QPushButton *&plus,
                                     QFrame *&cadre, QLineEdit *&affichage)
{
    auto *rangee = new QGroupBox(titre, FrameImpression);
    rangee->setGeometry(RectTwips(120, y, 3135, 855));
    cadre = new QFrame(rangee);
    cadre->setGeometry(RectTwips(735, 270, 1665, 465));
    // A disabled parent keeps its display disabled as well. The grey frame shows as a 30-twip
    // border, since the display is 1605 wide in a frame 1665 wide (1665 - 2·30) and 405 high in
    // one 465 high.
    cadre->setEnabled(false);
    Colorer(cadre, QPalette::Window, GrisClair);
    affichage = Afficheur(cadre, QString(), RectTwips(30, 30, 1605, 405), true);
    moins = Bouton(rangee, QString(), QStringLiteral("-"), RectTwips(120, 270, 495, 465),
                   QStringLiteral("Diminuer la tension"));
    plus = Bouton(rangee, QString(), QStringLiteral("+"), RectTwips(2520, 270, 495, 465),
                  QStringLiteral("Augmenter la tension"));
    return rangee;
}

void FenetreCna::ConstruirePanneau()
{
    FrameImpression = Nommer(new QFrame(Client), QStringLiteral("FrameImpression"));
    FrameImpression->setGeometry(RectTwips(0, 1320, 3255, 4455));

    // RangeeBoutons leaves its pieces unnamed, so each one is named here before it is connected.
    FrameTension = Nommer(RangeeBoutons(QStringLiteral("Tension (V)"), 240, Moins, Plus, Frame2, TexteTension),
                          QStringLiteral("FrameTension"));
    Moins->setObjectName(QStringLiteral("Moins"));
    Plus->setObjectName(QStringLiteral("Plus"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    TexteTension->setObjectName(QStringLiteral("TexteTension"));
    connect(Moins, &QPushButton::clicked, this, &FenetreCna::Moins_Click);
    connect(Plus, &QPushButton::clicked, this, &FenetreCna::Plus_Click);

    FrameOptionBinaire = Nommer(new QGroupBox(QStringLiteral("Contenu du Port (Binaire)"), FrameImpression),
                                QStringLiteral("FrameOptionBinaire"));
    FrameOptionBinaire->setGeometry(RectTwips(120, 1680, 3135, 1215));
    FrameOptionBinaire->setToolTip(QStringLiteral("Cliquer pour changer l'état des bits"));
    for (int i = 0; i < 8; ++i) {
        const auto n = static_cast<std::size_t>(i);
        FrameBit[n] = Nommer(new QFrame(FrameOptionBinaire), QStringLiteral("FrameBit(%1)").arg(i));
        // Bits go right to left, like a written binary number: bit i sits at x = 120 + 375·(7 -
        // i), so bit 7 is at 120 twips and bit 0 at 2745.
        FrameBit[n]->setGeometry(RectTwips(120 + 375 * (7 - i), 270, 375, 870));
        TextBit[n] = Afficheur(FrameBit[n], QStringLiteral("TextBit(%1)").arg(i), RectTwips(15, 0, 345, 375), true);
        Text1[n] = Afficheur(FrameBit[n], QStringLiteral("Text1(%1)").arg(i), RectTwips(0, 435, 375, 375), false);
        // Each weight box shows 1 << i, that is 1, 2, 4 … 128.
        Text1[n]->setText(QString::number(1 << i));
        Text1[n]->setFrame(false);
    }
    // The widest weight, "128" in Text1[7], sets the font for all eight, so every weight is shown
    // at the same size.
    const QFont police = PoliceAjustee(*Text1[7]);
    for (QLineEdit *poids : Text1)
        poids->setFont(police);

    // This row sits at 3120 twips, just below the binary group, which ends at 1680 + 1215 = 2895.
    FrameOption = Nommer(RangeeBoutons(QStringLiteral("Contenu du Port (Décimal)"), 3120, BpDecMoins, BPDecPlus,
                                       Frame3, TextSimul),
                         QStringLiteral("FrameOption"));
    BpDecMoins->setObjectName(QStringLiteral("BpDecMoins"));
    BPDecPlus->setObjectName(QStringLiteral("BPDecPlus"));
    Frame3->setObjectName(QStringLiteral("Frame3"));
    TextSimul->setObjectName(QStringLiteral("TextSimul"));
    connect(BpDecMoins, &QPushButton::clicked, this, &FenetreCna::BpDecMoins_Click);
    connect(BPDecPlus, &QPushButton::clicked, this, &FenetreCna::BPDecPlus_Click);
}

void FenetreCna::Form_Load()
{
    // These defaults match the items checked at the end: 8 bits with mask 255, so every bit is
    // kept, and a 1-second base.
    EtatCommun.NbBitsCna = 8;
    EtatCommun.RepetitionsCna = 0;
    EtatCommun.MasqueCna = 255;
    EtatCommun.LibelleBitsCna = QStringLiteral(" bits");
    EtatCommun.DiviseurCna = 1;
    EtatCommun.Graduation = 1;
    EtatCommun.PasGraduation = 1;
    EtatCommun.LibelleBaseCna = QStringLiteral("1 seconde");
    EtatCommun.UniteBaseCna = QStringLiteral("sec");

    // The window is sized before it is centred, so the centring uses its final size.
    adjustSize();
    CentrerFenetre(*this);
    NommerAccessibles(*this);

    TexteTension->setText(TexteNombre(EtatCommun.TensionSortie));
    TextSimul->setText(TexteNombre(EtatCommun.ValeurSortie));
    ConversionBinaire();
    EnvoyerSortie();
    Grille();
    // Print is enabled only after this first curve is both drawn and stored.
    TracerEtStocker(CalculerSignal(Signal::Sinus));
    BoutonImprimer->setEnabled(true);
    // Taken when the window is shown: Enter then plays the table instead of
    // working the first panel button.
    BoutonSortir->setFocus();
    // Setting the check in code does not emit triggered, so the menu handlers do not run here.
    sec1->setChecked(true);
    Huit->setChecked(true);
}

void FenetreCna::AvantDechargement()
{
    // Set first, so the maximum-speed loop sees it after its next yield. Stopping the timers keeps
    // any further tick from reaching a window being unloaded.
    m_dechargee = true;
    Timer->stop();
    TimerEchelle->stop();
}

void FenetreCna::ConversionBinaire()
{
    // Box i gets bit i; a value of 5, for example, puts "1" in boxes 0 and 2 and "0" in the rest.
    const auto bits = RemplirBits(EtatCommun.ValeurSortie);
    for (std::size_t i = 0; i < bits.size(); ++i)
        TextBit[i]->setText(bits[i]);
}

void FenetreCna::Init()
{
    // The window is only ever shown modally by its caller, so there is
    // nothing to make visible here. A maximum-speed run goes on through
    // this redraw, and only its stop button can end it.
    if (!m_vitesseMaximaleEnCours)
        BoutonArreter->hide();
    // During a maximum-speed run the send button is disabled and keeps no focus.
    if (isVisible() && BoutonSortir->isEnabled())
        BoutonSortir->setFocus();
    // Stopping Timer ends timed playback, so any call to Init, such as opening the Signaux menu,
    // stops a table being played.
    EtatCommun.TraceAutorise = false;
    EtatCommun.TraceEnCours = false;
    Timer->stop();
    ImageGraphe->Effacer();
    Grille();
    auto &echantillons = EtatCommun.Echantillons;
    // The pen starts on the first stored sample, so the first segment begins there and not at
    // wherever the last drawing ended.
    ImageGraphe->DefinirCourantX(PremierEchantillon);
    ImageGraphe->DefinirCourantY(echantillons[PremierEchantillon]);
    for (int x = PremierEchantillon; x <= DernierEchantillon; ++x) {
        // PositionX follows the drawing and is left at DernierEchantillon once the loop ends.
        EtatCommun.PositionX = x;
        ImageGraphe->LigneVers(x, echantillons[static_cast<std::size_t>(x)], Jaune);
    }
}

void FenetreCna::TracerEtStocker(const FormeSignal &forme)
{
    ImageGraphe->DefinirCourantX(PremierEchantillon);
    // The pen starts at the shape's start level rather than at its first ordinate, so the first
    // segment can be a vertical step.
    ImageGraphe->DefinirCourantY(forme.niveauDepart);
    for (int x = PremierEchantillon; x <= DernierEchantillon; ++x) {
        EtatCommun.PositionX = x;
        const double y = forme.Ordonnee(x);
        ImageGraphe->LigneVers(x, y, Rouge);
        // The curve is drawn from the unrounded y, but the stored sample is rounded to the nearest
        // integer, ties to even: 127.5 becomes 128 and 126.5 becomes 126.
        EtatCommun.Echantillons[static_cast<std::size_t>(x)] = static_cast<std::int16_t>(ArrondiPair(y));
    }
}

void FenetreCna::Signaux_Click()
{
    Init();
}

void FenetreCna::Quitter_Click()
{
    DechargerCna();
}

// Escape and the close box both arrive here; overriding reject sends them through the same unload
// as Quitter instead of QDialog's plain hide.
void FenetreCna::reject()
{
    DechargerCna();
}
