#include "core/aide.h"

#include "core/fenetre_msg.h"
#include "core/fenetres.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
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

} // namespace

void OuvrirAide()
{
    const QString chemin = CopierDocument();
    if (chemin.isEmpty()) {
        Signaler(AideSansCopie);
        return;
    }
    // The desktop services start the viewer detached and never wait for it.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(chemin)))
        Signaler(AideSansLecteur);
}
