#include "support/poste_lent.h"

#include <QDir>

namespace {

// The cores this process was given at its start.
const cpu_set_t &MasqueInitial()
{
    static const cpu_set_t masque = [] {
        cpu_set_t m;
        CPU_ZERO(&m);
        sched_getaffinity(0, sizeof m, &m);
        return m;
    }();
    return masque;
}

// The slow PC's core: the last one given, always the same, so that what
// stands for the box can keep off it whatever the order things start in.
int CoeurLent()
{
    for (int coeur = CPU_SETSIZE - 1; coeur >= 0; --coeur) {
        if (CPU_ISSET(coeur, &MasqueInitial()))
            return coeur;
    }
    return 0;
}

cpu_set_t MasqueHorsDuPoste()
{
    cpu_set_t masque = MasqueInitial();
    if (CPU_COUNT(&masque) > 1)
        CPU_CLR(CoeurLent(), &masque);
    return masque;
}

// Every thread of the process, those Qt started included.
bool AppliquerATousLesFils(const cpu_set_t &masque)
{
    bool ok = true;
    for (const QString &fil : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ok = sched_setaffinity(fil.toInt(), sizeof masque, &masque) == 0 && ok;
    return ok;
}

} // namespace

PosteLent::PosteLent() : m_avant(MasqueInitial()), m_coeur(CoeurLent())
{
    cpu_set_t seul;
    CPU_ZERO(&seul);
    CPU_SET(m_coeur, &seul);
    m_boucle.start(QStringLiteral("taskset"), {QStringLiteral("-c"), QString::number(m_coeur), QStringLiteral("sh"),
                                               QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    m_pret = m_boucle.waitForStarted(5000) && AppliquerATousLesFils(seul);
}

PosteLent::~PosteLent()
{
    m_boucle.kill();
    m_boucle.waitForFinished(5000);
    AppliquerATousLesFils(m_avant);
}

QString PosteLent::Conditions() const
{
    return QStringLiteral("slow PC: 1 core (CPU %1) beside a busy loop").arg(m_coeur);
}

void HorsDuPosteLent(QProcess &processus)
{
    const cpu_set_t masque = MasqueHorsDuPoste();
    processus.setChildProcessModifier([masque] { sched_setaffinity(0, sizeof masque, &masque); });
}

void QuitterLePosteLent()
{
    const cpu_set_t masque = MasqueHorsDuPoste();
    sched_setaffinity(0, sizeof masque, &masque);
}
