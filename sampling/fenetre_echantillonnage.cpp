#include "sampling/fenetre_echantillonnage.h"

#include "core/dialogues/couleurs_systeme.h"
#include "core/dialogues/exportation.h"
#include "core/dialogues/fenetre_unique.h"
#include "core/dialogues/menus.h"
#include "core/dialogues/noms_accessibles.h"
#include "core/dialogues/twips.h"
#include "core/etat/etat_commun.h"
#include "core/fichiers/tableau_echantillonnage.h"
#include "core/graphe/axes_graphe.h"
#include "core/graphe/controles_graphe.h"
#include "core/graphe/fichier_graphe.h"
#include "core/graphe/graphe_png.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "core/kestal/reception.h"
#include "core/ligne/port_serie.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

FenetreEchantillonnage &Echantillonnage() { return FenetreUnique<FenetreEchantillonnage>::Instance(); }
bool EchantillonnageCharge() { return FenetreUnique<FenetreEchantillonnage>::EstChargee(); }
void DechargerEchantillonnage() { FenetreUnique<FenetreEchantillonnage>::Decharger(); }

namespace {

const QColor VertIdeal{0, 128, 0};
const QColor BleuApparente{0, 0, 192};
const QColor GrisMarque{128, 128, 128};

constexpr std::array<std::size_t, 3> Tailles{256, 1024, 4096};
constexpr std::array<int, 6> Pas{1, 2, 4, 8, 16, 32};

// Until a record has measured it: a byte takes ten bits of a 9600-baud line.
constexpr double LecturesParSecondeNominales = 960;

// Five refreshes a second, so that four always make it.
constexpr int RafraichissementMs = 200;
// A box that sends nothing ends the record.
constexpr int SilenceMaxMs = 2000;

// The figures under the graphs, in twips.
constexpr int HautFigures = 8415;
constexpr int HauteurZone = 11175;
constexpr int LargeurZone = 9510;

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

const QString PasDeLecture = QStringLiteral("Pas de lecture : le boîtier n'envoie rien sur ce port.");

QString TextePas(int pas, double lecturesParSeconde)
{
    const QString frequence = QLocale().toString(std::round(lecturesParSeconde / pas * 10) / 10);
    if (pas == 1)
        return QStringLiteral("Toutes les lectures (%1 Hz)").arg(frequence);
    return QStringLiteral("1 lecture sur %1 (%2 Hz)").arg(pas).arg(frequence);
}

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

// The error's scale: the first whole number of LSB above the largest, 1 at
// least, so that the half-LSB lines always show.
double EchelleErreur(const std::vector<double> &erreursLsb)
{
    double plusGrande = 0;
    for (const double erreur : erreursLsb)
        plusGrande = std::max(plusGrande, std::abs(erreur));
    return std::max(1.0, std::floor(plusGrande) + 1);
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

FenetreEchantillonnage::FenetreEchantillonnage()
{
    ZoneCliente = CreerZoneCliente(*this, QStringLiteral("Échantillonnage et spectre"), LargeurZone, HauteurZone);

    CreerMenus();
    CreerGraphe();
    CreerBandeau();
    CreerFigures();

    TimerRafraichissement = new QTimer(this);
    TimerRafraichissement->setObjectName(QStringLiteral("TimerRafraichissement"));
    TimerRafraichissement->setInterval(RafraichissementMs);
    connect(TimerRafraichissement, &QTimer::timeout, this, &FenetreEchantillonnage::TimerRafraichissement_Timer);
    TimerLecture = new QTimer(this);
    TimerLecture->setObjectName(QStringLiteral("TimerLecture"));
    TimerLecture->setSingleShot(true);
    TimerLecture->setInterval(SilenceMaxMs);
    connect(TimerLecture, &QTimer::timeout, this, &FenetreEchantillonnage::TimerLecture_Timer);
    connect(&Receptions(), &Reception::OnComm, this, &FenetreEchantillonnage::MSComm1_OnComm);
    adjustSize();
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
    Quitter = barre->addAction(QStringLiteral("Quitter"), this, &FenetreEchantillonnage::Quitter_Click);
    Quitter->setObjectName(QStringLiteral("Quitter"));
}

void FenetreEchantillonnage::CreerReglages()
{
    Taille = Reglage->addMenu(QStringLiteral("Échantillons"));
    Taille->setObjectName(QStringLiteral("Taille"));
    Echantillons256 = ChoixDeMenu(Taille, QStringLiteral("Echantillons256"), QStringLiteral("256 échantillons"), this,
                                  [this] { ChoisirTaille(0); });
    Echantillons1024 = ChoixDeMenu(Taille, QStringLiteral("Echantillons1024"), QStringLiteral("1024 échantillons"),
                                   this, [this] { ChoisirTaille(1); });
    Echantillons4096 = ChoixDeMenu(Taille, QStringLiteral("Echantillons4096"), QStringLiteral("4096 échantillons"),
                                   this, [this] { ChoisirTaille(2); });

    Frequence = Reglage->addMenu(QStringLiteral("Fréquence d'échantillonnage"));
    Frequence->setObjectName(QStringLiteral("Frequence"));
    for (std::size_t i = 0; i < Pas.size(); ++i)
        ItemsPas[i] = ChoixDeMenu(Frequence, QStringLiteral("Pas%1").arg(Pas[i]), QString(), this,
                                  [this, i] { ChoisirPas(i); });

    Resolution = Reglage->addMenu(QStringLiteral("Résolution"));
    Resolution->setObjectName(QStringLiteral("Resolution"));
    const std::array<QString, 8> noms{QStringLiteral("Un"),   QStringLiteral("Deux"),  QStringLiteral("Trois"),
                                      QStringLiteral("Quatre"), QStringLiteral("Cinq"), QStringLiteral("Six"),
                                      QStringLiteral("Sept"), QStringLiteral("Huit")};
    for (int nbBits = 1; nbBits <= 8; ++nbBits)
        ItemsResolution[static_cast<std::size_t>(nbBits - 1)] =
            ChoixDeMenu(Resolution, noms[static_cast<std::size_t>(nbBits - 1)],
                        QString::number(nbBits) + LibelleBits(nbBits), this, [this, nbBits] { ChoisirResolution(nbBits); });

    Reglage->addSeparator();
    EnContinu = Reglage->addAction(QStringLiteral("En continu"), this, &FenetreEchantillonnage::EnContinu_Click);
    EnContinu->setObjectName(QStringLiteral("EnContinu"));
    EnContinu->setCheckable(true);
}

void FenetreEchantillonnage::CreerAffichage()
{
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
}

void FenetreEchantillonnage::CreerGraphe()
{
    ImageGraphe = new SurfaceGraphe(ZoneCliente);
    ImageGraphe->setObjectName(QStringLiteral("ImageGraphe"));
    ImageGraphe->Placer(RectTwips(0, 0, LargeurZone, HautFigures), false);
    ImageGraphe->DefinirFond(CouleurSysteme(CouleurFondFenetre));
    TextTitre = CreerTitre(ImageGraphe, RectTwips(960, 360, 7935, 375));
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
    MenuEnregistrer->insertActions(avant, {EnregistrerSpectre, CopierSpectre});
    MenuEnregistrer->insertSeparator(avant);
    connect(EnregistrerSpectre, &QAction::triggered, this, &F::EnregistrerSpectre_Click);
    connect(CopierSpectre, &QAction::triggered, this, &F::CopierSpectre_Click);
}

// Three columns, four rows under the graphs: the caption above its box.
QLineEdit *FenetreEchantillonnage::CreerFigure(const QString &nom, const QString &legende, int colonne, int rangee)
{
    return CreerCaseFigure(CadreFigures, nom, legende, 300 + 3075.0 * colonne, 690.0 * rangee, 2775);
}

void FenetreEchantillonnage::CreerFigures()
{
    CadreFigures = new QWidget(ZoneCliente);
    CadreFigures->setObjectName(QStringLiteral("CadreFigures"));
    CadreFigures->setGeometry(RectTwips(0, HautFigures, LargeurZone, HauteurZone - HautFigures));
    TextFe = CreerFigure(QStringLiteral("Fe"), QStringLiteral("Fréquence d'échantillonnage"), 0, 0);
    TextResolutionFrequence =
        CreerFigure(QStringLiteral("ResolutionFrequence"), QStringLiteral("Résolution en fréquence"), 1, 0);
    TextPic = CreerFigure(QStringLiteral("Pic"), QStringLiteral("Pic principal"), 2, 0);
    TextFrequenceSignal = CreerFigure(QStringLiteral("FrequenceSignal"), QStringLiteral("Fréquence du signal"), 0, 1);
    TextFrequenceSignal->setReadOnly(false);
    TextFrequenceSignal->setFocusPolicy(Qt::StrongFocus);
    TextFrequenceSignal->setPlaceholderText(QStringLiteral("Hz"));
    connect(TextFrequenceSignal, &QLineEdit::textChanged, this, &FenetreEchantillonnage::TextFrequenceSignal_Change);
    TextFrequenceApparente =
        CreerFigure(QStringLiteral("FrequenceApparente"), QStringLiteral("Fréquence apparente"), 1, 1);
    TextAmplitude = CreerFigure(QStringLiteral("Amplitude"), QStringLiteral("Amplitude"), 2, 1);
    TextSinad = CreerFigure(QStringLiteral("Sinad"), QStringLiteral("SINAD"), 0, 2);
    TextSinadIdeal = CreerFigure(QStringLiteral("SinadIdeal"), QStringLiteral("6,02 n + 1,76 dB"), 1, 2);
    TextEnob = CreerFigure(QStringLiteral("Enob"), QStringLiteral("ENOB"), 2, 2);
    TextErreurEfficace = CreerFigure(QStringLiteral("ErreurEfficace"), QStringLiteral("Erreur efficace"), 0, 3);
    TextErreurIdeale = CreerFigure(QStringLiteral("ErreurIdeale"), QStringLiteral("q/√12"), 1, 3);
}

std::array<QAction *, 3> FenetreEchantillonnage::ItemsTaille() const
{
    return {Echantillons256, Echantillons1024, Echantillons4096};
}

std::array<QAction *, 3> FenetreEchantillonnage::ItemsTrace() const
{
    return {Points, Paliers, Lignes};
}

std::vector<QLineEdit *> FenetreEchantillonnage::BoitesFigures() const
{
    return {TextFe,    TextResolutionFrequence, TextPic,  TextFrequenceSignal, TextFrequenceApparente, TextAmplitude,
            TextSinad, TextSinadIdeal,          TextEnob, TextErreurEfficace,  TextErreurIdeale};
}

void FenetreEchantillonnage::Form_Load()
{
    CentrerFenetre(*this);
    CocherSeul(ItemsTaille(), 1);
    CocherSeul(ItemsPas, 0);
    CocherSeul(ItemsResolution, 7);
    CocherSeul(ItemsTrace(), 0);
    NommerPas();
    RepartirDeZero();
    NommerAccessibles(*this);
}

void FenetreEchantillonnage::AvantDechargement()
{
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
    if (m_analyse)
        m_analyse = Analyser(m_analyse->lectures, m_analyse->fe, m_nbBits);
    Dessiner();
    AfficherFigures();
    EcrireLigneEtat();
}

void FenetreEchantillonnage::EnContinu_Click()
{
    if (m_enCours && !EnContinu->isChecked() && m_releve.Complet())
        TerminerMesure();
}

void FenetreEchantillonnage::ChoisirTrace(Trace trace)
{
    m_trace = trace;
    CocherSeul(ItemsTrace(), static_cast<std::size_t>(trace));
    Dessiner();
}

void FenetreEchantillonnage::EchelleDb_Click()
{
    m_decibels = EchelleDb->isChecked();
    Dessiner();
}

// The graphs and figures of a record made with the old setting go.
void FenetreEchantillonnage::RepartirDeZero()
{
    NouveauReleve();
    m_analyse.reset();
    if (!m_enCours)
        ActiverSauvegarde(false);
    Dessiner();
    AfficherFigures();
    EcrireLigneEtat();
}

void FenetreEchantillonnage::ActiverSauvegarde(bool actif)
{
    BoutonImprimer->setEnabled(actif);
    ActiverExport(m_export, actif);
}

void FenetreEchantillonnage::NouveauReleve()
{
    m_releve = ReleveEchantillons(m_taille, m_pas);
    m_lecturesDessinees = 0;
    m_cadence.Vider();
}

double FenetreEchantillonnage::LecturesParSeconde() const
{
    return m_lecturesParSeconde.value_or(LecturesParSecondeNominales);
}

double FenetreEchantillonnage::FrequenceEchantillonnage() const
{
    return LecturesParSeconde() / m_pas;
}

void FenetreEchantillonnage::NommerPas()
{
    for (std::size_t i = 0; i < Pas.size(); ++i)
        ItemsPas[i]->setText(TextePas(Pas[i], LecturesParSeconde()));
}

// As the other graph windows', with fe and N, then the count of refreshes
// once a record is full.
void FenetreEchantillonnage::EcrireLigneEtat()
{
    QString ligne = QStringLiteral("Port: ") + EtatCommun.NomPort + QStringLiteral("    fe: ")
                    + FormeNombre(std::round(FrequenceEchantillonnage() * 10) / 10) + QStringLiteral(" Hz    N: ")
                    + FormeNombre(static_cast<double>(m_taille)) + QStringLiteral("    Résolution: ")
                    + FormeNombre(m_nbBits) + LibelleBits(m_nbBits);
    if (m_enCours && EnContinu->isChecked())
        ligne += QStringLiteral("    Mesure: ") + FormeNombre(m_rafraichissements);
    TextPort->setText(ligne);
}

void FenetreEchantillonnage::Quitter_Click()
{
    DechargerEchantillonnage();
}

void FenetreEchantillonnage::closeEvent(QCloseEvent *event)
{
    event->accept();
    Quitter_Click();
}

// Return in the signal's frequency confirms what was typed, as it is read at
// each key already; elsewhere it starts a measure, as in the other windows.
void FenetreEchantillonnage::keyPressEvent(QKeyEvent *event)
{
    const bool entree = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (entree && TextFrequenceSignal->hasFocus()) {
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

void FenetreEchantillonnage::BoutonMesure_Click()
{
    RepartirDeZero();
    ActiverSauvegarde(false);
    m_debut = QDateTime::currentDateTime();
    m_rafraichissements = 0;
    m_enCours = true;
    m_horloge.start();
    BoutonMesure->setEnabled(false);
    BoutonAnnulStop->setEnabled(true);
    TimerLecture->start();
    TimerRafraichissement->start();
    EcrireLigneEtat();
}

void FenetreEchantillonnage::BoutonAnnulStop_Click()
{
    if (m_enCours)
        TerminerMesure();
}

void FenetreEchantillonnage::MSComm1_OnComm()
{
    if (!m_enCours || Liaison().CodeEvenement() != PortSerie::EvenementReception)
        return;
    const bool finDeLot = Liaison().OctetsEnAttenteEntree() == 0;
    LectureRecue(EtatCommun.ValeurEntree, finDeLot ? std::optional(m_horloge.nsecsElapsed()) : std::nullopt);
}

// Each reading the record keeps; each burst's end dates the count for the
// rate.
void FenetreEchantillonnage::LectureRecue(int lecture, std::optional<std::int64_t> finDeLotNs)
{
    if (!m_enCours)
        return;
    TimerLecture->start();
    m_releve.Lire(lecture);
    if (finDeLotNs) {
        m_cadence.Noter(m_releve.LecturesVues(), *finDeLotNs);
        m_cadence.OublierAvant(m_releve.RangPremiereGardee());
    }
    if (m_releve.Complet() && !EnContinu->isChecked())
        Rafraichir();
}

void FenetreEchantillonnage::TimerRafraichissement_Timer()
{
    if (!m_enCours || m_releve.LecturesVues() == m_lecturesDessinees)
        return;
    if (m_releve.Complet()) {
        Rafraichir();
    } else {
        m_lecturesDessinees = m_releve.LecturesVues();
        Dessiner();
    }
}

// The graphs and figures from the latest full record; a single record then
// ends.
void FenetreEchantillonnage::Rafraichir()
{
    m_lecturesDessinees = m_releve.LecturesVues();
    if (const auto mesuree = m_cadence.LecturesParSeconde())
        m_lecturesParSeconde = *mesuree;
    m_analyse = Analyser(m_releve.Lectures(), FrequenceEchantillonnage(), m_nbBits);
    ++m_rafraichissements;
    Dessiner();
    AfficherFigures();
    if (!EnContinu->isChecked())
        TerminerMesure();
    else
        EcrireLigneEtat();
}

void FenetreEchantillonnage::TimerLecture_Timer()
{
    if (!m_enCours)
        return;
    TerminerMesure();
    TextPort->setText(PasDeLecture);
}

void FenetreEchantillonnage::TerminerMesure()
{
    m_enCours = false;
    TimerLecture->stop();
    TimerRafraichissement->stop();
    BoutonAnnulStop->setEnabled(false);
    BoutonMesure->setEnabled(true);
    ActiverSauvegarde(m_analyse.has_value());
    NommerPas();
    Dessiner();
    AfficherFigures();
    EcrireLigneEtat();
}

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
    const double echelle = m_analyse ? EchelleErreur(m_analyse->erreursLsb) : 1;
    const Cadre cadre{HautErreur, BasErreur, 0, duree, -echelle, echelle};
    Graduer(surface, cadre, QStringLiteral("Erreur (LSB)"), QStringLiteral("t (s)"));
    surface.Ligne(Gauche, cadre.Y(0), Droite, cadre.Y(0), Noir);
    for (const double demi : {0.5, -0.5})
        surface.Ligne(Gauche, cadre.Y(demi), Droite, cadre.Y(demi), VertIdeal);
    if (m_analyse)
        DessinerSuite(surface, cadre, m_analyse->erreursLsb, 1 / m_analyse->fe, Trace::Points, Rouge);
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

// The figures of a full record; the ideal ones for the resolution always.
void FenetreEchantillonnage::AfficherFigures()
{
    const AnalyseEchantillons *a = m_analyse ? &*m_analyse : nullptr;
    TextFe->setText(TexteHertz(a ? std::optional(a->fe) : std::nullopt));
    TextResolutionFrequence->setText(TexteHertz(a ? std::optional(a->spectre.Resolution()) : std::nullopt));
    TextPic->setText(TextePic(a ? a->pic : std::nullopt));
    TextAmplitude->setText(
        TexteTension(a && a->sinus ? std::optional(a->sinus->amplitude) : std::nullopt));
    TextSinad->setText(TexteDecibels(a ? a->sinadDb : std::nullopt));
    TextEnob->setText(TexteBitsEffectifs(a ? a->bitsEffectifs : std::nullopt));
    TextErreurEfficace->setText(TexteTension(a ? a->erreurEfficace : std::nullopt));
    TextSinadIdeal->setText(TexteDecibels(SinadIdealDb(m_nbBits)));
    TextErreurIdeale->setText(TexteTension(ErreurQuantificationIdeale(VoltsEntree(PasResolution(m_nbBits)))));
    AfficherFrequenceApparente();
    for (QLineEdit *boite : BoitesFigures())
        if (boite != TextFrequenceSignal)
            boite->setCursorPosition(0);
}

void FenetreEchantillonnage::BoutonImprimer_Click()
{
    ImprimerSousTitre(*this, *TextTitre, *FrameImpression);
}

void FenetreEchantillonnage::EnregistrerMesures_Click()
{
    if (!m_analyse)
        return;
    const QString chemin =
        DemanderCheminEnregistrement(this, QStringLiteral("Enregistrer les mesures"),
                                     NomFichierEchantillons(m_debut, QStringLiteral("csv")), FiltresMesures());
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
    source.legende = TexteSurGraphe(*CadreFigures, TexteFigures(*CadreFigures, BoitesFigures(), 3), *ImageGraphe);
    return source;
}

void FenetreEchantillonnage::EnregistrerGraphique_Click()
{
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
