// On a line that carries bytes at 9600 baud: the emulated box running the
// firmware takes them only that fast. Values reaching its DAC after
// "Arrêter", the maximum-speed pace and how long the user-interface thread is
// held during a run, on a quiet machine and on a slow PC (this program pinned
// to one core beside a busy loop); the stop again beside two busy loops; how
// long the thread is held on a line that carries nothing, and how soon a box
// that comes back is read again.
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/ligne/port_serie.h"
#include "generator/fenetre_cna.h"
#include "main_window/fenetre_menu.h"
#include "support/banc.h"
#include "support/boitier_simule.h"
#include "support/boucles_occupees.h"
#include "support/ligne_boitier.h"
#include "support/mesures.h"
#include "support/modal.h"
#include "support/poste_lent.h"
#include "support/pseudo_terminal.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr double DebitLigne = 960;
constexpr int ClicMs = 1500;

// A box program on a link of a fixed name, logging what reaches its DAC.
class Boitier {
public:
    struct Entree {
        double secondes;
        int valeur;
    };

    // Beside a slow PC, the box keeps off its core: it is hardware.
    enum class Coeurs { Tous, HorsDuPosteLent };

    Boitier(const QString &programme, const QString &dossier, const QStringList &options,
            Coeurs coeurs = Coeurs::Tous)
        : m_journal(dossier + QStringLiteral("/journal-%1").arg(++s_numero))
    {
        m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (coeurs == Coeurs::HorsDuPosteLent)
            HorsDuPosteLent(m_processus);
        m_processus.start(programme, QStringList{QStringLiteral("--lien"), dossier + QStringLiteral("/com1"),
                                                 QStringLiteral("--journal"), m_journal}
                                         + options);
        m_pret = m_processus.waitForReadyRead(10000);
    }
    ~Boitier() { Arreter(); }

    bool EstPret() const { return m_pret; }
    void Arreter()
    {
        if (m_processus.state() == QProcess::NotRunning)
            return;
        m_processus.terminate();
        m_processus.waitForFinished(10000);
    }

    std::vector<Entree> Journal() const
    {
        std::vector<Entree> entrees;
        QFile fichier(m_journal);
        if (!fichier.open(QIODevice::ReadOnly))
            return entrees;
        for (const QByteArray &ligne : fichier.readAll().split('\n')) {
            const QList<QByteArray> champs = ligne.split(' ');
            if (champs.size() == 2)
                entrees.push_back({champs[0].toDouble(), champs[1].toInt()});
        }
        return entrees;
    }

    // Waits until nothing has been logged for a while.
    std::size_t AttendreCalme(int calmeMs)
    {
        std::size_t vus = 0;
        QElapsedTimer depuis;
        depuis.start();
        AttendreQue(
            [&] {
                const std::size_t maintenant = Journal().size();
                if (maintenant != vus) {
                    vus = maintenant;
                    depuis.restart();
                }
                return depuis.elapsed() >= calmeMs;
            },
            30000);
        return vus;
    }

private:
    static inline int s_numero = 0;
    QString m_journal;
    QProcess m_processus;
    bool m_pret = false;
};

// The longest gap between two ticks of a 1 ms timer while it runs: how long
// the event loop was held at a stretch.
class Sonde {
public:
    Sonde()
    {
        m_tic.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tic, &QTimer::timeout, [this] {
            m_pire = std::max(m_pire, static_cast<double>(m_depuis.nsecsElapsed()) / 1e6);
            m_depuis.restart();
        });
        m_depuis.start();
        m_tic.start(1);
    }
    double PireMs() const { return m_pire; }

private:
    QTimer m_tic;
    QElapsedTimer m_depuis;
    double m_pire = 0;
};

struct Course {
    double pireAttenteMs = 0;
    double clicS = 0;
};

// A maximum-speed run of 30000 repetitions, stopped clicMs in.
Course CourirEtArreter(const std::function<void()> &auClic, int clicMs = ClicMs)
{
    Cna();
    if (!Cna().Performance->isChecked())
        Cna().Performance_Click();
    EtatCommun.RepetitionsCna = 30000;
    Course course;
    QElapsedTimer chrono;
    QTimer::singleShot(clicMs, [&] {
        auClic();
        course.clicS = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
        Cna().BoutonArreter_Click();
    });
    chrono.start();
    Sonde sonde;
    Cna().BoutonSortir_Click();
    course.pireAttenteMs = sonde.PireMs();
    return course;
}

// Samples the maximum-speed loop has handed to the line in this run: the
// passes done and, in the current one, those up to PositionX. The one it
// stands at may still be waiting for room: what is counted after the click
// is then one short, never one too many.
double EchantillonsEcrits()
{
    const double passes = EtatCommun.RepetitionsCna + 1 - EtatCommun.RepetitionsRestantes;
    return passes * 300 + (EtatCommun.PositionX - 50);
}

// One "Arrêter", told by counting values rather than by clocks. Starved of
// the processor, the emulated box falls behind the wall clock (a second and
// more beside two busy loops), and what the program handed to the line
// meanwhile waits in the pseudo-terminal, out of the program's reach: no
// real line holds it. Of what was handed over before the click, a real box
// would still get what the line had not carried by the program's own clock,
// and its queue.
struct Arret {
    // Values logged after the click, in all.
    double apres = 0;
    // Of those, what a line at 9600 baud would also have delivered.
    double auDela = 0;
    // Values the program handed to the line after the click.
    double ecritsApres = 0;
    Course course;
    std::size_t debut = 0;
    std::size_t auClic = 0;
};

constexpr double FileBoitier = 16;

Arret ArreterUneCourse(Boitier &boitier, int clicMs)
{
    Arret arret;
    arret.debut = boitier.AttendreCalme(300);
    double ecritsAuClic = 0;
    double enAvanceAuClic = 0;
    arret.course = CourirEtArreter(
        [&] {
            ecritsAuClic = EchantillonsEcrits();
            enAvanceAuClic = static_cast<double>(Liaison().OctetsEnAvance());
            arret.auClic = boitier.Journal().size();
        },
        clicMs);
    // Everything handed over before the click reaches the DAC, however late
    // (the sample counted at the click may not have been).
    AttendreQue([&] { return static_cast<double>(boitier.Journal().size() - arret.debut) >= ecritsAuClic - 1; },
                30000);
    const auto fin = static_cast<double>(boitier.AttendreCalme(500));
    const auto auClic = static_cast<double>(arret.auClic);
    const double enAttente = ecritsAuClic - (auClic - static_cast<double>(arret.debut));
    arret.apres = fin - auClic;
    arret.auDela = arret.apres - std::max(enAttente - enAvanceAuClic - FileBoitier, 0.0);
    arret.ecritsApres = std::max(fin - static_cast<double>(arret.debut) - ecritsAuClic, 0.0);
    return arret;
}

bool BoitierEmulePret(Boitier &boitier, const QString &dossier, const QString &condition)
{
    DefinirPort(1, dossier + QStringLiteral("/com1"));
    Menu().COM1_Click();
    if (boitier.EstPret() && AttendreQue([] { return EtatCommun.ValeurEntree == 50; }, 10000))
        return true;
    ImprimerLigne({QStringLiteral("Emulated box at 9600 baud") + condition, QStringLiteral("did not start"),
                   QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), std::nullopt, Objectif(QStringLiteral("runs"), false)});
    return false;
}

const QStringList EntreeFixe{QStringLiteral("--entree"), QStringLiteral("fixe:50")};
const QString ReferenceArret = QStringLiteral("16 ahead + the box's queue of 16");

QString Titre(const QString &figure, const QString &conditions)
{
    return conditions.isEmpty() ? figure : QStringLiteral("%1, %2").arg(figure, conditions);
}

// On a quiet machine, or with conditions told, on a slow PC.
void LigneDuBoitierEmule(const QString &dossier, const QString &conditions = QString())
{
    Boitier boitier(QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), dossier, EntreeFixe,
                    conditions.isEmpty() ? Boitier::Coeurs::Tous : Boitier::Coeurs::HorsDuPosteLent);
    if (!BoitierEmulePret(boitier, dossier, conditions.isEmpty() ? QString() : QStringLiteral(", ") + conditions))
        return;
    const Arret arret = ArreterUneCourse(boitier, ClicMs);
    const std::vector<Boitier::Entree> journal = boitier.Journal();
    const auto joues = static_cast<double>(arret.auClic - arret.debut);
    const double simule = journal[arret.auClic - 1].secondes - journal[arret.debut].secondes;
    const double parSeconde = joues / arret.course.clicS;
    ImprimerLigne({Titre(QStringLiteral("Values reaching the DAC after \"Arrêter\", emulated box at 9600 baud (1.5 s in)"),
                         conditions),
                   Chiffres(arret.auDela)
                       + QStringLiteral(" a line would deliver (%1 in all, %2 handed to the line after the click, "
                                        "%3 played before it)")
                             .arg(Chiffres(arret.apres), Chiffres(arret.ecritsApres), Chiffres(joues)),
                   ReferenceArret, arret.auDela / 32, Objectif(QStringLiteral("≤ 32"), arret.auDela <= 32)});

    ImprimerLigne({Titre(QStringLiteral("Maximum-speed values per second, emulated box (wall / simulated)"), conditions),
                   QStringLiteral("%1 / %2").arg(Chiffres(parSeconde), Chiffres((joues - 1) / simule)),
                   QStringLiteral("960 bytes/s line rate"), parSeconde / DebitLigne, QString()});
    ImprimerLigne({Titre(QStringLiteral("Longest stretch the UI thread was held during a run, emulated box (ms)"),
                         conditions),
                   Chiffres(arret.course.pireAttenteMs, 2), QStringLiteral("200 ms: the window answers"),
                   arret.course.pireAttenteMs / 200,
                   Objectif(QStringLiteral("< 200 ms"), arret.course.pireAttenteMs < 200)});
}

// Both cores busy with other programs, as on a classroom PC: stops at
// different points of a pass.
void ArretsBouclesOccupees(const QString &dossier)
{
    constexpr int Arrets = 20;
    BouclesOccupees charge(2);
    Boitier boitier(QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), dossier, EntreeFixe);
    if (!charge.EnMarche() || !BoitierEmulePret(boitier, dossier, QStringLiteral(", two busy loops")))
        return;
    std::vector<double> auDela;
    std::vector<double> apres;
    std::vector<double> ecritsApres;
    // Clicks 97 ms apart fall all along a pass of about 312 ms.
    for (int n = 0; n < Arrets; ++n) {
        const Arret arret = ArreterUneCourse(boitier, 500 + 97 * n);
        auDela.push_back(arret.auDela);
        apres.push_back(arret.apres);
        ecritsApres.push_back(arret.ecritsApres);
    }
    const auto medianePire = [](const std::vector<double> &valeurs) {
        return QStringLiteral("%1 / %2").arg(Chiffres(Mediane(valeurs)), Chiffres(Centile(valeurs, 100)));
    };
    const double pire = Centile(auDela, 100);
    ImprimerLigne({QStringLiteral("Values reaching the DAC after \"Arrêter\", two busy loops (median / worst of %1)")
                       .arg(Arrets),
                   medianePire(auDela)
                       + QStringLiteral(" a line would deliver (%1 in all; handed to the line after the click: %2)")
                             .arg(medianePire(apres), medianePire(ecritsApres)),
                   ReferenceArret, pire / 32, Objectif(QStringLiteral("≤ 32"), pire <= 32)});
}

// A pseudo-terminal nobody reads, full before the run: nothing is carried.
void LigneMuette()
{
    PseudoTerminal ligne;
    const int esclave = ::open(QFile::encodeName(ligne.CheminEsclave()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (esclave < 0)
        return;
    const QByteArray remplissage(4096, '\0');
    pollfd place{esclave, POLLOUT, 0};
    while (::poll(&place, 1, 50) > 0)
        static_cast<void>(::write(esclave, remplissage.constData(), static_cast<size_t>(remplissage.size())));
    ::close(esclave);
    DefinirPort(2, ligne.CheminEsclave());
    Menu().COM2_Click();
    const Course course = CourirEtArreter([] {});
    const bool arrete = Cna().BoutonSortir->isEnabled();
    ImprimerLigne({QStringLiteral("Longest stretch the UI thread was held during a run, line carrying nothing (ms)"),
                   Chiffres(course.pireAttenteMs, 2) + (arrete ? QString() : QStringLiteral(", run not stopped")),
                   QStringLiteral("200 ms: the window answers"), course.pireAttenteMs / 200,
                   Objectif(QStringLiteral("< 200 ms"), arrete && course.pireAttenteMs < 200)});
}

// The box program ends, another starts behind the same link: from its start
// to its first reading on screen, with no user action.
void Retour(const QString &dossier)
{
    constexpr int Essais = 5;
    std::vector<double> delais;
    TemoinMessages temoin;
    DefinirPort(1, dossier + QStringLiteral("/com1"));
    auto premier = std::make_unique<Boitier>(CheminBoitier(), dossier, QStringList{QStringLiteral("--entree"), QStringLiteral("fixe:10")});
    Menu().COM1_Click();
    for (int essai = 0; essai < Essais; ++essai) {
        const int lecture = 20 + essai;
        premier->Arreter();
        if (!AttendreQue([] { return Liaison().SurveilleRetour(); }, 5000))
            break;
        QElapsedTimer chrono;
        chrono.start();
        auto suivant = std::make_unique<Boitier>(CheminBoitier(), dossier,
                                                 QStringList{QStringLiteral("--entree"), QStringLiteral("fixe:%1").arg(lecture)});
        const qint64 pretNs = chrono.nsecsElapsed();
        if (!AttendreQue([&] { return Menu().TextDecimAn->text() == QString::number(lecture); }, 5000))
            break;
        delais.push_back(static_cast<double>(chrono.nsecsElapsed() - pretNs) / 1e9);
        premier = std::move(suivant);
    }
    const bool complet = delais.size() == Essais;
    const double pire = delais.empty() ? 0 : Centile(delais, 100);
    ImprimerLigne({QStringLiteral("Box back on its link: to the first reading shown (s, median / max of %1)").arg(Essais),
                   complet ? QStringLiteral("%1 / %2").arg(Chiffres(Mediane(delais), 2), Chiffres(pire, 2))
                           : QStringLiteral("not taken up again"),
                   QStringLiteral("one look a second: 1 s"), pire, Objectif(QStringLiteral("≤ 2 s"), complet && pire <= 2)});
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    LigneBoitier ligneDeDemarrage;
    DefinirPort(1, ligneDeDemarrage.CheminEsclave());
    Main();
    Cna().Sinus_Click();
    QTemporaryDir dossier;
    LigneDuBoitierEmule(dossier.path());
    {
        const PosteLent poste;
        QTemporaryDir dossierPosteLent;
        if (poste.EstPret())
            LigneDuBoitierEmule(dossierPosteLent.path(), poste.Conditions());
    }
    QTemporaryDir dossierCharge;
    ArretsBouclesOccupees(dossierCharge.path());
    LigneMuette();
    QTemporaryDir autreDossier;
    Retour(autreDossier.path());
    Menu().MSComm1.Fermer();
    return 0;
}
