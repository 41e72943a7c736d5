#pragma once

#include <QDialog>

class ProgrammationCarte;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
struct ResultatProgrammation;
enum class EtapeProgrammation;

// "Programmer la carte": puts the box's firmware on a board through its
// bootloader, on a port chosen among Com1 to Com4 as assigned and the USB
// adapters present. The link lets go of that port meanwhile and takes it
// back at its own speed afterwards.
class FenetreProgrammation : public QDialog {
    Q_OBJECT
public:
    explicit FenetreProgrammation(QWidget *parent = nullptr);

    void Programmer_Click();
    void Fermer_Click();

    QComboBox *Port = nullptr;
    QRadioButton *CarteUno = nullptr;
    QRadioButton *CarteSeule = nullptr;
    QPushButton *Programmer = nullptr;
    QPushButton *Fermer = nullptr;
    QProgressBar *Progression = nullptr;
    QLabel *Etat = nullptr;

    // Not while a board is being written.
    void reject() override;

private:
    void RemplirPorts();
    void Avancer(EtapeProgrammation etape, int fait, int total);
    void Finir(const ResultatProgrammation &resultat);
    void Occuper(bool occupe);

    ProgrammationCarte *m_programmation = nullptr;
    // Whether the link held the port being programmed, to open it again.
    bool m_liaisonARouvrir = false;
};
