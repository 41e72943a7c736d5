/*
 * Measures a DAC-to-ADC transfer characteristic over the serial link. The window sends each code
 * of a sweep, drops the readings that cannot yet reflect it, averages the next ones, and plots
 * each point as a red step over the green ideal line. BoutonMesure_Click sets a sweep up and
 * EnvoyerCode sends a code and arms a silence timer. The port's reception events then drive
 * MSComm1_OnComm, which filters and adds up readings, and PointMesure stores a point and sends the
 * next code. The last point, a stop, silence, a new setting or unloading ends the sweep through
 * TerminerMesure, which sends the output back and, only for a complete sweep, shows the figures.
 */
#include "caracteristique/fenetre_caracteristique.h"

#include "core/controles_graphe.h"
#include "core/couleurs_systeme.h"
#include "core/etat_commun.h"
#include "core/fenetre_unique.h"
#include "core/fenetres.h"
#include "core/kestal.h"
#include "core/menus.h"
#include "core/noms_accessibles.h"
#include "core/port_serie.h"
#include "core/regles.h"
#include "core/surface_graphe.h"
#include "core/twips.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FenetreCaracteristique &Caracteristique() { return FenetreUnique<FenetreCaracteristique>::Instance(); }
bool CaracteristiqueChargee() { return FenetreUnique<FenetreCaracteristique>::EstChargee(); }
void DechargerCaracteristique() { FenetreUnique<FenetreCaracteristique>::Decharger(); }

namespace {

const QColor VertIdeal{0, 128, 0};

// The graph, in pixels: 1.5 pixel a code on both axes, a square.
constexpr double OrigineX = 90;
// With the origin at (90, 505) and 1.5 px per code, code 255 lands at x = 472.5 and reading 255
// lands at y = 122.5.
constexpr double OrigineY = 505;
constexpr double PixelsParCode = 1.5;
// The graduations fall at 0, 32, … 224, since 256 is past the last code.
constexpr int CodesParGraduation = 32;
constexpr int DernierCode = 255;

// After a code is sent: its own frame on the line, the reading under way when
// it lands, then two whole frames, whose conversions may have started before
// the DAC moved.
constexpr int LecturesEcarteesParCode = 4;
// A box that sends nothing ends the sweep.
constexpr int SilenceMaxMs = 2000;

// ChoisirMoyenne's index picks from here in menu order: 0, 1, 2 give 1, 4 and 16 readings a point.
constexpr std::array<int, 3> Moyennes{1, 4, 16};

const QString PasDeBoucle =
    QStringLiteral("Pas de boucle : reliez la sortie à l'entrée par un diviseur par deux.");
const QString PasDeLecture = QStringLiteral("Pas de lecture : le boîtier n'envoie rien sur ce port.");

QString LibelleLectures(int nombre)
{
    return nombre == 1 ? QStringLiteral(" lecture") : QStringLiteral(" lectures");
}

} // namespace

// X and Y use the same scale, so the ideal line runs at 45°. Y subtracts because screen y grows
// downward.
double FenetreCaracteristique::X(double code)
{
    return OrigineX + PixelsParCode * code;
}

double FenetreCaracteristique::Y(double lecture)
{
    return OrigineY - PixelsParCode * lecture;
}

FenetreCaracteristique::FenetreCaracteristique()
{
    setWindowTitle(QStringLiteral("Caractéristique de transfert"));
    setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->setSizeConstraint(QLayout::SetFixedSize);
    ZoneCliente = new QWidget(this);
    ZoneCliente->setFixedSize(TailleTwips(9510, 9975));
    disposition->addWidget(ZoneCliente);

    CreerMenus();
    CreerGraphe();
    CreerBandeau();
    CreerFigures();

    TimerLecture = new QTimer(this);
    TimerLecture->setObjectName(QStringLiteral("TimerLecture"));
    TimerLecture->setSingleShot(true);
    // The timer is single-shot and restarted by each code sent and each byte received. It fires
    // only after 2000 ms with no byte from the box.
    TimerLecture->setInterval(SilenceMaxMs);
    connect(TimerLecture, &QTimer::timeout, this, &FenetreCaracteristique::TimerLecture_Timer);
    // Connected after the main window's handler, which stores each byte in
    // ValeurEntree before this one runs.
    connect(&Liaison(), &PortSerie::OnComm, this, &FenetreCaracteristique::MSComm1_OnComm);
    adjustSize();
}

QAction *FenetreCaracteristique::AjouterChoix(QMenu *menu, const QString &nom, const QString &texte,
                                              void (FenetreCaracteristique::*gestionnaire)())
{
    return ChoixDeMenu(menu, nom, texte, this, gestionnaire);
}

void FenetreCaracteristique::CreerMenus()
{
    auto *barre = new QMenuBar(this);
    // layout() is the QVBoxLayout the constructor has just built, so CreerMenus must run after it.
    layout()->setMenuBar(barre);

    Reglage = barre->addMenu(QStringLiteral("Réglages"));
    Reglage->setObjectName(QStringLiteral("Reglage"));
    Resolution = Reglage->addMenu(QStringLiteral("Résolution"));
    Resolution->setObjectName(QStringLiteral("Resolution"));
    using F = FenetreCaracteristique;
    // The eight entries are made in order, so ItemsResolution()[n − 1] is the n-bit one.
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

    Quitter = barre->addAction(QStringLiteral("Quitter"), this, &F::Quitter_Click);
    Quitter->setObjectName(QStringLiteral("Quitter"));
}

void FenetreCaracteristique::CreerGraphe()
{
    ImageGraphe = new SurfaceGraphe(ZoneCliente);
    ImageGraphe->setObjectName(QStringLiteral("ImageGraphe"));
    ImageGraphe->Placer(RectTwips(0, 0, 9510, 9975), false);
    ImageGraphe->DefinirFond(CouleurSysteme(CouleurFondFenetre));

    TextTitre = CreerTitre(ImageGraphe, RectTwips(960, 360, 7935, 375));
}

void FenetreCaracteristique::CreerBandeau()
{
    const BandeauGraphe bandeau = CreerBandeauGraphe(ImageGraphe, 1200);
    FrameImpression = bandeau.cadre;
    TextPort = bandeau.ligneEtat;
    BoutonMesure = bandeau.mesure;
    BoutonAnnulStop = bandeau.arreter;
    BoutonImprimer = bandeau.imprimer;
    // The strip's buttons are kept as members so that a sweep can switch them on and off.
    connect(BoutonMesure, &QPushButton::clicked, this, &FenetreCaracteristique::BoutonMesure_Click);
    connect(BoutonAnnulStop, &QPushButton::clicked, this, &FenetreCaracteristique::BoutonAnnulStop_Click);
    connect(BoutonImprimer, &QPushButton::clicked, this, &FenetreCaracteristique::BoutonImprimer_Click);
}

// Three columns, two rows under the graph: the caption above its box.
QLineEdit *FenetreCaracteristique::CreerFigure(const QString &nom, const QString &legende, int colonne, int rangee)
{
    // Columns are 3075 twips apart and rows 690. Column 2, row 1 puts the caption at (6450, 9270)
    // and its box 255 twips lower.
    const double x = 300 + 3075.0 * colonne;
    const double y = 8580 + 690.0 * rangee;
    auto *etiquette = new QLabel(legende, ZoneCliente);
    etiquette->setObjectName(QStringLiteral("Label") + nom);
    etiquette->setGeometry(RectTwips(x, y, 2775, 255));
    auto *boite = new QLineEdit(ZoneCliente);
    boite->setObjectName(QStringLiteral("Text") + nom);
    boite->setGeometry(RectTwips(x, y + 255, 2775, 360));
    boite->setReadOnly(true);
    // A display: a screen reader reads it, Tab passes it by.
    boite->setFocusPolicy(Qt::ClickFocus);
    etiquette->setBuddy(boite);
    return boite;
}

void FenetreCaracteristique::CreerFigures()
{
    TextQuantum = CreerFigure(QStringLiteral("Quantum"), QStringLiteral("Quantum"), 0, 0);
    TextDecalage = CreerFigure(QStringLiteral("Decalage"), QStringLiteral("Décalage"), 1, 0);
    TextErreurGain = CreerFigure(QStringLiteral("ErreurGain"), QStringLiteral("Erreur de gain"), 2, 0);
    TextNld = CreerFigure(QStringLiteral("Nld"), QStringLiteral("NLD max"), 0, 1);
    TextNli = CreerFigure(QStringLiteral("Nli"), QStringLiteral("NLI max"), 1, 1);
    TextCodesManquants = CreerFigure(QStringLiteral("CodesManquants"), QStringLiteral("Codes manquants"), 2, 1);
}

std::array<QAction *, 8> FenetreCaracteristique::ItemsResolution() const
{
    return {Un, Deux, Trois, Quatre, Cinq, Six, Sept, Huit};
}

std::array<QAction *, 3> FenetreCaracteristique::ItemsMoyenne() const
{
    return {Lecture1, Lectures4, Lectures16};
}

std::array<QLineEdit *, 6> FenetreCaracteristique::BoitesFigures() const
{
    return {TextQuantum, TextDecalage, TextErreurGain, TextNld, TextNli, TextCodesManquants};
}

void FenetreCaracteristique::Form_Load()
{
    CentrerFenetre(*this);
    // Index 7 checks "8 bits" and index 1 checks "4 lectures". Repere then draws the empty graph.
    CocherSeul(ItemsResolution(), 7);
    CocherSeul(ItemsMoyenne(), 1);
    Repere();
    EcrireLigneEtat();
    NommerAccessibles(*this);
}

void FenetreCaracteristique::AvantDechargement()
{
    // Unloading mid-sweep still goes through TerminerMesure, so the output is sent back.
    if (m_enCours)
        TerminerMesure(false);
}

// A new setting ends a sweep under way: its points were taken with the old one.
void FenetreCaracteristique::ChoisirResolution(int nbBits)
{
    if (m_enCours)
        TerminerMesure(false);
    // nbBits must be 1 to 8, since nbBits − 1 indexes the eight menu entries. Repere then drops
    // the codes, so the status line loses the progress TerminerMesure had just written.
    m_nbBits = nbBits;
    CocherSeul(ItemsResolution(), static_cast<std::size_t>(nbBits - 1));
    Repere();
    EcrireLigneEtat();
}

void FenetreCaracteristique::ChoisirMoyenne(std::size_t indexMoyenne)
{
    if (m_enCours)
        TerminerMesure(false);
    // indexMoyenne must be below 3, the size of Moyennes and of the menu.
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
    QString ligne = QStringLiteral("Port: ") + EtatCommun.NomPort + QStringLiteral("    Résolution: ")
                    + FormeNombre(m_nbBits) + LibelleBits(m_nbBits) + QStringLiteral("    Moyenne: ")
                    + FormeNombre(m_lecturesMoyennees) + LibelleLectures(m_lecturesMoyennees);
    // Progress shows only while m_codes holds a sweep: points done over codes to send.
    if (!m_codes.empty())
        ligne += QStringLiteral("    Mesure: ") + FormeNombre(static_cast<double>(m_points.size()))
                 + QStringLiteral(" /") + FormeNombre(static_cast<double>(m_codes.size()));
    TextPort->setText(ligne);
}

void FenetreCaracteristique::Quitter_Click()
{
    DechargerCaracteristique();
}

void FenetreCaracteristique::closeEvent(QCloseEvent *event)
{
    // The close box and Quitter both unload through DechargerCaracteristique.
    event->accept();
    Quitter_Click();
}

void FenetreCaracteristique::reject()
{
    // Escape must not throw a sweep away: only Quitter and the close box
    // unload the window.
}

void FenetreCaracteristique::Repere()
{
    // This clears any earlier sweep: points, codes and figures. Printing stays off until a new
    // sweep completes.
    ImageGraphe->Effacer();
    ImageGraphe->DefinirCouleurAvantPlan(Noir);
    Graduer();
    // This is the ideal line, where each reading equals the code sent.
    ImageGraphe->Ligne(X(0), Y(0), X(DernierCode), Y(DernierCode), VertIdeal);
    m_codes.clear();
    m_points.clear();
    ViderFigures();
    BoutonImprimer->setEnabled(false);
}

// Axes graduated every 32 codes, the codes under and left of them, the
// output voltage under the codes, the input voltage at the right.
void FenetreCaracteristique::Graduer()
{
    const QFontMetrics mesures(ImageGraphe->font());
    // Centring subtracts half the text's width, right alignment the whole width, and vertical
    // centring half the font height. Otherwise x and y are used as given.
    const auto ecrire = [&](double x, double y, const QString &texte, Qt::Alignment alignement) {
        const int largeur = mesures.horizontalAdvance(texte);
        ImageGraphe->DefinirCourantX(alignement & Qt::AlignHCenter ? x - largeur / 2.0
                                     : alignement & Qt::AlignRight ? x - largeur
                                                                   : x);
        ImageGraphe->DefinirCourantY(alignement & Qt::AlignVCenter ? y - mesures.height() / 2.0 : y);
        ImageGraphe->Ecrire(texte);
    };
    // The axes run 8 codes past 255, to 263 (x = 484.5). Each arrowhead is two strokes reaching 5
    // px back and 2 px to either side.
    const double fin = DernierCode + 8;
    ImageGraphe->Ligne(X(0), Y(0), X(fin), Y(0), Noir);
    ImageGraphe->Ligne(X(fin) - 5, Y(0) - 2, X(fin), Y(0), Noir);
    ImageGraphe->Ligne(X(fin) - 5, Y(0) + 2, X(fin), Y(0), Noir);
    ImageGraphe->Ligne(X(0), Y(0), X(0), Y(fin), Noir);
    ImageGraphe->Ligne(X(0) - 2, Y(fin) + 5, X(0), Y(fin), Noir);
    ImageGraphe->Ligne(X(0) + 2, Y(fin) + 5, X(0), Y(fin), Noir);
    for (int code = 0; code <= DernierCode; code += CodesParGraduation) {
        const QString texte = QString::number(code);
        ImageGraphe->Ligne(X(code), Y(0), X(code), Y(0) + 4, Noir);
        ecrire(X(code), Y(0) + 5, texte, Qt::AlignHCenter);
        ImageGraphe->Ligne(X(0) - 4, Y(code), X(0), Y(code), Noir);
        ecrire(X(0) - 6, Y(code), texte, Qt::AlignRight | Qt::AlignVCenter);
    }
    const double ligneVolts = Y(0) + 5 + mesures.height();
    // The output labels put 10 V at code 255, 25.5 codes a volt, so 2 V sits at code 51. The input
    // labels put 5 V at reading 255, 51 a volt.
    for (int volts = 0; volts <= 10; volts += 2)
        ecrire(X(volts * 25.5), ligneVolts, QString::number(volts) + QStringLiteral(" V"), Qt::AlignHCenter);
    for (int volts = 0; volts <= 5; ++volts)
        ecrire(X(DernierCode) + 22, Y(volts * 51.0), QString::number(volts) + QStringLiteral(" V"),
               Qt::AlignLeft | Qt::AlignVCenter);
    ecrire(X(DernierCode / 2.0), ligneVolts + mesures.height() + 2,
           QStringLiteral("Code envoyé au CNA (tension de sortie)"), Qt::AlignHCenter);
    ecrire(20, Y(fin) - mesures.height() - 4, QStringLiteral("Lecture du CAN (tension d'entrée à droite)"),
           Qt::AlignLeft);
}

void FenetreCaracteristique::BoutonMesure_Click()
{
    Repere();
    // CodesBalayes gives the codes to send at this resolution. m_etape indexes them through the
    // sweep.
    m_codes = CodesBalayes(m_nbBits);
    m_etape = 0;
    m_enCours = true;
    BoutonMesure->setEnabled(false);
    BoutonImprimer->setEnabled(false);
    BoutonAnnulStop->setEnabled(true);
    // Only the first code is sent here. Each later one follows from PointMesure once its readings
    // are in.
    EnvoyerCode();
}

void FenetreCaracteristique::EnvoyerCode()
{
    // This restarts the per-code state. LectureAvantLeCode waits afresh for the byte to leave, and
    // the average starts from zero.
    m_codeParti = false;
    m_lus = 0;
    m_somme = 0;
    // Each code goes out as one byte.
    Liaison().EcrireOctet(static_cast<quint8>(m_codes[m_etape]));
    TimerLecture->start();
    EcrireLigneEtat();
}

// Until the line has carried the code every reading predates it; then the
// readings already on their way are left out with those under way as it
// landed.
bool FenetreCaracteristique::LectureAvantLeCode()
{
    // While bytes are still queued to go out, the code has not reached the line and the reading is
    // dropped. The first reading after that is dropped too and sets the count to skip. For
    // example, with 3 bytes waiting in input, the next 7 readings are also dropped, and the one
    // after them counts.
    if (!m_codeParti) {
        if (Liaison().OctetsEnAvance() > 0)
            return true;
        m_codeParti = true;
        m_aEcarter = Liaison().OctetsEnAttenteEntree() + LecturesEcarteesParCode;
        return true;
    }
    if (m_aEcarter > 0) {
        --m_aEcarter;
        return true;
    }
    return false;
}

void FenetreCaracteristique::MSComm1_OnComm()
{
    // Events other than reception are ignored, and so are readings while no sweep is under way.
    if (!m_enCours || Liaison().CodeEvenement() != PortSerie::EvenementReception)
        return;
    // Every byte, dropped or kept, restarts the silence timer.
    TimerLecture->start();
    if (LectureAvantLeCode())
        return;
    // Only the bits MasqueResolution(m_nbBits) keeps are added.
    m_somme += EtatCommun.ValeurEntree & MasqueResolution(m_nbBits);
    // With 16 readings a point, the 16th kept reading takes the point.
    if (++m_lus == m_lecturesMoyennees)
        PointMesure();
}

void FenetreCaracteristique::PointMesure()
{
    const int code = m_codes[m_etape];
    // m_lus is never zero here: the point is taken only once m_lus has been incremented up to
    // m_lecturesMoyennees.
    const double lecture = static_cast<double>(m_somme) / m_lus;
    m_points.push_back({code, lecture});
    // The step spans the codes one DAC step covers, 2^(8 − bits). At 3 bits that is 32 codes, 48
    // px; at 8 bits it is one code, 1.5 px.
    const int largeur = 1 << (8 - m_nbBits);
    ImageGraphe->Ligne(X(code), Y(lecture), X(code + largeur), Y(lecture), Rouge);
    ++m_etape;
    // m_etape is advanced before the test, so after the last point it equals the number of codes.
    if (m_etape == m_codes.size())
        TerminerMesure(true);
    else
        EnvoyerCode();
}

void FenetreCaracteristique::TimerLecture_Timer()
{
    if (!m_enCours)
        return;
    TerminerMesure(false);
    // This comes after TerminerMesure, which writes the status line itself; the silence message
    // replaces it.
    TextPort->setText(PasDeLecture);
}

// The output goes back to the value the main window shows.
void FenetreCaracteristique::TerminerMesure(bool complete)
{
    m_enCours = false;
    TimerLecture->stop();
    EnvoyerSortie();
    BoutonAnnulStop->setEnabled(false);
    BoutonMesure->setEnabled(true);
    // Printing is offered only after a complete sweep.
    BoutonImprimer->setEnabled(complete);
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
    const auto figures = Figures(m_points, m_nbBits);
    // When Figures gives nothing, the boxes stay empty, since Repere cleared them when the sweep
    // began, and the status line asks for the loop.
    if (!figures) {
        TextPort->setText(PasDeBoucle);
        return;
    }
    TextQuantum->setText(TexteQuantum(*figures));
    TextDecalage->setText(TexteLsb(figures->decalageLsb));
    TextErreurGain->setText(TextePourcent(figures->erreurGainPourcent));
    TextNld->setText(TexteLsb(figures->nldMaxLsb));
    TextNli->setText(TexteLsb(figures->nliMaxLsb));
    TextCodesManquants->setText(TexteCodesManquants(figures->codesManquants));
    for (QLineEdit *boite : BoitesFigures())
        boite->setCursorPosition(0);
}

void FenetreCaracteristique::ViderFigures()
{
    for (QLineEdit *boite : BoitesFigures())
        boite->clear();
}

void FenetreCaracteristique::BoutonImprimer_Click()
{
    ImprimerSousTitre(*this, *TextTitre, *FrameImpression);
}
