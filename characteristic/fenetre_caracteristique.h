#pragma once

#include "core/graphe/controles_graphe.h"
#include "core/graphe/rendu_graphe.h"
#include "core/mesure/caracteristique.h"

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <array>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class SurfaceGraphe;
class SurveillanceLectures;

// The converters' transfer characteristic: sweeps the DAC code by code, reads
// the ADC through the loop-back and shows the staircase and its figures.
class FenetreCaracteristique : public QDialog {
    Q_OBJECT
public:
    FenetreCaracteristique();
    void Form_Load();
    void AvantDechargement();

    // Resolution
    void Un_Click();
    void Deux_Click();
    void Trois_Click();
    void Quatre_Click();
    void Cinq_Click();
    void Six_Click();
    void Sept_Click();
    void Huit_Click();

    // Readings averaged
    void Lecture1_Click();
    void Lectures4_Click();
    void Lectures16_Click();

    void Quitter_Click();
    void Repere();

    // The sweep
    void BoutonMesure_Click();
    void BoutonAnnulStop_Click();
    void MSComm1_OnComm();
    void SurveillanceLectures_Silence();
    void SurveillanceLectures_Coupure();

    void BoutonImprimer_Click();
    void EnregistrerMesures_Click();
    void CopierMesures_Click();
    void EnregistrerGraphique_Click();
    void CopierGraphique_Click();

    bool MesureEnCours() const { return m_enCours; }
    // The points measured so far, in the order of the codes.
    const std::vector<PointCaracteristique> &Points() const { return m_points; }
    // Where a code and a reading stand on the graph.
    static double X(double code);
    static double Y(double lecture);
    // Where a DNL or INL in LSB stands on its graph, at the given scale.
    enum class Ecart { Nld, Nli };
    static double YEcart(Ecart ecart, double lsb, double echelle);
    // The picture the graph is saved and copied as.
    SourceGraphe Graphique();

    QMenu *Reglage = nullptr;
    QMenu *Resolution = nullptr;
    QAction *Un = nullptr;
    QAction *Deux = nullptr;
    QAction *Trois = nullptr;
    QAction *Quatre = nullptr;
    QAction *Cinq = nullptr;
    QAction *Six = nullptr;
    QAction *Sept = nullptr;
    QAction *Huit = nullptr;
    QMenu *Moyenne = nullptr;
    QAction *Lecture1 = nullptr;
    QAction *Lectures4 = nullptr;
    QAction *Lectures16 = nullptr;
    QAction *Quitter = nullptr;

    QWidget *ZoneCliente = nullptr;
    SurfaceGraphe *ImageGraphe = nullptr;
    QLineEdit *TextTitre = nullptr;
    QFrame *FrameImpression = nullptr;
    QLineEdit *TextPort = nullptr;
    QPushButton *BoutonMesure = nullptr;
    QPushButton *BoutonAnnulStop = nullptr;
    QPushButton *BoutonImprimer = nullptr;
    QPushButton *BoutonEnregistrer = nullptr;
    QMenu *MenuEnregistrer = nullptr;
    QWidget *CadreFigures = nullptr;
    QLineEdit *TextQuantum = nullptr;
    QLineEdit *TextDecalage = nullptr;
    QLineEdit *TextErreurGain = nullptr;
    QLineEdit *TextNld = nullptr;
    QLineEdit *TextNli = nullptr;
    QLineEdit *TextCodesManquants = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void CreerMenus();
    void CreerGraphe();
    void CreerBandeau();
    void CreerFigures();
    QLineEdit *CreerFigure(const QString &nom, const QString &legende, int rangee);
    QAction *AjouterChoix(QMenu *menu, const QString &nom, const QString &texte,
                          void (FenetreCaracteristique::*gestionnaire)());

    void ChoisirResolution(int nbBits);
    void ChoisirMoyenne(std::size_t indexMoyenne);
    void EcrireLigneEtat();
    void Dessiner(double echelleEcarts);
    void Graduer();
    void GraduerEcarts(Ecart ecart, double echelle);
    void EnvoyerCode(int code);
    // Where the readings of the code under way stand.
    enum class Attente { Ligne, Stabilisation, Lectures };
    bool LectureAvantLeCode();
    void EcarterLesLecturesEnAttente(Attente suivante);
    void PointMesure();
    void DessinerMarche(const PointCaracteristique &point);
    void DessinerEcarts(const FiguresCaracteristique &figures);
    void DessinerBarre(double centre, int largeur, double pied, double bout);
    void TerminerMesure(bool complete);
    void AfficherFigures();
    void ViderFigures();

    std::array<QAction *, 8> ItemsResolution() const;
    std::array<QAction *, 3> ItemsMoyenne() const;
    std::vector<QLineEdit *> BoitesFigures() const;

    int m_nbBits = 8;
    int m_lecturesMoyennees = 4;
    bool m_enCours = false;
    bool m_balayageCommence = false;
    QDateTime m_debut;
    SurveillanceLectures *m_surveillance = nullptr;
    MoyenneCode m_moyenne{0, 8};
    Attente m_attente = Attente::Ligne;
    qint64 m_aEcarter = 0;
    QElapsedTimer m_depuisLeCode;
    std::vector<PointCaracteristique> m_points;
    MenuExport m_export{};
};

// The window, a single instance loaded on first touch.
FenetreCaracteristique &Caracteristique();
bool CaracteristiqueChargee();
void DechargerCaracteristique();
