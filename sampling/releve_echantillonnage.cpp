#include "sampling/fenetre_echantillonnage.h"

#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/kestal/reception.h"
#include "core/kestal/surveillance_lectures.h"
#include "core/ligne/port_serie.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Until the line's rate is measured: a byte takes ten bits of a 9600-baud
// line.
constexpr double LecturesParSecondeNominales = 960;

// Five refreshes a second, so that four always make it.
constexpr int RafraichissementMs = 200;

// The line's rate is measured over about the last minute of readings: the
// longer, the less a reading handled late weighs, and the box's crystal does
// not drift in a minute.
constexpr std::int64_t LecturesCadenceMax = 60 * 960;

} // namespace

// The readings are counted and watched as long as the window is open, so
// that the line's rate is measured across records and a gap is seen even
// between them.
void FenetreEchantillonnage::CreerReleve()
{
    using F = FenetreEchantillonnage;
    TimerRafraichissement = new QTimer(this);
    TimerRafraichissement->setObjectName(QStringLiteral("TimerRafraichissement"));
    TimerRafraichissement->setInterval(RafraichissementMs);
    connect(TimerRafraichissement, &QTimer::timeout, this, &F::TimerRafraichissement_Timer);
    Surveillance = new SurveillanceLectures(this);
    Surveillance->setObjectName(QStringLiteral("Surveillance"));
    connect(Surveillance, &SurveillanceLectures::Silence, this, &F::SurSilence);
    connect(Surveillance, &SurveillanceLectures::Coupure, this, &F::SurCoupure);
    connect(&Receptions(), &Reception::OnComm, this, &F::MSComm1_OnComm);
    m_horloge.start();
}

// The graphs and figures of a record made with the old setting go.
void FenetreEchantillonnage::RepartirDeZero()
{
    NouveauReleve();
    m_analyse.reset();
    m_etendueChoisie.reset();
    if (!m_enCours)
        ActiverSauvegarde(false);
    Dessiner();
    AfficherFigures();
    EcrireLigneEtat();
}

void FenetreEchantillonnage::NouveauReleve()
{
    m_releve = ReleveEchantillons(m_taille, m_pas);
    m_lecturesDessinees = 0;
}

// After a gap or on another device, the readings counted so far no longer
// time the line.
void FenetreEchantillonnage::OublierCadence()
{
    m_cadence.Vider();
    m_lecturesLigne = 0;
    m_lecturesArrivees = 0;
    m_lecturesParSeconde.reset();
}

double FenetreEchantillonnage::LecturesParSeconde() const
{
    return m_lecturesParSeconde.value_or(LecturesParSecondeNominales);
}

double FenetreEchantillonnage::FrequenceEchantillonnage() const
{
    return LecturesParSeconde() / m_pas;
}

void FenetreEchantillonnage::BoutonMesure_Click()
{
    RepartirDeZero();
    ActiverSauvegarde(false);
    m_debut = QDateTime::currentDateTime();
    m_rafraichissements = 0;
    m_enCours = true;
    BoutonMesure->setEnabled(false);
    BoutonAnnulStop->setEnabled(true);
    Surveillance->Demarrer();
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
    PortSerie &liaison = Liaison();
    if (liaison.CodeEvenement() != PortSerie::EvenementReception)
        return;
    if (liaison.PeripheriqueOuvert() != m_peripherique) {
        OublierCadence();
        m_peripherique = liaison.PeripheriqueOuvert();
    }
    // Readings that came together time the line once, by the first of them:
    // the others were counted as arrived by then, and a later time for the
    // same count would leave the line's rate as it is.
    if (m_lecturesLigne < m_lecturesArrivees) {
        ++m_lecturesLigne;
        Prendre(EtatCommun.ValeurEntree);
        return;
    }
    // Counted before the clock is read: every reading counted had arrived by
    // the time noted, however late this one is handled.
    const qint64 enAttente = liaison.OctetsEnAttenteEntree();
    LectureRecue(EtatCommun.ValeurEntree, m_horloge.nsecsElapsed(), enAttente);
}

// Every reading times the line; during a record, the record keeps it.
void FenetreEchantillonnage::LectureRecue(int lecture, std::int64_t instantNs, std::int64_t enAttente)
{
    if (!Surveillance->Active())
        Surveillance->Demarrer();
    Surveillance->Lecture();
    ++m_lecturesLigne;
    m_lecturesArrivees = m_lecturesLigne + enAttente;
    m_cadence.Noter(m_lecturesArrivees, instantNs);
    m_cadence.OublierAvant(m_lecturesLigne - LecturesCadenceMax);
    Prendre(lecture);
}

void FenetreEchantillonnage::Prendre(int lecture)
{
    if (!m_enCours)
        return;
    m_releve.Lire(lecture);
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
    m_feMesuree = m_lecturesParSeconde.has_value();
    m_analyse = Analyser(m_releve.Lectures(), FrequenceEchantillonnage(), m_nbBits);
    ++m_rafraichissements;
    Dessiner();
    AfficherFigures();
    if (!EnContinu->isChecked())
        TerminerMesure();
    else
        EcrireLigneEtat();
}

void FenetreEchantillonnage::SurSilence()
{
    if (!m_enCours)
        return;
    TerminerMesure();
    TextPort->setText(PasDeLecture);
}

// No rate and no record may span a gap: the record under way, continuous
// or not, is thrown away with what it showed.
void FenetreEchantillonnage::SurCoupure()
{
    OublierCadence();
    if (!m_enCours)
        return;
    NouveauReleve();
    m_analyse.reset();
    TerminerMesure();
    TextPort->setText(MesureCoupee);
}

// However a record ends; the readings are still counted and watched, for
// the line's rate.
void FenetreEchantillonnage::TerminerMesure()
{
    m_enCours = false;
    TimerRafraichissement->stop();
    BoutonAnnulStop->setEnabled(false);
    BoutonMesure->setEnabled(true);
    ActiverSauvegarde(m_analyse.has_value());
    NommerPas();
    Dessiner();
    AfficherFigures();
    EcrireLigneEtat();
}
