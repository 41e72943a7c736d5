/*
 * Dialog that assigns a serial device to each Com port row. Each row has an editable list of
 * present ports and a label telling where the current choice comes from. m_texteMontre holds the
 * text the dialog last placed in each row; a row whose text differs from it counts as edited.
 * Actualiser refreshes the lists but keeps edited text. OK saves only enabled, edited rows, and
 * closes only if every write succeeded.
 */
#include "main_window/fenetre_attribution.h"

#include "core/dialogues/twips.h"
#include "core/ligne/choix_enregistres.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Rows count from 0 and ports from 1, so row 0 is Com1.
int Numero(std::size_t ligne)
{
    return static_cast<int>(ligne) + 1;
}

} // namespace

FenetreAttribution::FenetreAttribution(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Attribution des ports"));
    setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));

    auto *grille = new QGridLayout;
    grille->addWidget(new QLabel(QStringLiteral("Port"), this), 0, 0);
    grille->addWidget(new QLabel(QStringLiteral("Périphérique"), this), 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("Origine"), this), 0, 2);
    // Grid rows are shifted by one, because row 0 holds the headers.
    for (std::size_t ligne = 0; ligne < Peripherique.size(); ++ligne) {
        const QString nom = QStringLiteral("Com%1").arg(Numero(ligne));
        auto *etiquette = new QLabel(nom, this);
        Peripherique[ligne] = new QComboBox(this);
        Peripherique[ligne]->setEditable(true);
        // With NoInsert, a typed path stays as text and is never added to the list.
        Peripherique[ligne]->setInsertPolicy(QComboBox::NoInsert);
        Peripherique[ligne]->setMinimumContentsLength(40);
        // On Linux a screen reader names a combo box by its text: the field
        // inside carries the row's name.
        Peripherique[ligne]->setAccessibleName(QStringLiteral("Périphérique de %1").arg(nom));
        Peripherique[ligne]->lineEdit()->setAccessibleName(QStringLiteral("Périphérique de %1").arg(nom));
        Peripherique[ligne]->setAccessibleDescription(
            QStringLiteral("Port série ouvert par %1 : choisir dans la liste ou taper un chemin").arg(nom));
        etiquette->setBuddy(Peripherique[ligne]);
        Origine[ligne] = new QLabel(this);
        grille->addWidget(etiquette, Numero(ligne), 0);
        grille->addWidget(Peripherique[ligne], Numero(ligne), 1);
        grille->addWidget(Origine[ligne], Numero(ligne), 2);
        // The row index is captured by value, so each row's edits refresh only its own origin
        // label.
        connect(Peripherique[ligne], &QComboBox::editTextChanged, this, [this, ligne] { MontrerOrigine(ligne); });
    }

    auto *boutons = new QDialogButtonBox(this);
    OK = boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Annuler = boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    Actualiser = boutons->addButton(QStringLiteral("Actualiser"), QDialogButtonBox::ActionRole);
    OK->setDefault(true);
    Actualiser->setAccessibleDescription(QStringLiteral("Chercher de nouveau les ports série présents"));
    connect(OK, &QPushButton::clicked, this, &FenetreAttribution::OK_Click);
    connect(Annuler, &QPushButton::clicked, this, &FenetreAttribution::Annuler_Click);
    connect(Actualiser, &QPushButton::clicked, this, &FenetreAttribution::Actualiser_Click);

    auto *mise = new QVBoxLayout(this);
    mise->addLayout(grille);
    mise->addWidget(boutons);

    // Saved choices are loaded first, because Actualiser uses them to pick each row's device.
    for (std::size_t ligne = 0; ligne < m_choix.size(); ++ligne)
        m_choix[ligne] = ChoixEnregistre(Numero(ligne));
    // At this point every row's text and m_texteMontre are both empty, so no row counts as edited.
    // Every row therefore takes the device chosen for it.
    Actualiser_Click();
    // Focus goes to the first enabled row; if every row is disabled, no row takes focus.
    for (QComboBox *liste : Peripherique) {
        if (liste->isEnabled()) {
            liste->setFocus();
            break;
        }
    }
    adjustSize();
    CentrerFenetre(*this);
}

void FenetreAttribution::Actualiser_Click()
{
    m_presents = PortsPresents();
    for (std::size_t ligne = 0; ligne < Peripherique.size(); ++ligne) {
        QComboBox *liste = Peripherique[ligne];
        // A row the user edited keeps the text; the others follow what is
        // plugged in now.
        const bool modifiee = Modifiee(ligne);
        // The text is read before clear(), which would otherwise lose it.
        const QString texte = liste->currentText();
        // The blocker keeps clear, addItem and setEditText from firing editTextChanged mid-update.
        // The origin is then shown once, at the end.
        const QSignalBlocker silence(liste);
        liste->clear();
        for (const PortPresent &port : m_presents)
            liste->addItem(LibellePort(port), port.chemin);
        const PeripheriqueChoisi choisi =
            ChoisirPeripherique(Numero(ligne), VariablePort(Numero(ligne)), m_choix[ligne], m_presents);
        if (!modifiee)
            m_texteMontre[ligne] = choisi.chemin;
        // No item is selected, so the edit text can be any path.
        liste->setCurrentIndex(-1);
        liste->setEditText(modifiee ? texte : m_texteMontre[ligne]);
        // A row whose device comes from a variable cannot be changed here.
        liste->setEnabled(choisi.origine != OriginePeripherique::Variable);
        MontrerOrigine(ligne);
    }
}

QString FenetreAttribution::CheminSaisi(std::size_t ligne) const
{
    const QComboBox *liste = Peripherique[ligne];
    // Text equal to a list label yields that item's path. Other text is turned into a path by
    // CheminPeripherique.
    const int index = liste->findText(liste->currentText());
    if (index >= 0)
        return liste->itemData(index).toString();
    return CheminPeripherique(liste->currentText());
}

bool FenetreAttribution::Modifiee(std::size_t ligne) const
{
    return Peripherique[ligne]->currentText() != m_texteMontre[ligne];
}

PeripheriqueChoisi FenetreAttribution::Choix(std::size_t ligne) const
{
    // An unedited row uses the saved choice, not the text shown. A choice that
    // PeutEtrePeripherique rejects is passed as an empty string.
    const QString choix = Modifiee(ligne) ? CheminSaisi(ligne) : m_choix[ligne];
    return ChoisirPeripherique(Numero(ligne), VariablePort(Numero(ligne)),
                               PeutEtrePeripherique(choix) ? choix : QString(), m_presents);
}

void FenetreAttribution::MontrerOrigine(std::size_t ligne)
{
    const QString texte = TexteOrigine(Numero(ligne), Choix(ligne).origine);
    Origine[ligne]->setText(texte);
    // A screen reader says a label's name: it tells the row with the origin.
    Origine[ligne]->setAccessibleName(QStringLiteral("Origine de Com%1 : %2").arg(Numero(ligne)).arg(texte));
}

void FenetreAttribution::OK_Click()
{
    if (Enregistrer())
        accept();
}

bool FenetreAttribution::Enregistrer()
{
    bool ecrit = true;
    for (std::size_t ligne = 0; ligne < Peripherique.size(); ++ligne) {
        // EnregistrerChoix is called before the && test, so every edited row is still tried after
        // an earlier failure.
        if (Peripherique[ligne]->isEnabled() && Modifiee(ligne))
            ecrit = EnregistrerChoix(Numero(ligne), CheminSaisi(ligne)) && ecrit;
    }
    // One beep and one warning cover all failed rows.
    if (!ecrit) {
        QApplication::beep();
        QMessageBox::warning(this, QStringLiteral("Message d'erreur"),
                             QStringLiteral("Le fichier %1 ne peut pas être écrit : l'attribution des ports "
                                            "n'est pas enregistrée.")
                                 .arg(QDir::toNativeSeparators(FichierReglages())));
    }
    // False keeps the dialog open, so the edits are not lost.
    return ecrit;
}

void FenetreAttribution::Annuler_Click()
{
    reject();
}
