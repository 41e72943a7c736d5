#pragma once

#include "core/mesure/signaux.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QAction;
class QFrame;
class QGroupBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class SurfaceGraphe;
enum class SensArrondi;

// The signal generator: a 300-sample table drawn as a curve, filled from
// predefined signals or by hand, and played out on the DAC.
class FenetreCna : public QDialog {
    Q_OBJECT
public:
    FenetreCna();
    ~FenetreCna() override;

    void Form_Load();
    void AvantDechargement();

    // Window and table
    void Init();
    void ConversionBinaire();
    void Signaux_Click();
    void Quitter_Click();

    // Grid and status line
    void Grille();

    // Predefined signals
    void Sinus_Click();
    void Carre_Click();
    void Triangle_Click();
    void Rampe_Click();
    void Echelon_Click();
    void Impulsion_Click();
    void CopierGraphique_Click();

    // Waveform files; the two last return whether the file was read or written.
    void OuvrirSignal_Click();
    void EnregistrerSignal_Click();
    bool OuvrirFichierSignal(const QString &chemin);
    bool EnregistrerFichierSignal(const QString &chemin);

    // Freehand drawing
    void Tracer_Click();
    void ImageGraphe_MouseDown(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, double x, double y);
    void ImageGraphe_MouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, double x, double y);
    void ImageGraphe_MouseUp(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, double x, double y);

    // Settings
    void Un_Click();
    void Deux_Click();
    void Trois_Click();
    void Quatre_Click();
    void Cinq_Click();
    void Six_Click();
    void Sept_Click();
    void Huit_Click();
    void sec1_Click();
    void s5_Click();
    void s10_Click();
    void mn1_Click();
    void Repetition_Click();
    void Performance_Click();

    // Playback
    void BoutonSortir_Click();
    void BoutonArreter_Click();
    void Timer_Timer();
    void TimerEchelle_Timer();

    // Output value panel
    void ConversionTension();
    void Arrondir(SensArrondi sens);
    void BPDecPlus_Click();
    void BpDecMoins_Click();
    void Plus_Click();
    void Moins_Click();

    // Printing
    void BoutonImprimer_Click();

    // Controls
    QMenuBar *BarreMenus = nullptr;
    QWidget *Client = nullptr;
    QLineEdit *TextPort = nullptr;
    QLineEdit *TextTitre = nullptr;
    QFrame *FrameImpression = nullptr;
    QGroupBox *FrameTension = nullptr;
    QPushButton *Moins = nullptr;
    QPushButton *Plus = nullptr;
    QFrame *Frame2 = nullptr;
    QLineEdit *TexteTension = nullptr;
    QGroupBox *FrameOptionBinaire = nullptr;
    std::array<QFrame *, 8> FrameBit{};
    std::array<QLineEdit *, 8> TextBit{};
    std::array<QLineEdit *, 8> Text1{};
    QGroupBox *FrameOption = nullptr;
    QPushButton *BpDecMoins = nullptr;
    QPushButton *BPDecPlus = nullptr;
    QFrame *Frame3 = nullptr;
    QLineEdit *TextSimul = nullptr;
    SurfaceGraphe *ImageGraphe = nullptr;
    QPushButton *BoutonSortir = nullptr;
    QPushButton *BoutonArreter = nullptr;
    QPushButton *BoutonImprimer = nullptr;
    QTimer *Timer = nullptr;
    QTimer *TimerEchelle = nullptr;

    // Menus
    QMenu *Signaux = nullptr;
    QAction *Tracer = nullptr;
    QAction *Sinus = nullptr;
    QAction *Carre = nullptr;
    QAction *Triangle = nullptr;
    QAction *Rampe = nullptr;
    QAction *Echelon = nullptr;
    QAction *Impulsion = nullptr;
    QAction *OuvrirSignal = nullptr;
    QAction *EnregistrerSignal = nullptr;
    QAction *CopierGraphique = nullptr;
    QMenu *Regler = nullptr;
    QMenu *Temps = nullptr;
    QAction *sec1 = nullptr;
    QAction *s5 = nullptr;
    QAction *s10 = nullptr;
    QAction *mn1 = nullptr;
    QMenu *Resolution = nullptr;
    QAction *Un = nullptr;
    QAction *Deux = nullptr;
    QAction *Trois = nullptr;
    QAction *Quatre = nullptr;
    QAction *Cinq = nullptr;
    QAction *six = nullptr;
    QAction *Sept = nullptr;
    QAction *Huit = nullptr;
    QAction *Repetition = nullptr;
    QAction *Performance = nullptr;
    QAction *Quitter = nullptr;

protected:
    void reject() override;

private:
    void ConstruireMenus();
    void ConstruirePanneau();
    QGroupBox *RangeeBoutons(const QString &titre, double y, QPushButton *&moins, QPushButton *&plus,
                             QFrame *&cadre, QLineEdit *&affichage);
    // Draws the shape in red from its start level and stores it, rounded.
    void TracerEtStocker(const FormeSignal &forme);
    // Fills the table from the shape as the predefined signals do.
    void AfficherForme(const FormeSignal &forme);
    void ChoisirSignal(Signal signal);
    // The file the user picks; empty when cancelled.
    // The status line, with the time-base piece given (its leading blanks included).
    static QString LigneEtat(const QString &morceauTemps);
    void ChoisirResolution(int nbBits);
    void ChoisirBaseDeTemps(int index);
    bool DemanderRepetitions(double &repetitions);
    void EnvoyerPasDecimal(int pas);
    void EnvoyerPasTension();
    std::array<QAction *, 8> ItemsResolution() const { return {Un, Deux, Trois, Quatre, Cinq, six, Sept, Huit}; }
    std::array<QAction *, 4> ItemsBaseDeTemps() const { return {sec1, s5, s10, mn1}; }

    // Set by the unload, read by the maximum-speed loop after each yield.
    bool m_dechargee = false;
    // While it holds, "Arrêter" stays on screen whatever redraws the window.
    bool m_vitesseMaximaleEnCours = false;

    // Playback, freehand drawing and printing
    enum class FinPasse { Complete, Arret, FenetreFermee };
    void JouerVitesseMaximale();
    FinPasse EnvoyerPasseVitesseMaximale();
    FinPasse AttendrePlace(const QPointer<FenetreCna> &fenetre);
    void CommencerPasseSuivante();
    void EnvoyerEchantillonSuivant();
};

// The window, a single instance loaded on first touch.
FenetreCna &Cna();
bool CnaChargee();
void DechargerCna();
