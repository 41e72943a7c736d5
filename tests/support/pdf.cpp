#include "support/pdf.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString Sortie(const QString &programme, const QStringList &arguments, bool *reussi)
{
    QProcess processus;
    processus.start(programme, arguments);
    *reussi = processus.waitForFinished(30000) && processus.exitStatus() == QProcess::NormalExit
              && processus.exitCode() == 0;
    return QString::fromUtf8(processus.readAllStandardOutput());
}

} // namespace

QString TexteDuPdf(const QString &chemin)
{
    bool reussi = false;
    return Sortie(QStringLiteral("pdftotext"), {chemin, QStringLiteral("-")}, &reussi);
}

QList<int> ResolutionsImagesPdf(const QString &chemin)
{
    bool reussi = false;
    const QString liste = Sortie(QStringLiteral("pdfimages"), {QStringLiteral("-list"), chemin}, &reussi);
    if (!reussi)
        return {-1};
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    QList<int> resolutions;
    const QStringList lignes = liste.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &ligne : lignes.mid(2)) {
        const QStringList champs = ligne.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (champs.size() < 14)
            return {-1};
        resolutions.append(qMin(champs.at(12).toInt(), champs.at(13).toInt()));
    }
    return resolutions;
}
