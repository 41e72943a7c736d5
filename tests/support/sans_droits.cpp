/*
 * Runs the test program again without privileges. A copy of its executable goes into a temporary
 * folder that everyone can read and run, and setpriv starts it as nobody in nogroup with no
 * supplementary groups, passing the given arguments along. The child's merged output comes back
 * together with its exit code, or -1 on any failure.
 */
#include "support/sans_droits.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

QString CopiePourTous(const QTemporaryDir &dossier)
{
    const QString copie = dossier.filePath(QStringLiteral("enfant"));
    const auto toutLire = QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner | QFile::ReadGroup
                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Both the folder and the copy must be readable and runnable by others, because the
    // unprivileged user has to reach and execute the copy. An empty path signals failure.
    if (!dossier.isValid() || !QFile::setPermissions(dossier.path(), toutLire)
        || !QFile::copy(QCoreApplication::applicationFilePath(), copie) || !QFile::setPermissions(copie, toutLire))
        return {};
    return copie;
}

int RelancerSansDroits(const QStringList &arguments, QString &sortie)
{
    QTemporaryDir dossier;
    const QString copie = CopiePourTous(dossier);
    if (copie.isEmpty())
        return -1;
    QProcess enfant;
    enfant.setWorkingDirectory(dossier.path());
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList sansDroits{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                 QStringLiteral("--clear-groups"), copie};
    enfant.start(QStringLiteral("setpriv"), sansDroits + arguments);
    // Waits up to two minutes. A timeout or a crash gives -1, yet sortie still holds whatever was
    // read.
    const bool fini = enfant.waitForFinished(120000);
    sortie = QString::fromUtf8(enfant.readAll());
    if (!fini || enfant.exitStatus() != QProcess::NormalExit)
        return -1;
    return enfant.exitCode();
}
