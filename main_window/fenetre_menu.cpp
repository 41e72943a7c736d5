#include "main_window/fenetre_menu.h"

#include "acquisition/fenetre_acquis.h"
#include "characteristic/fenetre_caracteristique.h"
#include "core/dialogues/aide.h"
#include "core/dialogues/annonces_espacees.h"
#include "core/dialogues/case_opaque.h"
#include "core/dialogues/fenetre_msg.h"
#include "core/dialogues/fenetre_unique.h"
#include "core/dialogues/fenetre_valeur.h"
#include "core/dialogues/menus.h"
#include "core/dialogues/noms_accessibles.h"
#include "core/dialogues/rythme_affichage.h"
#include "core/dialogues/twips.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/kestal/reception.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"
#include "generator/fenetre_cna.h"
#include "main_window/controles.h"
#include "main_window/fenetre_attribution.h"
#include "main_window/schema.h"
#include "programmer/fenetre_programmation.h"
#include "sampling/fenetre_echantillonnage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <cmath>
#include <vector>

FenetreMenu &Menu() { return FenetreUnique<FenetreMenu>::Instance(); }
bool MenuCharge() { return FenetreUnique<FenetreMenu>::EstChargee(); }
void DechargerMenu() { FenetreUnique<FenetreMenu>::Decharger(); }

namespace {

const QColor VertPuce(144, 238, 144);

QLabel *Etiquette(QWidget *parent, const QString &texte, double x, double y, bool gras = false,
                  const QColor &couleur = Qt::black)
{
    auto *etiquette = new QLabel(texte, parent);
    QFont police = etiquette->font();
    police.setBold(gras);
    etiquette->setFont(police);
    QPalette palette = etiquette->palette();
    palette.setColor(QPalette::WindowText, couleur);
    etiquette->setPalette(palette);
    etiquette->adjustSize();
    etiquette->move(Pixels(x), Pixels(y));
    return etiquette;
}

// A display: a screen reader reads it from the accessibility tree, so Tab
// passes it by and goes only to what can be worked.
QLineEdit *Case(QWidget *parent, const QRect &zone, double points, bool gras)
{
    auto *boite = new QLineEdit(parent);
    boite->setGeometry(zone);
    boite->setReadOnly(true);
    boite->setFocusPolicy(Qt::ClickFocus);
    boite->setAlignment(Qt::AlignCenter);
    QFont police = boite->font();
    police.setPointSizeF(points);
    police.setBold(gras);
    boite->setFont(police);
    return boite;
}

QLineEdit *Poids(QWidget *parent, int bit, double x, double y)
{
    QLineEdit *boite = Case(parent, RectTwips(x, y, 495, 375), 8, false);
    boite->setText(QString::number(1 << bit));
    boite->setFocusPolicy(Qt::NoFocus);
    boite->setFrame(false);
    return boite;
}

Curseur *NouveauCurseur(QWidget *parent, int maximum, const QRect &zone, const QString &bulle)
{
    auto *curseur = new Curseur(parent);
    curseur->setRange(0, maximum);
    curseur->setSingleStep(1);
    curseur->setPageStep(5);
    curseur->setGeometry(zone);
    curseur->setToolTip(bulle);
    return curseur;
}

// The seven top-level entries must fit the window's fixed width whatever the
// machine's fonts: an entry pushed behind the bar's extension button is out
// of a screen reader's reach.
void AjusterBarreMenus(QMenuBar *barre, int largeur)
{
    QFont police = barre->font();
    while (barre->sizeHint().width() > largeur && police.pointSizeF() > 6) {
        police.setPointSizeF(police.pointSizeF() - 0.25);
        barre->setFont(police);
    }
}

// A box that already shows the text keeps it, which spares the layout work
// while the input does not change. A long voltage shows from its first digit.
void EcrireCase(QLineEdit *boite, const QString &texte)
{
    if (boite->text() == texte)
        return;
    boite->setText(texte);
    boite->setCursorPosition(0);
}

// Where the voltage slider stands for an output value.
int PositionTension(int valeur)
{
    return static_cast<int>(std::lround(100.0 * TensionDeValeur(valeur)));
}

} // namespace

FenetreMenu::FenetreMenu()
{
    setWindowTitle(QStringLiteral("Mivor"));
    setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));
    QMenu *connexion = menuBar()->addMenu(QStringLiteral("Port"));
    COM1 = connexion->addAction(QStringLiteral("Com1"), this, &FenetreMenu::COM1_Click);
    COM2 = connexion->addAction(QStringLiteral("Com2"), this, &FenetreMenu::COM2_Click);
    COM3 = connexion->addAction(QStringLiteral("Com3"), this, &FenetreMenu::COM3_Click);
    COM4 = connexion->addAction(QStringLiteral("Com4"), this, &FenetreMenu::COM4_Click);
    for (QAction *item : ItemsPort())
        item->setCheckable(true);
    connexion->addSeparator();
    AttribuerPorts = connexion->addAction(QStringLiteral("Attribuer les ports..."), this,
                                          &FenetreMenu::AttribuerPorts_Click);
    ProgrammerCarte = connexion->addAction(QStringLiteral("Programmer la carte..."), this,
                                           &FenetreMenu::ProgrammerCarte_Click);
    Cvna = menuBar()->addAction(QStringLiteral("Conversion Numérique-Analogique"), this, &FenetreMenu::Cvna_Click);
    Can = menuBar()->addAction(QStringLiteral("Conversion Analogique-Numérique"), this, &FenetreMenu::Can_Click);
    Analyse = menuBar()->addMenu(QStringLiteral("Analyse"));
    Carac = Analyse->addAction(QStringLiteral("Caractéristique de transfert..."), this, &FenetreMenu::Carac_Click);
    Echant = Analyse->addAction(QStringLiteral("Échantillonnage et spectre..."), this, &FenetreMenu::Echant_Click);
    AideEnLigne = menuBar()->addAction(QStringLiteral("Aide"), this, &FenetreMenu::AideEnLigne_Click);
    Apropos = menuBar()->addAction(QStringLiteral("A propos..."), this, &FenetreMenu::Apropos_Click);
    Quitte = menuBar()->addAction(QStringLiteral("Quitter"), this, &FenetreMenu::Quitte_Click);
    AjusterBarreMenus(menuBar(), TailleTwips(9570, 6780).width());

    auto *schema = new SchemaConvertisseurs;
    Client = schema;
    Client->setFixedSize(TailleTwips(9570, 6780));
    setCentralWidget(Client);

    // Output side (DAC)
    Etiquette(Client, QStringLiteral("DAC 08"), 6480, 720, true);
    Etiquette(Client, QStringLiteral("10V maxi"), 8040, 960, true, Qt::red);
    schema->AjouterPuce(RectTwips(6480, 1080, 1230, 3975), VertPuce);
    for (int i = 0; i < 8; ++i) {
        const double y = 1200 + 480 * i;
        Text1[i] = Poids(Client, i, 6480 + 60, y);
        FrameTextBit[i] = new CelluleBit(Client);
        FrameTextBit[i]->setGeometry(RectTwips(5400, y, 495, 375));
        FrameTextBit[i]->setToolTip(QStringLiteral("Cliquer pour changer l'état du bit"));
        TextBit[i] = Case(FrameTextBit[i], RectTwips(0, 0, 375, 375), 12, true);
        TextBit[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        TextBit[i]->setFocusPolicy(Qt::NoFocus);
        connect(FrameTextBit[i], &CelluleBit::Click, this, [this, i] { FrameTextBit_Click(i); });
        schema->AjouterFil(QPoint(Pixels(5400 + 375), Pixels(y + 187)), QPoint(Pixels(6480), Pixels(y + 187)));
    }
    TexteTension = Case(Client, RectTwips(7920, 1680, 1215, 435), 13.5, true);
    SliderTension = NouveauCurseur(Client, 1000, RectTwips(7800, 2280, 1455, 255),
                                   QStringLiteral("Déplacer le curseur pour obtenir la tension désirée"));
    Etiquette(Client, QStringLiteral("Tension (V)"), 7920, 2640);
    TextDecim = Case(Client, RectTwips(5400, 5160, 1095, 435), 13.5, true);
    SliderDecim = NouveauCurseur(Client, 255, RectTwips(5280, 5640, 1455, 255),
                                 QStringLiteral("Déplacer le curseur pour obtenir la valeur numérique"));
    Etiquette(Client, QStringLiteral("Valeur décimale"), 5280, 6000);
    schema->AjouterBorne(RectTwips(8280, 1200, 240, 240));
    schema->AjouterFil(QPoint(Pixels(7710), Pixels(1320)), QPoint(Pixels(8280), Pixels(1320)), true);
    connect(SliderTension, &Curseur::MouseUp, this, &FenetreMenu::SliderTension_MouseUp);
    connect(SliderDecim, &Curseur::MouseUp, this, &FenetreMenu::SliderDecim_MouseUp);
    connect(SliderDecim, &Curseur::LostFocus, this, &FenetreMenu::SliderDecim_LostFocus);

    // Input side (ADC)
    Etiquette(Client, QStringLiteral("ADC 0804"), 2040, 720, true);
    Etiquette(Client, QStringLiteral("Attention 5V maxi"), 120, 3360, true, Qt::red);
    schema->AjouterPuce(RectTwips(2040, 1080, 1230, 3975), VertPuce);
    for (int i = 0; i < 8; ++i) {
        const double y = 1200 + 480 * i;
        Text1[8 + i] = Poids(Client, i, 2880 - 60, y);
        TextBitAN[i] = Case(Client, RectTwips(3960, y, 375, 375), 12, true);
        schema->AjouterFil(QPoint(Pixels(3270), Pixels(y + 187)), QPoint(Pixels(3960), Pixels(y + 187)));
    }
    Etiquette(Client, QStringLiteral("Tension (V)"), 600, 2040);
    // Seven significant digits of an input voltage need the whole width up
    // to the chip.
    TextTensionAn = Case(Client, RectTwips(90, 2400, 1935, 435), 13.5, true);
    TextDecimAn = Case(Client, RectTwips(3120, 5160, 1095, 435), 13.5, true);
    Etiquette(Client, QStringLiteral("Valeur décimale"), 3000, 5760);
    schema->AjouterBorne(RectTwips(960, 2880, 240, 240));
    schema->AjouterFil(QPoint(Pixels(1200), Pixels(3000)), QPoint(Pixels(2040), Pixels(3000)), true);

    schema->AjouterSeparateur(Pixels(4800));

    Picture1 = new QToolButton(Client);
    Picture1->setGeometry(RectTwips(5805, 0, 480, 480));
    Picture1->setIcon(QIcon(QStringLiteral(":/images/aide.png")));
    Picture1->setIconSize(QSize(32, 32));
    Picture1->setAutoRaise(true);
    Picture1->setToolTip(QStringLiteral("Aide (format PDF)"));
    connect(Picture1, &QToolButton::clicked, this, &FenetreMenu::Picture1_Click);

    OrdonnerTabulation();

    m_annoncesEntree = std::make_unique<AnnoncesEspacees>(BoitesEntree());
    m_affichageEntree = std::make_unique<AffichageRythme>(PeriodeAffichage, [this] { AfficherEntree(); });
    connect(&Receptions(), &Reception::OnComm, this, &FenetreMenu::MSComm1_OnComm);
}

FenetreMenu::~FenetreMenu() = default;

// Left to right across the window, each column from top to bottom: the bit
// cells over the decimal slider, the help picture, the voltage slider.
void FenetreMenu::OrdonnerTabulation()
{
    std::vector<QWidget *> ordre(FrameTextBit.begin(), FrameTextBit.end());
    ordre.insert(ordre.end(), {SliderDecim, Picture1, SliderTension});
    for (std::size_t i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
}

void FenetreMenu::Form_Load()
{
    adjustSize();
    setFixedSize(sizeHint());
    CentrerFenetre(*this);
    CocherPort(EtatCommun.NumeroPort);
    NommerAccessibles(*this);
}

void FenetreMenu::CocherPort(int numero)
{
    if (numero >= 1 && numero <= 4)
        ItemsPort()[static_cast<std::size_t>(numero - 1)]->setChecked(true);
}

void FenetreMenu::ChoisirPort(int numero)
{
    EtatCommun.NomPort = QStringLiteral("Com%1").arg(numero);
    EtatCommun.NumeroPort = numero;
    CocherSeul(ItemsPort(), static_cast<std::size_t>(numero - 1));
    OuvrirPort();
}

void FenetreMenu::COM1_Click() { ChoisirPort(1); }
void FenetreMenu::COM2_Click() { ChoisirPort(2); }
void FenetreMenu::COM3_Click() { ChoisirPort(3); }
void FenetreMenu::COM4_Click() { ChoisirPort(4); }

// Against the device the link holds, not an earlier answer of the rule: an
// adapter plugged in since, or a choice saved meanwhile, changes the answer.
// A link closed, or watching for a vanished device, holds none.
void FenetreMenu::AttribuerPorts_Click()
{
    FenetreAttribution fenetre(this);
    if (fenetre.exec() == QDialog::Accepted
        && MSComm1.PeripheriqueAOuvrir().chemin != MSComm1.PeripheriqueOuvert())
        OuvrirPort();
}

void FenetreMenu::ProgrammerCarte_Click()
{
    FenetreProgrammation fenetre(this);
    fenetre.exec();
}

void FenetreMenu::Cvna_Click()
{
    OuvrirModale(Cna());
}

void FenetreMenu::Can_Click()
{
    OuvrirModale(Acquis());
}

void FenetreMenu::Carac_Click()
{
    OuvrirModale(Caracteristique());
}

void FenetreMenu::Echant_Click()
{
    OuvrirModale(Echantillonnage());
}

// Quitting from inside the modal window unloads this one meanwhile.
void FenetreMenu::OuvrirModale(QDialog &fenetre)
{
    const QPointer<FenetreMenu> moi(this);
    fenetre.exec();
    if (moi && MenuCharge())
        AfficherSortie();
}

void FenetreMenu::AideEnLigne_Click()
{
    OuvrirAide();
}

void FenetreMenu::Picture1_Click()
{
    AideEnLigne_Click();
}

void FenetreMenu::Apropos_Click()
{
    Msg().setWindowTitle(QStringLiteral("Auteur"));
    Msg().DefinirTexte(QStringLiteral("Mivor %1 : démonstrateur de conversion analogique-numérique "
                                      "et numérique-analogique.")
                           .arg(QStringLiteral(MIVOR_VERSION)));
    Msg().exec();
}

void FenetreMenu::Quitte_Click()
{
    MSComm1.Fermer();
    DechargerValeur();
    DechargerAcquis();
    DechargerCaracteristique();
    DechargerEchantillonnage();
    DechargerMenu();
    DechargerCna();
    DechargerMsg();
    QCoreApplication::quit();
}

void FenetreMenu::closeEvent(QCloseEvent *event)
{
    // The close box ends the program like "Quitter": a hidden window must
    // not keep it running.
    event->accept();
    if (MenuCharge() && &Menu() == this)
        Quitte_Click();
}

void FenetreMenu::Conversion()
{
    AfficherSortie();
    EnvoyerSortie();
}

// The generator changes the output value behind this window's back: its
// displays follow without sending, as the box already holds that value.
void FenetreMenu::AfficherSortie()
{
    EtatCommun.TensionSortie = TensionDeValeur(EtatCommun.ValeurSortie);
    TexteTension->setText(TexteNombre(EtatCommun.TensionSortie));
    ConversionBinaire();
    TextDecim->setText(TexteNombre(EtatCommun.ValeurSortie));
    SliderDecim->setValue(EtatCommun.ValeurSortie);
    SliderTension->setValue(PositionTension(EtatCommun.ValeurSortie));
}

void FenetreMenu::ConversionBinaire()
{
    const auto bits = RemplirBits(EtatCommun.ValeurSortie);
    for (std::size_t i = 0; i < bits.size(); ++i)
        TextBit[i]->setText(bits[i]);
}

void FenetreMenu::SliderTension_MouseUp()
{
    // A handle left where the value puts it asks for no other voltage: the
    // shown voltage is rounded, and truncating it back would lower the value.
    if (SliderTension->value() != PositionTension(EtatCommun.ValeurSortie)) {
        const double tension = SliderTension->value() / 100.0;
        EtatCommun.TensionSortie = static_cast<float>(tension);
        EtatCommun.ValeurSortie = ValeurDeTension(tension);
    }
    Conversion();
}

void FenetreMenu::SliderDecim_MouseUp()
{
    EtatCommun.ValeurSortie = SliderDecim->value();
    Conversion();
}

void FenetreMenu::SliderDecim_LostFocus()
{
    SliderDecim_MouseUp();
}

// The bit of the value itself, not of its box: a box that shows an older
// value could otherwise push the value out of 0..255.
void FenetreMenu::FrameTextBit_Click(int index)
{
    EtatCommun.ValeurSortie ^= 1 << index;
    Conversion();
}

// Up to 960 readings a second, which no eye follows: ValeurEntree already
// holds this one, and the input side shows the latest about once a frame. A
// steady input already shown asks for nothing.
void FenetreMenu::MSComm1_OnComm()
{
    if (MSComm1.CodeEvenement() != PortSerie::EvenementReception)
        return;
    if (EtatCommun.ValeurEntree != m_entreeAffichee)
        m_affichageEntree->Signaler();
}

std::vector<QLineEdit *> FenetreMenu::BoitesEntree() const
{
    std::vector<QLineEdit *> boites(TextBitAN.begin(), TextBitAN.end());
    boites.insert(boites.end(), {TextTensionAn, TextDecimAn});
    return boites;
}

void FenetreMenu::AfficherEntree()
{
    // From the first reading on they are drawn up to once a frame; until
    // then, start-up draws them as any box. Only the window's background lies
    // under them.
    if (m_entreeAffichee < 0) {
        for (QLineEdit *boite : BoitesEntree())
            RendreCaseOpaque(*boite);
    }
    m_entreeAffichee = EtatCommun.ValeurEntree;
    m_annoncesEntree->Ecrire([this] {
        EcrireCase(TextDecimAn, TexteNombre(EtatCommun.ValeurEntree));
        EcrireCase(TextTensionAn, TexteNombre(TensionDeValeurEntree(EtatCommun.ValeurEntree)));
        ConversionBinaireAN();
    });
}

void FenetreMenu::ConversionBinaireAN()
{
    const auto bits = RemplirBits(EtatCommun.ValeurEntree);
    for (std::size_t i = 0; i < bits.size(); ++i)
        EcrireCase(TextBitAN[i], bits[i]);
}
