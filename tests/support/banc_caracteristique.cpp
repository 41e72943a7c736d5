/*
 * Sets up benches for the characteristic window's tests. BoitierJournalise starts a box program
 * whose log records each byte it receives, and BoucleScriptee plays a scripted box on a
 * pseudo-terminal of its own from a thread of its own. Both constructors put their slave path in
 * MIVOR_COM1 and then click the menu's COM1 entry, so the program connects to that line. The free
 * functions drive the window: Mesurer runs a sweep to its end, TextesFigures reads the figures and
 * Choisir picks the resolution and the averaging.
 */
#include "support/banc_caracteristique.h"

#include "characteristic/fenetre_caracteristique.h"
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "main_window/fenetre_menu.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace {

// A byte sent after the sweep has ended.
constexpr int OctetTemoin = 99;

} // namespace

BoitierJournalise::BoitierJournalise(const QString &entree) : BoitierJournalise(QStringList{"--entree", entree}) {}

// The member order matters here: m_dossier is built before m_journal takes its path, and m_journal
// before the process receives it after --journal.
BoitierJournalise::BoitierJournalise(const QStringList &arguments)
    : m_journal(m_dossier.filePath(QStringLiteral("journal"))),
      m_processus(qEnvironmentVariable("MIVOR_BOITIER"), arguments + QStringList{"--journal", m_journal})
{
    // The slave path goes into MIVOR_COM1 before the COM1 entry is clicked, and the box is already
    // waiting on its line by then.
    qputenv("MIVOR_COM1", m_processus.Esclave().toLocal8Bit());
    Menu().COM1_Click();
}

QList<int> BoitierJournalise::Octets() const
{
    QList<int> octets;
    // The second space-separated field of each log line is taken as the byte. A line such as "x
    // 42" gives 42, and a missing or non-numeric field gives 0.
    for (const QString &ligne : LignesJournal(m_journal))
        octets << ligne.section(u' ', 1, 1).toInt();
    return octets;
}

QList<int> BoitierJournalise::OctetsDuBalayage(int debut)
{
    // The marker travels as the output value. Because it goes after the sweep has ended, its
    // arrival in the log proves that every byte of the sweep is already there.
    EtatCommun.ValeurSortie = OctetTemoin;
    EnvoyerSortie();
    const bool arrive =
        QTest::qWaitFor([&] { return Octets().mid(debut).endsWith(OctetTemoin); }, DelaiBalayageMs);
    // Put back whether or not the marker came, so the tests that follow see 37 again.
    EtatCommun.ValeurSortie = ValeurSortieTests;
    if (!arrive)
        return {};
    const QList<int> octets = Octets().mid(debut);
    // Drops the trailing marker: a log of 5, 6, 7, 99 gives 5, 6, 7.
    return octets.mid(0, octets.size() - 1);
}

BoucleScriptee::BoucleScriptee(Script script, std::chrono::milliseconds delai)
    : m_script(std::move(script)), m_delai(delai)
{
    // The master is opened, and m_esclave filled, before the thread starts, because Executer reads
    // m_maitre from its first pass.
    m_maitre = OuvrirMaitrePseudoTerminal(m_esclave);
    m_fil = std::thread([this] { Executer(); });
    qputenv("MIVOR_COM1", m_esclave.toLocal8Bit());
    Menu().COM1_Click();
}

BoucleScriptee::~BoucleScriptee()
{
    Debrancher();
}

void BoucleScriptee::Debrancher()
{
    // The loop sees m_arret on its next pass, about a millisecond later. Joining before the close
    // keeps the thread from reading a closed descriptor, and a second call finds nothing left to
    // join or close.
    m_arret = true;
    if (m_fil.joinable())
        m_fil.join();
    if (m_maitre >= 0)
        ::close(m_maitre);
    m_maitre = -1;
}

void BoucleScriptee::Couper(std::chrono::milliseconds duree)
{
    // The resume time is stored as a tick count because the atomic holds the clock's rep. A zero
    // duration resumes at once.
    m_reprise = (Horloge::now() + duree).time_since_epoch().count();
}

bool BoucleScriptee::Coupee() const
{
    // True until the stored resume tick passes; the initial 0 means never cut off.
    return Horloge::now().time_since_epoch().count() < m_reprise;
}

void BoucleScriptee::Executer()
{
    // A box does not wait for the machine's other work: where the system
    // allows it, the loop runs before anything else.
    sched_param priorite{};
    priorite.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priorite);
    // Pending DAC codes, each held until its arrival time plus m_delai.
    std::deque<std::pair<Horloge::time_point, int>> changements;
    long rang = 0;
    auto prochaine = Horloge::now();
    while (!m_arret) {
        unsigned char recus[256];
        ssize_t n = 0;
        // Drains every byte waiting on the non-blocking master. Of each batch only the last byte
        // is queued, because a DAC keeps only its latest code: a batch of 10, 20, 30 queues 30
        // alone.
        while ((n = ::read(m_maitre, recus, sizeof recus)) > 0)
            changements.push_back({Horloge::now() + m_delai, recus[n - 1]});
        // Applies every change that has come due, in arrival order, so the newest due code wins.
        while (!changements.empty() && changements.front().first <= Horloge::now()) {
            m_codeCna = changements.front().second;
            changements.pop_front();
        }
        if (!Coupee()) {
            // The script's value is clamped into a byte, so -5 sends 0 and 300 sends 255. rang
            // counts only the readings actually sent, never the passes spent cut off.
            const auto lecture = static_cast<unsigned char>(std::clamp(m_script(m_codeCna, rang++), 0, 255));
            [[maybe_unused]] const ssize_t ecrit = ::write(m_maitre, &lecture, 1);
        }
        // Advancing from the previous target rather than from now keeps the 1 ms period without
        // drift. A late pass is followed by passes that do not sleep until the schedule is caught
        // up.
        prochaine += std::chrono::milliseconds(1);
        std::this_thread::sleep_until(prochaine);
    }
}

FenetreCaracteristique &Fenetre()
{
    return Caracteristique();
}

void Mesurer()
{
    Fenetre().BoutonMesure->click();
    // Waits up to 30 s for the sweep to finish, failing the test otherwise.
    QTRY_VERIFY_WITH_TIMEOUT(!Fenetre().MesureEnCours(), DelaiBalayageMs);
}

QStringList TextesFigures()
{
    const FenetreCaracteristique &f = Fenetre();
    return {f.TextQuantum->text(), f.TextDecalage->text(), f.TextErreurGain->text(),
            f.TextNld->text(),     f.TextNli->text(),      f.TextCodesManquants->text()};
}

void Choisir(int nbBits, QAction *moyenne)
{
    // nbBits is a 1-based index into the resolution menu's actions: 8 triggers the action at index
    // 7.
    Fenetre().Resolution->actions().at(nbBits - 1)->trigger();
    moyenne->trigger();
}

QList<int> Suite(int premier, int dernier)
{
    QList<int> suite;
    // Both ends are included: Suite(3, 5) gives 3, 4, 5. When premier is greater than dernier the
    // result is empty.
    for (int code = premier; code <= dernier; ++code)
        suite << code;
    return suite;
}
