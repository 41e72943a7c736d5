#pragma once

#include "core/kestal/fenetre_principale.h"
#include "core/kestal/kestal.h"
#include "core/ligne/port_serie.h"

#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

class AffichageRythme;
class AnnoncesEspacees;
class CelluleBit;
class Curseur;
class QAction;
class QDialog;
class QLabel;
class QMenu;
class QToolButton;
class QLineEdit;

// The main window: the converter demonstrator, with the DAC side driven by
// the user and the ADC side following the box.
class FenetreMenu : public QMainWindow, public FenetrePrincipale {
    Q_OBJECT
public:
    FenetreMenu();
    ~FenetreMenu() override;
    void Form_Load();
    void AvantDechargement() {}

    // Menu commands
    void COM1_Click() override;
    void COM2_Click();
    void COM3_Click();
    void COM4_Click();
    void AttribuerPorts_Click();
    void ProgrammerCarte_Click();
    void Cvna_Click();
    void Can_Click();
    void Carac_Click();
    void Echant_Click();
    void AideEnLigne_Click();
    void Picture1_Click();
    void Apropos_Click();
    void Quitte_Click();

    // Output side
    void Conversion() override;
    void ConversionBinaire();
    void SliderTension_MouseUp();
    void SliderDecim_MouseUp();
    void SliderDecim_LostFocus();
    void FrameTextBit_Click(int index);

    // Input side
    void MSComm1_OnComm();
    void ConversionBinaireAN();

    // Puts the mark on the item of port n, leaving the others as they are.
    void CocherPort(int numero) override;
    void Afficher() override { show(); }

    PortSerie &MSComm1 = Liaison();

    QAction *COM1 = nullptr;
    QAction *COM2 = nullptr;
    QAction *COM3 = nullptr;
    QAction *COM4 = nullptr;
    QAction *AttribuerPorts = nullptr;
    QAction *ProgrammerCarte = nullptr;
    QAction *Cvna = nullptr;
    QAction *Can = nullptr;
    QMenu *Analyse = nullptr;
    QAction *Carac = nullptr;
    QAction *Echant = nullptr;
    QAction *AideEnLigne = nullptr;
    QAction *Apropos = nullptr;
    QAction *Quitte = nullptr;

    QWidget *Client = nullptr;
    std::array<CelluleBit *, 8> FrameTextBit{};
    std::array<QLineEdit *, 8> TextBit{};
    std::array<QLineEdit *, 16> Text1{};
    QLineEdit *TexteTension = nullptr;
    Curseur *SliderTension = nullptr;
    QLineEdit *TextDecim = nullptr;
    Curseur *SliderDecim = nullptr;
    std::array<QLineEdit *, 8> TextBitAN{};
    QLineEdit *TextTensionAn = nullptr;
    QLineEdit *TextDecimAn = nullptr;
    QToolButton *Picture1 = nullptr;

    // The boxes of the input side, which follow the box.
    std::vector<QLineEdit *> BoitesEntree() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ChoisirPort(int numero);
    void OrdonnerTabulation();
    void OuvrirModale(QDialog &fenetre);
    void AfficherSortie();
    void AfficherEntree();
    std::array<QAction *, 4> ItemsPort() const { return {COM1, COM2, COM3, COM4}; }

    // Every reading is stored as it comes; the input side shows the latest
    // at the screen's pace.
    std::unique_ptr<AffichageRythme> m_affichageEntree;
    std::unique_ptr<AnnoncesEspacees> m_annoncesEntree;
    // None before the first reading: the boxes are empty.
    int m_entreeAffichee = -1;
};

// The window, a single instance loaded on first touch.
FenetreMenu &Menu();
bool MenuCharge();
void DechargerMenu();
