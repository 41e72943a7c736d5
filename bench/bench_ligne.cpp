// On a line that carries bytes at 9600 baud: the emulated box running the
// firmware takes them only that fast. Values reaching its DAC after
// "Arrêter", the maximum-speed pace, how long the user-interface thread is
// held during a run, here and on a line that carries nothing, and how soon a
// box that comes back is read again.
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/ligne/port_serie.h"
#include "generator/fenetre_cna.h"
#include "main_window/fenetre_menu.h"
#include "support/banc.h"
#include "support/boitier_simule.h"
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
#include <limits>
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

    Boitier(const QString &programme, const QString &dossier, const QStringList &options)
        : m_journal(dossier + QStringLiteral("/journal-%1").arg(++s_numero))
    {
        m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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

// A maximum-speed run of 30000 repetitions, stopped after 1.5 s.
Course CourirEtArreter(const std::function<void()> &auClic)
{
    Cna();
    if (!Cna().Performance->isChecked())
        Cna().Performance_Click();
    EtatCommun.RepetitionsCna = 30000;
    Course course;
    QElapsedTimer chrono;
    QTimer::singleShot(ClicMs, [&] {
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

QString Titre(const QString &figure, const QString &conditions)
{
    return conditions.isEmpty() ? figure : QStringLiteral("%1, %2").arg(figure, conditions);
}

void LigneDuBoitierEmule(const QString &dossier, const QString &conditions)
{
    Boitier boitier(QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), dossier, {QStringLiteral("--entree"), QStringLiteral("fixe:50")});
    DefinirPort(1, dossier + QStringLiteral("/com1"));
    Menu().COM1_Click();
    if (!boitier.EstPret() || !AttendreQue([] { return EtatCommun.ValeurEntree == 50; }, 10000)) {
        ImprimerLigne({QStringLiteral("Emulated box at 9600 baud"), QStringLiteral("did not start"),
                       QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), std::nullopt, Objectif(QStringLiteral("runs"), false)});
        return;
    }
    const std::size_t debut = boitier.AttendreCalme(300);
    // The gap between the wall clock and the box's own, at its smallest
    // while the run goes, and at the click.
    QElapsedTimer mur;
    mur.start();
    double ecartMin = std::numeric_limits<double>::max();
    const auto ecart = [&] {
        const auto entrees = boitier.Journal();
        return entrees.size() > debut ? static_cast<double>(mur.nsecsElapsed()) / 1e9 - entrees.back().secondes
                                      : std::numeric_limits<double>::max();
    };
    QTimer echantillon;
    QObject::connect(&echantillon, &QTimer::timeout, [&] { ecartMin = std::min(ecartMin, ecart()); });
    echantillon.start(20);
    std::size_t auClic = 0;
    double ecartAuClic = 0;
    const Course course = CourirEtArreter([&] {
        ecartAuClic = ecart();
        auClic = boitier.Journal().size();
    });
    echantillon.stop();
    const std::vector<Boitier::Entree> journal = [&] {
        boitier.AttendreCalme(500);
        return boitier.Journal();
    }();
    const auto apres = static_cast<double>(journal.size() - auClic);
    const double joues = static_cast<double>(auClic - debut);
    const double simule = journal[auClic - 1].secondes - journal[debut].secondes;
    const double parSeconde = joues / course.clicS;
    // Starved of the processor, the box falls behind the wall clock, and
    // what the line carried meanwhile waits in the pseudo-terminal: no real
    // line does that, so that much is told apart.
    const double retard = std::max(ecartAuClic - ecartMin, 0.0);
    const double auDela = std::max(apres - retard * DebitLigne, 0.0);
    ImprimerLigne({Titre(QStringLiteral("Values reaching the DAC after \"Arrêter\", emulated box at 9600 baud "
                                        "(1.5 s in)"),
                         conditions),
                   Chiffres(auDela)
                       + QStringLiteral(" beyond the box's own lag of %1 s (%2 in all, %3 played before the click)")
                             .arg(Chiffres(retard, 3), Chiffres(apres), Chiffres(joues)),
                   QStringLiteral("16 ahead + the box's queue of 16"), auDela / 32,
                   Objectif(QStringLiteral("≤ 32"), auDela <= 32)});

    ImprimerLigne({Titre(QStringLiteral("Maximum-speed values per second, emulated box (wall / simulated)"),
                         conditions),
                   QStringLiteral("%1 / %2").arg(Chiffres(parSeconde), Chiffres((joues - 1) / simule)),
                   QStringLiteral("960 bytes/s line rate"), parSeconde / DebitLigne, QString()});
    ImprimerLigne({Titre(QStringLiteral("Longest stretch the UI thread was held during a run, emulated box (ms)"),
                         conditions),
                   Chiffres(course.pireAttenteMs, 2), QStringLiteral("200 ms: the window answers"),
                   course.pireAttenteMs / 200, Objectif(QStringLiteral("< 200 ms"), course.pireAttenteMs < 200)});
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
    LigneDuBoitierEmule(dossier.path(), QString());
    {
        const PosteLent poste;
        if (poste.EstPret())
            LigneDuBoitierEmule(dossier.path(), poste.Conditions());
    }
    LigneMuette();
    QTemporaryDir autreDossier;
    Retour(autreDossier.path());
    Menu().MSComm1.Fermer();
    return 0;
}
