// Builds the help document: the French guide, set from its HTML source into a
// PDF with Qt's own PDF output.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: mivor-aide-pdf <source folder> <output.pdf>\n");
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    QFile guide(source.filePath(QStringLiteral("guide.html")));
    if (!guide.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(guide.fileName()));
        return 1;
    }
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(source.absolutePath() + QLatin1Char('/')));
    document.setHtml(QString::fromUtf8(guide.readAll()));

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Mivor : guide de l'utilisateur"));
    pdf.setCreator(QStringLiteral("Mivor"));
    document.print(&pdf);
    return 0;
}
