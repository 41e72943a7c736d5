#pragma once

#include "core/graphe/controles_graphe.h"
#include "core/graphe/rendu_graphe.h"
#include "core/mesure/echantillonnage.h"
#include "core/mesure/releve_echantillons.h"

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <array>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class SurfaceGraphe;
class SurveillanceLectures;

// Sampling made visible: records the box's readings at a chosen rate, and
// shows the samples, their spectrum and the error left by the fitted sine,
// with the converter's dynamic figures. Its parts: the window and its
// settings (fenetre_), the record and the line's rate (releve_), the graphs
// (dessin_) and the figures (figures_).
class FenetreEchantillonnage : public QDialog {
    Q_OBJECT
public:
    FenetreEchantillonnage();
    void Form_Load();
    void AvantDechargement();

    // How many samples a record keeps, and which readings.
    void ChoisirTaille(std::size_t indexTaille);
    void ChoisirPas(std::size_t indexPas);
    void ChoisirResolution(int nbBits);
    void EnContinu_Click();
    enum class Trace { Points, Paliers, Lignes };
    void ChoisirTrace(Trace trace);
    void EchelleDb_Click();
    // The samples' graph shows fewer samples, or more.
    void ZoomAvant_Click();
    void ZoomArriere_Click();
    void Quitter_Click();

    void BoutonMesure_Click();
    void BoutonAnnulStop_Click();
    void MSComm1_OnComm();
    // A reading of the stream, the time on the window's clock at which it had
    // arrived, and how many more had arrived by then, still waiting.
    void LectureRecue(int lecture, std::int64_t instantNs, std::int64_t enAttente = 0);
    void TimerRafraichissement_Timer();
    void TextFrequenceSignal_Change();

    void BoutonImprimer_Click();
    void EnregistrerMesures_Click();
    void CopierMesures_Click();
    void EnregistrerSpectre_Click();
    void CopierSpectre_Click();
    void EnregistrerGraphique_Click();
    void CopierGraphique_Click();

    bool MesureEnCours() const { return m_enCours; }
    // The last full record, analysed, and whether its fe was measured; the
    // samples the graph shows; how many times the graphs were drawn from a
    // full record since "Mesure".
    const std::optional<AnalyseEchantillons> &Analyse() const { return m_analyse; }
    bool FeMesuree() const { return m_feMesuree; }
    std::vector<double> EchantillonsMontres() const;
    int Rafraichissements() const { return m_rafraichissements; }
    // The samples the time graph spans: the rank of the first, and how many.
    std::size_t DebutMontre() const;
    std::size_t EtendueMontree() const;
    // The picture the graphs are saved and copied as.
    SourceGraphe Graphique();

    QMenu *Reglage = nullptr;
    QMenu *Taille = nullptr;
    QAction *Echantillons256 = nullptr;
    QAction *Echantillons1024 = nullptr;
    QAction *Echantillons4096 = nullptr;
    QMenu *Frequence = nullptr;
    std::array<QAction *, 6> ItemsPas{};
    QMenu *Resolution = nullptr;
    std::array<QAction *, 8> ItemsResolution{};
    QAction *EnContinu = nullptr;
    QMenu *Affichage = nullptr;
    QAction *Points = nullptr;
    QAction *Paliers = nullptr;
    QAction *Lignes = nullptr;
    QAction *EchelleDb = nullptr;
    QAction *ZoomAvant = nullptr;
    QAction *ZoomArriere = nullptr;
    QAction *Quitter = nullptr;

    QWidget *ZoneCliente = nullptr;
    SurfaceGraphe *ImageGraphe = nullptr;
    QLineEdit *TextTitre = nullptr;
    QFrame *FrameImpression = nullptr;
    QLineEdit *TextPort = nullptr;
    QPushButton *BoutonMesure = nullptr;
    QPushButton *BoutonAnnulStop = nullptr;
    QPushButton *BoutonImprimer = nullptr;
    QPushButton *BoutonZoomAvant = nullptr;
    QPushButton *BoutonZoomArriere = nullptr;
    QPushButton *BoutonEnregistrer = nullptr;
    QMenu *MenuEnregistrer = nullptr;
    QAction *EnregistrerSpectre = nullptr;
    QAction *CopierSpectre = nullptr;
    QWidget *CadreFigures = nullptr;
    QLineEdit *TextFe = nullptr;
    QLineEdit *TextResolutionFrequence = nullptr;
    QLineEdit *TextFrequenceSignal = nullptr;
    QLineEdit *TextFrequenceApparente = nullptr;
    QLineEdit *TextPic = nullptr;
    QLineEdit *TextAmplitude = nullptr;
    QLineEdit *TextSinad = nullptr;
    QLineEdit *TextSinadIdeal = nullptr;
    QLineEdit *TextEnob = nullptr;
    QLineEdit *TextErreurEfficace = nullptr;
    QLineEdit *TextErreurIdeale = nullptr;
    QTimer *TimerRafraichissement = nullptr;
    SurveillanceLectures *Surveillance = nullptr;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void CreerMenus();
    void CreerReglages();
    void CreerAffichage();
    void CreerGraphe();
    void CreerBandeau();
    void CreerZoom();
    void CreerFigures();
    QLineEdit *CreerFigure(const QString &nom, const QString &legende, int colonne, int rangee);
    void CreerReleve();

    void RepartirDeZero();
    void ActiverSauvegarde(bool actif);
    void NouveauReleve();
    void OublierCadence();
    // A reading of the line, into the record under way.
    void Prendre(int lecture);
    double LecturesParSeconde() const;
    double FrequenceEchantillonnage() const;
    // fe of the record shown, or of the next one.
    double FeMontree() const;
    void NommerPas();
    void EcrireLigneEtat();
    void Rafraichir();
    void SurSilence();
    void SurCoupure();
    void TerminerMesure();
    void Dessiner();
    void DessinerEchantillons();
    bool SurLesEchantillons(double y) const;
    void DessinerSpectre(double fe);
    void DessinerErreur(double duree);
    void AfficherFigures();
    void AfficherFrequenceApparente();
    std::optional<double> FrequenceSignal() const;
    std::array<QAction *, 3> ItemsTaille() const;
    std::array<QAction *, 3> ItemsTrace() const;
    std::vector<QLineEdit *> BoitesFigures() const;

    std::size_t m_taille = 1024;
    int m_pas = 1;
    int m_nbBits = 8;
    Trace m_trace = Trace::Points;
    bool m_decibels = false;
    // The span chosen with the zoom, until the next record; none for the
    // record's default.
    std::optional<std::size_t> m_etendueChoisie;
    int m_molette = 0;
    bool m_enCours = false;
    int m_rafraichissements = 0;
    QDateTime m_debut;
    ReleveEchantillons m_releve{1024, 1};
    std::int64_t m_lecturesDessinees = 0;
    // The line's rate, measured across records on the device it was measured
    // on, and as last measured, which names the rates on offer.
    Cadence m_cadence;
    QElapsedTimer m_horloge;
    QString m_peripherique;
    std::int64_t m_lecturesLigne = 0;
    // Readings of the line known to have arrived when it was last timed.
    std::int64_t m_lecturesArrivees = 0;
    std::optional<double> m_lecturesParSeconde;
    std::optional<AnalyseEchantillons> m_analyse;
    bool m_feMesuree = false;
    MenuExport m_export{};
};

// The window, a single instance loaded on first touch.
FenetreEchantillonnage &Echantillonnage();
bool EchantillonnageCharge();
void DechargerEchantillonnage();
