/*
 * Inspects the PDF files the program prints by running the poppler tools pdftotext, pdfimages and
 * pdftoppm as child processes. PagePdf then maps points of a printed window onto a page rendered
 * at 100 pixels per inch. It relies on the page layout that a high-resolution QPrinter in PDF mode
 * reports.
 */
#include "support/pdf.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString Sortie(const QString &programme, const QStringList &arguments, bool *reussi)
{
    // A run counts as a success only if it ends normally within 30 s with exit code 0. Its
    // standard output is returned either way, even when partial.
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
    // Success is not checked here, so a failed run yields whatever text came out, often none.
    return Sortie(QStringLiteral("pdftotext"), {chemin, QStringLiteral("-")}, &reussi);
}

QList<int> ResolutionsImagesPdf(const QString &chemin)
{
    bool reussi = false;
    const QString liste = Sortie(QStringLiteral("pdfimages"), {QStringLiteral("-list"), chemin}, &reussi);
    // {-1} marks a failure, which keeps it apart from the empty list that means no images.
    if (!reussi)
        return {-1};
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    QList<int> resolutions;
    const QStringList lignes = liste.split(u'\n', Qt::SkipEmptyParts);
    // Skips the two header lines that come before the rows.
    for (const QString &ligne : lignes.mid(2)) {
        const QStringList champs = ligne.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (champs.size() < 14)
            return {-1};
        // Fields 12 and 13 are x-ppi and y-ppi in the column list above. A row with 72 and 150
        // gives 72.
        resolutions.append(qMin(champs.at(12).toInt(), champs.at(13).toInt()));
    }
    return resolutions;
}

QImage PageDuPdf(const QString &chemin, const QTemporaryDir &dossier)
{
    // The output is named after the PDF's base name, and with -singlefile a single prefix.png is
    // written: report.pdf gives report.png inside dossier.
    const QString prefixe = dossier.filePath(QFileInfo(chemin).completeBaseName());
    bool reussi = false;
    Sortie(QStringLiteral("pdftoppm"),
           {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
            QString::number(ResolutionPageRendue), chemin, prefixe},
           &reussi);
    return reussi ? QImage(prefixe + QStringLiteral(".png")) : QImage();
}

PagePdf::PagePdf(const QImage &image, const QSize &client) : m_image(image)
{
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    // The printable rectangle in pixels at 100 dpi, the same scale at which PageDuPdf renders.
    const QRect zone = imprimante.pageLayout().paintRectPixels(ResolutionPageRendue);
    // A single scale makes the client fit in both directions. A 400x600 client on a 700x900 zone
    // scales by min(1.75, 1.5) = 1.5.
    m_echelle = qMin(double(zone.width()) / client.width(), double(zone.height()) / client.height());
    // Centred across the zone and placed at its top. In the example, 600 pixels wide leaves (700 -
    // 600) / 2 = 50 on the left.
    m_origine = zone.topLeft() + QPoint(int((zone.width() - client.width() * m_echelle) / 2), 0);
}

QPoint PagePdf::VersPage(double x, double y) const
{
    return m_origine + QPoint(int(x * m_echelle), int(y * m_echelle));
}

bool FonceSurPapier(const QColor &couleur)
{
    // A lightness below 100 on the 0 to 255 scale counts as dark, which leaves white paper and
    // pale shades out.
    return couleur.lightness() < 100;
}
