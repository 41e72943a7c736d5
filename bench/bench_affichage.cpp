// What showing the box's readings costs, on a quiet machine and on a slow
// classroom PC (this program pinned to one core beside a busy loop): the
// processor taken by the main window at 960 readings a second with a changing
// and a fixed input, by "En continu" at 1024 samples and by an acquisition
// run at "10 s"; and, from a line that carries a count, that no reading is
// lost and how far the readout lags the line.
#include "acquisition/fenetre_acquis.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/kestal/reception.h"
#include "core/ligne/port_serie.h"
#include "main_window/fenetre_menu.h"
#include "sampling/fenetre_echantillonnage.h"
#include "support/banc.h"
#include "support/boitier_simule.h"
#include "support/ligne_compteur.h"
#include "support/mesures.h"
#include "support/poste_lent.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Length of each Observer slice, in ms.
constexpr int ObservationMs = 10000;
// 10 s of line at 960 readings a second.
constexpr int LecturesCompteur = 9600;
// One frame at 60 Hz, about 16.7 ms, the lag goal for p99.
constexpr double ImageMs = 1000.0 / 60;

long long Maintenant()
{
    // Steady clock in ns, the one time base for the readings' arrivals and the readout's paints,
    // so the two can be compared.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The readings the program takes, counted as the windows are told of them.
class CompteurLectures : public QObject {
public:
    CompteurLectures()
    {
        // Only the link's receive events are counted; other OnComm events are ignored.
        connect(&Receptions(), &Reception::OnComm, this, [this] {
            if (Liaison().CodeEvenement() == PortSerie::EvenementReception)
                ++m_lectures;
        });
    }
    long long Lectures() const { return m_lectures; }

private:
    long long m_lectures = 0;
};

// Each time the readout's decimal box is painted: when, and what it showed.
class PeinturesLecture : public QObject {
public:
    struct Peinture {
        long long instantNs;
        QString texte;
    };
    // Watches the main window's decimal readout; the filter returns false, so every paint still
    // takes place.
    PeinturesLecture() { Menu().TextDecimAn->installEventFilter(this); }
    const std::vector<Peinture> &Peintures() const { return m_peintures; }

protected:
    bool eventFilter(QObject *, QEvent *evenement) override
    {
        // The text at paint time is what that paint shows; CalculerRetards later matches it to a
        // reading.
        if (evenement->type() == QEvent::Paint)
            m_peintures.push_back({Maintenant(), Menu().TextDecimAn->text()});
        return false;
    }

private:
    std::vector<Peinture> m_peintures;
};

// One Observer slice: the processor share, where 1.0 is one full core, then readings per second
// and readout paints per second.
struct Tranche {
    double partProcesseur;
    double lecturesParSeconde;
    double peinturesParSeconde;
};

// The program left as it is for a while, its event loop sleeping between
// events: no timer of the bench's own wakes it.
Tranche Observer(const CompteurLectures &compteur, const PeinturesLecture &peintures)
{
    // The counters are read before and after, so the slice counts only what happened during it.
    const long long lectures = compteur.Lectures();
    const std::size_t peint = peintures.Peintures().size();
    const qint64 processeur = TempsProcesseur();
    QElapsedTimer chrono;
    chrono.start();
    QEventLoop boucle;
    // A nested event loop, quit by a single shot after ObservationMs; the program's own timers and
    // the serial events run inside it.
    QTimer::singleShot(ObservationMs, &boucle, &QEventLoop::quit);
    boucle.exec();
    const double secondes = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
    // The processor time difference is divided by 1e9, as the wall clock is, so both are taken in
    // ns: 0.3 s of CPU over 10 s gives 0.03, printed as 3 %.
    return {static_cast<double>(TempsProcesseur() - processeur) / 1e9 / secondes,
            static_cast<double>(compteur.Lectures() - lectures) / secondes,
            static_cast<double>(peintures.Peintures().size() - peint) / secondes};
}

// The simulated box on Com1, once its readings come.
std::unique_ptr<BoitierSimule> Brancher(const QString &entree, const CompteurLectures &compteur)
{
    auto boitier = std::make_unique<BoitierSimule>(QStringList{QStringLiteral("--entree"), entree});
    if (!boitier->EstPret())
        return nullptr;
    DefinirPort(1, boitier->Lien());
    Menu().COM1_Click();
    const long long avant = compteur.Lectures();
    // The box counts as ready once over 500 readings arrive within 10 s of opening Com1; otherwise
    // nullptr fails the measurement.
    if (!AttendreQue([&] { return compteur.Lectures() > avant + 500; }, 10000))
        return nullptr;
    return boitier;
}

QString Titre(const QString &figure, const QString &conditions)
{
    // With no conditions the title is the bare figure, otherwise "figure, conditions".
    return conditions.isEmpty() ? figure : QStringLiteral("%1, %2").arg(figure, conditions);
}

// Quiet, against a goal; on the slow PC, against the half core the busy
// loop leaves it.
void ImprimerProcesseur(const QString &figure, const QString &conditions, const Tranche &tranche,
                        std::optional<double> objectifPourcent)
{
    const double pourcent = 100 * tranche.partProcesseur;
    const QString valeur = QStringLiteral("%1 % (%2 readings/s, readout painted %3 times/s)")
                               .arg(Chiffres(pourcent, 1), Chiffres(tranche.lecturesParSeconde),
                                    Chiffres(tranche.peinturesParSeconde));
    // Quiet: the share of one core, judged against the goal when one is given; the acquisition run
    // passes none and gets no verdict.
    if (conditions.isEmpty()) {
        ImprimerLigne({Titre(figure, conditions), valeur, QStringLiteral("one core: 100 %"), tranche.partProcesseur,
                       objectifPourcent ? Objectif(QStringLiteral("≤ %1 %").arg(Chiffres(*objectifPourcent, 1)),
                                                   pourcent <= *objectifPourcent)
                                        : QString()});
        return;
    }
    // Slow PC: the share is divided by 0.5, so 25 % of a core shows as half of the half core the
    // loop leaves.
    ImprimerLigne({Titre(figure, conditions), valeur, QStringLiteral("its share beside the loop: 50 %"),
                   tranche.partProcesseur / 0.5, QString()});
}

bool MesurerFenetrePrincipale(const QString &conditions, const CompteurLectures &compteur,
                              const PeinturesLecture &peintures)
{
    struct Cas {
        const char *entree;
        const char *figure;
        double objectif;
    };
    // A changing sine and a fixed value, each with its own CPU goal in percent: 3 and 1.5.
    const Cas cas[] = {
        {"sinus:2", "Main window, 960 readings/s, changing input (2 Hz sine): CPU time / wall time", 3},
        {"fixe:153", "Main window, 960 readings/s, fixed input: CPU time / wall time", 1.5},
    };
    for (const Cas &c : cas) {
        // Each case gets a fresh box, released at the end of its turn of the loop.
        const auto boitier = Brancher(QString::fromLatin1(c.entree), compteur);
        if (!boitier)
            return false;
        ImprimerProcesseur(QString::fromUtf8(c.figure), conditions, Observer(compteur, peintures), c.objectif);
    }
    return true;
}

bool MesurerEnContinu(const QString &conditions, const CompteurLectures &compteur, const PeinturesLecture &peintures)
{
    const auto boitier = Brancher(QStringLiteral("sinus:47.3"), compteur);
    if (!boitier)
        return false;
    FenetreEchantillonnage &fenetre = Echantillonnage();
    fenetre.show();
    fenetre.Echantillons1024->trigger();
    fenetre.EnContinu->trigger();
    fenetre.BoutonMesure->click();
    // The slice is observed either way. It is printed only if the window refreshed at least once
    // within 10 s, and a false result ends Mesurer's chain.
    const bool plein = AttendreQue([&] { return fenetre.Rafraichissements() > 0; }, 10000);
    const Tranche tranche = Observer(compteur, peintures);
    // Stopped and unloaded, so its work does not weigh on the next measurement.
    fenetre.BoutonAnnulStop->click();
    DechargerEchantillonnage();
    if (plein)
        ImprimerProcesseur(QStringLiteral("Sampling \"En continu\", 1024 samples, whole program: CPU time / wall time"),
                           conditions, tranche, 8);
    return plein;
}

bool MesurerAcquisition(const QString &conditions, const CompteurLectures &compteur,
                        const PeinturesLecture &peintures)
{
    const auto boitier = Brancher(QStringLiteral("sinus:2"), compteur);
    if (!boitier)
        return false;
    FenetreAcquis &fenetre = Acquis();
    fenetre.show();
    fenetre.s10->trigger();
    fenetre.BoutonMesure->click();
    const Tranche tranche = Observer(compteur, peintures);
    // Checked after the 10 s slice: a stop button that is still enabled is taken as a run still
    // going, the only case printed.
    const bool enCours = fenetre.BoutonAnnulStop->isEnabled();
    fenetre.BoutonAnnulStop->click();
    DechargerAcquis();
    if (enCours)
        ImprimerProcesseur(QStringLiteral("Acquisition run at \"10 s\", whole program: CPU time / wall time"),
                           conditions, tranche, std::nullopt);
    return enCours;
}

// The readings as the program took them, in order: when, and their value.
struct Arrivees {
    // Parallel vectors: instants[k] is when reading k came and valeurs[k] its value. instants
    // ascend, which the upper_bound below relies on.
    std::vector<long long> instants;
    std::vector<int> valeurs;
};

struct Retards {
    std::vector<double> depuisLaLigneMs;
    std::vector<double> depuisLArriveeMs;
    // Readings that no later paint ever showed.
    int jamaisMontrees = 0;
};

// For each reading taken, the first paint that shows it or a later one.
Retards CalculerRetards(const std::vector<long long> &instantsLigne, const std::vector<std::size_t> &rangs,
                        const Arrivees &arrivees, const std::vector<PeinturesLecture::Peinture> &peintures)
{
    // The reading a paint shows: the latest taken before it with that value.
    std::vector<long long> montree;
    for (const auto &peinture : peintures) {
        bool ok = false;
        const int valeur = peinture.texte.toInt(&ok);
        // Starts from the last reading taken at or before the paint's time.
        const auto fin = std::upper_bound(arrivees.instants.begin(), arrivees.instants.end(), peinture.instantNs);
        long long k = static_cast<long long>(fin - arrivees.instants.begin()) - 1;
        // Walks back over at most 256 readings to the latest one whose value equals the painted
        // number; with values that repeat every 256, one cycle is enough.
        for (int pas = 0; ok && k >= 0 && pas < 256 && arrivees.valeurs[static_cast<std::size_t>(k)] != valeur; ++pas)
            --k;
        // Set to -1 when the text is not a number or no reading within reach has that value: such
        // a paint shows no reading.
        montree.push_back(ok && k >= 0 && arrivees.valeurs[static_cast<std::size_t>(k)] == valeur ? k : -1);
    }
    // What fails a reading fails every later one too: one pass does.
    Retards retards;
    std::size_t p = 0;
    for (std::size_t k = 0; k < arrivees.instants.size(); ++k) {
        // Skips paints made before reading k arrived or showing an earlier reading. p never moves
        // back, since a paint rejected for k is rejected for every later k too.
        while (p < peintures.size()
               && (peintures[p].instantNs < arrivees.instants[k] || montree[p] < static_cast<long long>(k)))
            ++p;
        // Out of paints: this reading and every later one count as never shown.
        if (p == peintures.size()) {
            ++retards.jamaisMontrees;
            continue;
        }
        const long long vue = peintures[p].instantNs;
        // The lag from when the line sent the reading, found through rangs, and from when the
        // program took it.
        retards.depuisLaLigneMs.push_back(static_cast<double>(vue - instantsLigne[rangs[k]]) / 1e6);
        retards.depuisLArriveeMs.push_back(static_cast<double>(vue - arrivees.instants[k]) / 1e6);
    }
    return retards;
}

bool MesurerLigneCompteur(const QString &conditions, const PeinturesLecture &peintures)
{
    // A line of LecturesCompteur readings; reading n is expected to carry n modulo 256.
    LigneCompteur ligne(LecturesCompteur);
    if (!ligne.EstPret())
        return false;
    DefinirPort(1, ligne.CheminEsclave());
    Menu().COM1_Click();
    if (!Menu().MSComm1.EstOuvert())
        return false;
    Arrivees arrivees;
    arrivees.instants.reserve(LecturesCompteur);
    arrivees.valeurs.reserve(LecturesCompteur);
    QObject temoin;
    // temoin holds the connection, so it ends when this function returns, while the lambda's
    // references are still valid.
    QObject::connect(&Receptions(), &Reception::OnComm, &temoin, [&] {
        if (Liaison().CodeEvenement() != PortSerie::EvenementReception)
            return;
        arrivees.instants.push_back(Maintenant());
        // The value the program stored for this reading, read as the event arrives.
        arrivees.valeurs.push_back(EtatCommun.ValeurEntree);
    });
    const std::size_t peintAvant = peintures.Peintures().size();
    ligne.Demarrer();
    // Allows 3 ms per reading, 28.8 s for 9600. The result is not checked here; ligne.Fini() is
    // part of the verdict.
    AttendreQue([&] { return ligne.Fini(); }, 3 * LecturesCompteur);
    // The last readings shown, and nothing more on the way.
    QEventLoop boucle;
    QTimer::singleShot(200, &boucle, &QEventLoop::quit);
    boucle.exec();
    DefinirPort(1, QStringLiteral("/nonexistent/mivor-com1"));
    Menu().MSComm1.Fermer();

    // The readings that went on the line, and which of them the program saw
    // in their place.
    std::vector<std::size_t> rangs;
    for (std::size_t n = 0; n < ligne.Instants().size(); ++n) {
        // A negative instant marks a reading the line did not send; rangs keeps the index of each
        // one it did send, in order.
        if (ligne.Instants()[n] >= 0)
            rangs.push_back(n);
    }
    // Readings are matched by position: the k-th taken against the k-th sent, whose expected value
    // is its index modulo 256, so index 300 expects 44.
    const std::size_t prises = std::min(rangs.size(), arrivees.valeurs.size());
    int horsDePlace = 0;
    for (std::size_t k = 0; k < prises; ++k) {
        if (arrivees.valeurs[k] != static_cast<int>(rangs[k] & 0xFF))
            ++horsDePlace;
    }
    // Sent readings that never arrived plus misplaced ones: 3 missing and 2 out of place give 5.
    const int manquantes = static_cast<int>(rangs.size() - prises) + horsDePlace;
    const int perdues = ligne.PerduesSurLaLigne() + manquantes;
    ImprimerLigne({Titre(QStringLiteral("Readings lost, a count at 960 readings/s for 10 s"), conditions),
                   QStringLiteral("%1 (%2 the line found no room for, %3 missing or out of order in the program)")
                       .arg(perdues)
                       .arg(ligne.PerduesSurLaLigne())
                       .arg(manquantes),
                   QStringLiteral("0 of %1").arg(Chiffres(LecturesCompteur)), std::nullopt,
                   Objectif(QStringLiteral("none lost"), perdues == 0 && ligne.Fini())});

    // Lag is worked out only when every reading arrived in its place, since CalculerRetards pairs
    // readings with rangs by position.
    if (manquantes > 0 || rangs.empty())
        return true;
    // Only the paints made since this measurement began.
    const std::vector<PeinturesLecture::Peinture> peintes(peintures.Peintures().begin() + static_cast<long>(peintAvant),
                                                         peintures.Peintures().end());
    const Retards retards = CalculerRetards(ligne.Instants(), rangs, arrivees, peintes);
    if (retards.depuisLaLigneMs.empty())
        return true;
    const auto centiles = [](const std::vector<double> &ms) {
        return QStringLiteral("%1 / %2 / %3")
            .arg(Chiffres(Mediane(ms), 1), Chiffres(Centile(ms, 99), 1), Chiffres(Centile(ms, 100), 1));
    };
    // The verdict uses the lag from the line: p99 within one frame, and no reading left unshown.
    const double p99 = Centile(retards.depuisLaLigneMs, 99);
    ImprimerLigne({Titre(QStringLiteral("Readout lag behind the line, reading sent to readout painted (ms, median / "
                                        "p99 / max over %1 readings)")
                             .arg(Chiffres(static_cast<double>(arrivees.instants.size()))),
                         conditions),
                   QStringLiteral("%1 (from the reading's arrival in the program: %2)%3")
                       .arg(centiles(retards.depuisLaLigneMs), centiles(retards.depuisLArriveeMs),
                            retards.jamaisMontrees ? QStringLiteral(", %1 never shown").arg(retards.jamaisMontrees)
                                                   : QString()),
                   QStringLiteral("one frame at 60 Hz: %1 ms").arg(Chiffres(ImageMs, 1)), p99 / ImageMs,
                   Objectif(QStringLiteral("p99 ≤ 1 frame"), p99 <= ImageMs && retards.jamaisMontrees == 0)});
    return true;
}

bool Mesurer(const QString &conditions, const CompteurLectures &compteur, const PeinturesLecture &peintures)
{
    // Stops at the first measurement that cannot run and skips the ones after it.
    return MesurerFenetrePrincipale(conditions, compteur, peintures)
           && MesurerEnContinu(conditions, compteur, peintures) && MesurerAcquisition(conditions, compteur, peintures)
           && MesurerLigneCompteur(conditions, peintures);
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    // A box to start on; each measurement then brings its own.
    auto auDemarrage =
        std::make_unique<BoitierSimule>(QStringList{QStringLiteral("--entree"), QStringLiteral("fixe:0")});
    if (!auDemarrage->EstPret())
        return 1;
    DefinirPort(1, auDemarrage->Lien());
    Main();
    // Com1 is closed and the starting box dropped before counting, so only each measurement's own
    // box feeds the counters.
    Menu().MSComm1.Fermer();
    auDemarrage.reset();
    // Created once and shared by both series, so the counts run on across measurements; each one
    // reads differences.
    const CompteurLectures compteur;
    const PeinturesLecture peintures;

    bool complet = Mesurer(QString(), compteur, peintures);
    if (complet) {
        // The slow PC is set up only after the quiet series succeeds, and lasts for the second
        // series only.
        const PosteLent poste;
        complet = poste.EstPret() && Mesurer(poste.Conditions(), compteur, peintures);
    }
    if (!complet) {
        ImprimerLigne({QStringLiteral("Display costs against the simulated box"),
                       QStringLiteral("did not run to the end"), CheminBoitier(), std::nullopt,
                       Objectif(QStringLiteral("runs"), false)});
        return 1;
    }
    return 0;
}
