#include "core/dialogues/aide.h"

#include "core/dialogues/fenetre_msg.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {

void Signaler(const QString &texte)
{
    Msg().setWindowTitle(QStringLiteral("Aide"));
    Msg().DefinirTexte(texte);
    Msg().exec();
}

// A folder of our own, removed at exit: a fixed name in a shared folder could
// have a link planted at it by another user.
QString CopierDocument()
{
    static std::unique_ptr<QTemporaryDir> dossier;
    if (!dossier) {
        auto nouveau = std::make_unique<QTemporaryDir>();
        if (!nouveau->isValid())
            return {};
        dossier = std::move(nouveau);
    }
    const QString chemin = dossier->filePath(QStringLiteral("aide.pdf"));
    if (QFile::exists(chemin))
        return chemin;
    QFile source(QStringLiteral(":/aide/aide.pdf"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QFile copie(chemin);
    if (!copie.open(QIODevice::WriteOnly) || copie.write(source.readAll()) != source.size()) {
        copie.remove();
        return {};
    }
    return chemin;
}

// Parent of the help's processes while they run. Never destroyed: a
// launcher still waiting on its viewer when the program ends is left
// running, not killed, and reports nothing.
QObject &Suivi()
{
    static auto *suivi = new QObject;
    return *suivi;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)

// The desktop's own answer comes in a few milliseconds; a query that hangs
// says nothing, and the launcher then decides.
constexpr int DelaiRequeteMs = 5000;

// The launcher's own status is the final word: the desktop services report
// success as soon as it starts, even when nothing can open the document.
void Lancer(const QString &chemin)
{
    auto *lanceur = new QProcess(&Suivi());
    lanceur->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(lanceur, &QProcess::errorOccurred, lanceur, [lanceur](QProcess::ProcessError erreur) {
        if (erreur != QProcess::FailedToStart)
            return;
        lanceur->deleteLater();
        Signaler(AideSansLecteur);
    });
    QObject::connect(lanceur, &QProcess::finished, lanceur, [lanceur](int code, QProcess::ExitStatus statut) {
        lanceur->deleteLater();
        if (statut != QProcess::NormalExit || code != 0)
            Signaler(AideSansLecteur);
    });
    lanceur->start(QStringLiteral("xdg-open"), {QUrl::fromLocalFile(chemin).toString()});
}

// Asks the desktop which application opens a PDF; only a clear "none" stops
// the launch.
void OuvrirDansLeLecteur(const QString &chemin)
{
    auto *requete = new QProcess(&Suivi());
    requete->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(requete, &QProcess::errorOccurred, requete, [requete, chemin](QProcess::ProcessError erreur) {
        if (erreur != QProcess::FailedToStart)
            return;
        requete->deleteLater();
        Lancer(chemin);
    });
    QObject::connect(requete, &QProcess::finished, requete, [requete, chemin](int code, QProcess::ExitStatus statut) {
        requete->deleteLater();
        const bool aucun = statut == QProcess::NormalExit && code == 0
                           && requete->readAllStandardOutput().trimmed().isEmpty();
        if (aucun)
            Signaler(AideSansLecteur);
        else
            Lancer(chemin);
    });
    QTimer::singleShot(DelaiRequeteMs, requete, &QProcess::kill);
    requete->start(QStringLiteral("xdg-mime"),
                   {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
}

#else

void OuvrirDansLeLecteur(const QString &chemin)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(chemin)))
        Signaler(AideSansLecteur);
}

#endif

} // namespace

void OuvrirAide()
{
    const QString chemin = CopierDocument();
    if (chemin.isEmpty()) {
        Signaler(AideSansCopie);
        return;
    }
    OuvrirDansLeLecteur(chemin);
}

bool AideEnCours()
{
    return !Suivi().children().isEmpty();
}
