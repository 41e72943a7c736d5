/*
 * Runs the box simulator as a child process kept off the slow PC's core and reads back its byte
 * log. The constructor adds the link and log options to the caller's arguments; the object is
 * ready only once the simulator has written something and the link exists.
 */
#include "support/boitier_simule.h"

#include "support/poste_lent.h"

#include <QFile>
#include <QFileInfo>

QString CheminBoitier()
{
    // An unset or empty MIVOR_BOITIER falls back to the path fixed at build time.
    const QString choisi = qEnvironmentVariable("MIVOR_BOITIER");
    return choisi.isEmpty() ? QStringLiteral(MIVOR_BOITIER_CHEMIN) : choisi;
}

BoitierSimule::BoitierSimule(const QStringList &arguments, bool journal)
{
    QStringList tous = arguments;
    tous << QStringLiteral("--lien") << Lien();
    if (journal)
        tous << QStringLiteral("--journal") << m_dossier.filePath(QStringLiteral("journal"));
    m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    HorsDuPosteLent(m_processus);
    m_processus.start(CheminBoitier(), tous);
    // The slave's path on stdout comes once the link is in place.
    m_pret = m_processus.waitForReadyRead(10000) && QFileInfo::exists(Lien());
}

BoitierSimule::~BoitierSimule()
{
    // If the simulator has not ended 5 s after terminate, it is killed. The second wait makes sure
    // it has ended before the private folder, a member, is removed.
    m_processus.terminate();
    if (!m_processus.waitForFinished(5000))
        m_processus.kill();
    m_processus.waitForFinished(5000);
}

std::vector<BoitierSimule::Octet> BoitierSimule::Journal() const
{
    std::vector<Octet> octets;
    QFile fichier(m_dossier.filePath(QStringLiteral("journal")));
    if (!fichier.open(QIODevice::ReadOnly))
        return octets;
    // A line such as "12.000345 65" gives 12 × 10⁹ + 345 × 1000 ns and the value 65. Lines without
    // exactly one space and one dot are skipped, the empty one after the last newline included.
    for (const QByteArray &ligne : fichier.readAll().split('\n')) {
        const QList<QByteArray> champs = ligne.split(' ');
        if (champs.size() != 2)
            continue;
        const QList<QByteArray> secondes = champs[0].split('.');
        if (secondes.size() != 2)
            continue;
        octets.push_back({secondes[0].toLongLong() * 1000000000 + secondes[1].toLongLong() * 1000,
                          champs[1].toInt()});
    }
    return octets;
}
