/*
 * Writes Mivor's firmware image onto a board through a serial port and reports its progress. The
 * port list pairs Com1 to Com4 with their devices and adds USB adapters not already listed.
 * Programmer_Click finds and reads the hex image for the chosen board type, frees the device from
 * the program's serial link if the link uses it, and starts ProgrammationCarte, whose Avancement
 * and Terminee signals drive Avancer and Finir. Finir reopens the link when needed and re-enables
 * the controls; while the job runs, Occuper keeps them disabled and reject keeps the dialog open.
 */
#include "programmer/fenetre_programmation.h"

#include "core/dialogues/twips.h"
#include "core/kestal/kestal.h"
#include "core/ligne/choix_peripherique.h"
#include "core/ligne/port_serie.h"
#include "core/programmation/image_hex.h"
#include "core/programmation/images_micrologiciel.h"
#include "core/programmation/programmation_carte.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Each choice of port carries its device and the name messages give it.
constexpr int RoleNom = Qt::UserRole + 1;

} // namespace

// The programming job is a child of the dialog and ends with it.
FenetreProgrammation::FenetreProgrammation(QWidget *parent)
    : QDialog(parent), m_programmation(new ProgrammationCarte(this))
{
    setWindowTitle(QStringLiteral("Programmer la carte"));
    setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));

    Port = new QComboBox(this);
    // Keeps the box about 36 characters wide, room for a port name and its device path.
    Port->setMinimumContentsLength(36);
    Port->setAccessibleName(QStringLiteral("Port de la carte"));
    Port->setAccessibleDescription(QStringLiteral("Le port série où la carte est branchée"));
    auto *etiquettePort = new QLabel(QStringLiteral("&Port :"), this);
    etiquettePort->setBuddy(Port);

    auto *cadreCarte = new QGroupBox(QStringLiteral("Carte"), this);
    CarteUno = new QRadioButton(QStringLiteral("Carte de type &Uno (16 MHz)"), cadreCarte);
    CarteSeule = new QRadioButton(QStringLiteral("&Microcontrôleur seul (11,0592 MHz)"), cadreCarte);
    CarteUno->setChecked(true);
    CarteUno->setAccessibleName(QStringLiteral("Carte de type Uno (16 MHz)"));
    CarteSeule->setAccessibleName(QStringLiteral("Microcontrôleur seul (11,0592 MHz)"));
    auto *miseCarte = new QVBoxLayout(cadreCarte);
    miseCarte->addWidget(CarteUno);
    miseCarte->addWidget(CarteSeule);

    Progression = new QProgressBar(this);
    // An empty bar until the first progress report sets the real range.
    Progression->setRange(0, 1);
    Progression->setValue(0);
    Progression->setAccessibleName(QStringLiteral("Avancement de la programmation"));
    Etat = new QLabel(this);
    Etat->setWordWrap(true);
    Etat->setMinimumWidth(Pixels(6000));
    Etat->setAccessibleName(QStringLiteral("État de la programmation"));
    Etat->setText(QStringLiteral("Branchez la carte, choisissez son port et son type, puis cliquez sur "
                                 "« Programmer »."));

    auto *boutons = new QDialogButtonBox(this);
    Programmer = boutons->addButton(QStringLiteral("Programmer"), QDialogButtonBox::ActionRole);
    Fermer = boutons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    Programmer->setDefault(true);
    Programmer->setAccessibleDescription(QStringLiteral("Écrire le micrologiciel de Mivor sur la carte"));
    connect(Programmer, &QPushButton::clicked, this, &FenetreProgrammation::Programmer_Click);
    connect(Fermer, &QPushButton::clicked, this, &FenetreProgrammation::Fermer_Click);
    connect(m_programmation, &ProgrammationCarte::Avancement, this, &FenetreProgrammation::Avancer);
    connect(m_programmation, &ProgrammationCarte::Terminee, this, &FenetreProgrammation::Finir);

    auto *formulaire = new QFormLayout;
    formulaire->addRow(etiquettePort, Port);
    auto *mise = new QVBoxLayout(this);
    mise->addLayout(formulaire);
    mise->addWidget(cadreCarte);
    mise->addWidget(Progression);
    mise->addWidget(Etat);
    mise->addWidget(boutons);

    RemplirPorts();
    Port->setFocus();
    adjustSize();
    CentrerFenetre(*this);
}

// Com1 to Com4 come first, under the device each is assigned; a USB adapter follows only when no
// Com entry already names its path, so each device appears once. With Com3 set to an adapter's
// path, that adapter shows only as Com3.
void FenetreProgrammation::RemplirPorts()
{
    QStringList chemins;
    for (int numero = 1; numero <= 4; ++numero) {
        const QString nom = QStringLiteral("Com%1").arg(numero);
        const QString chemin = PeripheriqueDuPort(numero).chemin;
        Port->addItem(QStringLiteral("%1 — %2").arg(nom, chemin), chemin);
        Port->setItemData(Port->count() - 1, nom, RoleNom);
        chemins.append(chemin);
    }
    for (const PortPresent &present : PortsPresents()) {
        if (!present.adaptateurUsb || chemins.contains(present.chemin))
            continue;
        Port->addItem(LibellePort(present), present.chemin);
        // An adapter outside Com1 to Com4 is named in messages by its path.
        Port->setItemData(Port->count() - 1, present.chemin, RoleNom);
    }
    Port->setCurrentIndex(0);
}

void FenetreProgrammation::Programmer_Click()
{
    // A second click while a job runs is ignored.
    if (m_programmation->EnCours())
        return;
    const CarteCible carte = CarteUno->isChecked() ? CarteCible::Uno16MHz : CarteCible::Microcontroleur11MHz;
    const QString cheminImage = TrouverImage(carte);
    // An empty path means TrouverImage found no image for this board type.
    if (cheminImage.isEmpty()) {
        Etat->setText(QStringLiteral("Le micrologiciel %1 est introuvable : Mivor est mal installé. "
                                     "Réinstallez-le puis recommencez.")
                          .arg(NomImage(carte)));
        QApplication::beep();
        return;
    }
    const ImageHex image = LireFichierHex(cheminImage);
    if (!image.Valide()) {
        Etat->setText(image.erreur);
        QApplication::beep();
        return;
    }
    Programmateur::Reglages reglages;
    reglages.peripherique = Port->currentData().toString();
    reglages.nomPort = Port->currentData(RoleNom).toString();

    // The board's port is the programmer's alone meanwhile.
    PortSerie &liaison = Liaison();
    // The link is reopened afterwards if it had this device open, or if its rule would open it,
    // since it may be closed or waiting for the device; only an open link is closed here.
    m_liaisonARouvrir = liaison.PeripheriqueOuvert() == reglages.peripherique
                        || liaison.PeripheriqueAOuvrir().chemin == reglages.peripherique;
    if (liaison.PeripheriqueOuvert() == reglages.peripherique)
        liaison.Fermer();

    Occuper(true);
    Progression->setRange(0, 1);
    Progression->setValue(0);
    Etat->setText(QStringLiteral("Recherche de la carte sur %1…").arg(reglages.nomPort));
    m_programmation->Lancer(reglages, image.octets);
}

void FenetreProgrammation::Avancer(EtapeProgrammation etape, int fait, int total)
{
    // The bar spans twice the page count, writing filling the first half and checking the second:
    // with 100 pages, writing page 40 shows 40 and checking page 40 shows 140.
    Progression->setRange(0, 2 * total);
    if (etape == EtapeProgrammation::Ecriture) {
        Progression->setValue(fait);
        Etat->setText(QStringLiteral("Écriture du micrologiciel : page %1 sur %2…").arg(fait).arg(total));
    } else {
        Progression->setValue(total + fait);
        Etat->setText(QStringLiteral("Vérification : page %1 sur %2…").arg(fait).arg(total));
    }
}

void FenetreProgrammation::Finir(const ResultatProgrammation &resultat)
{
    Etat->setText(resultat.message);
    // A success fills the bar whatever the last report was.
    if (resultat.Reussie())
        Progression->setValue(Progression->maximum());
    else
        QApplication::beep();
    // At the link's own speed, so that the board's readings come in again.
    if (m_liaisonARouvrir && !Liaison().EstOuvert())
        OuvrirPort();
    // Cleared so that a later job decides afresh.
    m_liaisonARouvrir = false;
    Occuper(false);
}

void FenetreProgrammation::Occuper(bool occupe)
{
    Port->setEnabled(!occupe);
    CarteUno->setEnabled(!occupe);
    CarteSeule->setEnabled(!occupe);
    Programmer->setEnabled(!occupe);
    // Fermer is disabled too, and reject below refuses meanwhile, so the dialog stays open until
    // the job reports its end.
    Fermer->setEnabled(!occupe);
    // Focus returns to Programmer, which disabling the buttons had taken away.
    if (!occupe)
        Programmer->setFocus();
}

void FenetreProgrammation::Fermer_Click()
{
    reject();
}

// Escape and the close box reach reject as well as Fermer; while a job runs none of them closes
// the dialog.
void FenetreProgrammation::reject()
{
    if (!m_programmation->EnCours())
        QDialog::reject();
}
