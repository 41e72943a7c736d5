#pragma once

#include "core/graphe/controles_graphe.h"
#include "core/graphe/rendu_graphe.h"
#include "core/mesure/horaire_acquis.h"
#include "core/mesure/lecture_curseurs.h"
#include "core/mesure/mesures_acquis.h"

#include <QDialog>
#include <QElapsedTimer>
#include <array>
#include <chrono>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class SurfaceGraphe;

// The acquisition recorder: samples the last ADC reading on a timer and plots
// it against a graduated time axis.
class FenetreAcquis : public QDialog {
    Q_OBJECT
public:
    FenetreAcquis();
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

    // Time base
    void s1_Click();
    void s10_Click();
    void mn1_Click();
    void mn10_Click();
    void h1_Click();

    void Quitter_Click();
    void Repere();

    // Measurement run
    void BoutonMesure_Click();
    void BoutonAnnulStop_Click();
    void Timer_Timer();
    void TimerEchelle_Timer();

    void BoutonImprimer_Click();

    // Cursors on a finished record: a click places A, Shift or the right
    // button B, on the nearest sample (x, y in graph units).
    void ImageGraphe_MouseDown(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, double x, double y);
    void RelierPoints_Click();
    const Curseurs &CurseursPlaces() const { return m_curseurs; }
    // Saving and copying what was measured
    void EnregistrerMesures_Click();
    void CopierMesures_Click();
    void EnregistrerGraphique_Click();
    void CopierGraphique_Click();
    // Write the file, or tell the user in the message window why not.
    bool EnregistrerMesuresSous(const QString &chemin);
    bool EnregistrerGraphiqueSous(const QString &chemin);
    // The graph as a report shows it: the samples kept, on graduated axes.
    SourceGraphe Graphique();

    // The samples of the run on the graph; empty once the graph is cleared.
    const MesuresAcquis &Mesures() const { return m_mesures; }

    QMenu *Reglage = nullptr;
    QMenu *Temps = nullptr;
    QAction *s1 = nullptr;
    QAction *s10 = nullptr;
    QAction *mn1 = nullptr;
    QAction *mn10 = nullptr;
    QAction *h1 = nullptr;
    QMenu *Resolution = nullptr;
    QAction *Un = nullptr;
    QAction *Deux = nullptr;
    QAction *Trois = nullptr;
    QAction *Quatre = nullptr;
    QAction *Cinq = nullptr;
    QAction *Six = nullptr;
    QAction *Sept = nullptr;
    QAction *Huit = nullptr;
    QAction *RelierPoints = nullptr;
    QAction *Quitter = nullptr;

    QWidget *ZoneCliente = nullptr;
    SurfaceGraphe *ImageGraphe = nullptr;
    QLineEdit *TextTitre = nullptr;
    QFrame *FrameImpression = nullptr;
    QLineEdit *TextPort = nullptr;
    QPushButton *BoutonMesure = nullptr;
    QPushButton *BoutonAnnulStop = nullptr;
    QPushButton *BoutonImprimer = nullptr;
    QPlainTextEdit *LectureCurseur = nullptr;
    QPushButton *BoutonEnregistrer = nullptr;
    QMenu *MenuEnregistrer = nullptr;
    QAction *EnregistrerMesures = nullptr;
    QAction *CopierMesures = nullptr;
    QAction *EnregistrerGraphique = nullptr;
    QAction *CopierGraphique = nullptr;
    QTimer *Timer = nullptr;
    QTimer *TimerEchelle = nullptr;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void CreerMenus();
    void CreerGraphe();
    void CreerBandeau();
    void CreerTimers();
    void CreerBoutonEnregistrer(const BandeauGraphe &bandeau);
    // The save button and its items, shortcuts included.
    void ActiverEnregistrement(bool actif);
    QAction *AjouterChoix(QMenu *menu, const QString &nom, const QString &texte,
                          void (FenetreAcquis::*gestionnaire)());

    void AppliquerResolution(int nbBits);
    void AppliquerBase(std::size_t indexBase);
    void ChoisirResolution(int nbBits);
    void ChoisirBase(std::size_t indexBase);
    void ReglageApplique();
    void CommencerReleve();
    std::chrono::nanoseconds DepuisDebut() const;
    void ArmerTimer();
    void TickEchantillon();
    void ArreterTimers();
    void EcrireLigneEtat();
    void ArmerDecompte();
    void TerminerMesure();

    struct Marque {
        double x;
        QString texte;
    };
    void DessinerGrapheVide();
    void OublierMesures();
    void DessinerMarque(const Marque &marque);
    void TracerEchantillon(std::size_t n);
    void RedessinerGraphe();
    void CreerLecture();
    bool MesureFinie() const;
    bool TraiterTouche(int touche, Qt::KeyboardModifiers touches);
    void AfficherCurseurs();
    void DessinerCurseur(int n, const QColor &couleur, const QString &nom);

    std::array<QAction *, 8> ItemsResolution() const;
    std::array<QAction *, 5> ItemsBase() const;

    int m_ticksParMarque = 1;
    std::size_t m_indexBase = 0;
    MesuresAcquis m_mesures;
    MenuExport m_export{};
    // The marks on the graph, so that the record can be drawn again.
    std::vector<Marque> m_marques;
    Curseurs m_curseurs;
    QElapsedTimer m_horlogeMesure;
    HoraireAcquis m_horaire;
};

// The window, a single instance loaded on first touch.
FenetreAcquis &Acquis();
bool AcquisChargee();
void DechargerAcquis();
