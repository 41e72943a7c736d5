// Builds the help document: the French guide, set from its HTML source into a
// PDF with Qt's own PDF output, with figures drawn here and screenshots of the
// program's windows taken now.
#include "captures.h"
#include "figures.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

const QString TitreGuide = QStringLiteral("Mivor : guide de l'utilisateur");

using Dessin = std::function<QImage()>;

const std::map<QString, Dessin> &Figures()
{
    static const std::map<QString, Dessin> figures = {
        {QStringLiteral("echelles"), FigureEchelles},
        {QStringLiteral("bits"), FigureBits},
        {QStringLiteral("schema_blocs"), FigureSchemaBlocs},
        {QStringLiteral("schema_cna"), FigureSchemaCna},
        {QStringLiteral("entree_protegee"), FigureEntreeProtegee},
        {QStringLiteral("cable"), FigureCable},
        {QStringLiteral("bouclage"), FigureBouclage},
        {QStringLiteral("boucle_controleur"), FigureBoucleControleur},
        {QStringLiteral("caracteristique"), FigureCaracteristique},
        {QStringLiteral("sous_echantillonnage"), FigureSousEchantillonnage},
        {QStringLiteral("repliement"), FigureRepliement},
        {QStringLiteral("branchement_generateur"), FigureBranchementGenerateur},
        {QStringLiteral("fenetre_principale"), CaptureFenetrePrincipale},
        {QStringLiteral("message_port"), CaptureMessagePort},
        {QStringLiteral("programmation"), CaptureProgrammation},
        {QStringLiteral("acquisition"), CaptureAcquisition},
        {QStringLiteral("acquisition_3bits"), CaptureAcquisitionTroisBits},
        {QStringLiteral("curseurs_3bits"), CaptureCurseursTroisBits},
        {QStringLiteral("generateur"), CaptureGenerateur},
        {QStringLiteral("signaux"), CaptureSignaux},
        {QStringLiteral("trace"), CaptureTrace},
        {QStringLiteral("echantillonnage"), CaptureEchantillonnage},
        {QStringLiteral("mesures_tableur"), FigureMesuresTableur},
        {QStringLiteral("menu_signaux"), CaptureMenuSignaux},
        {QStringLiteral("signal_ouvert"), CaptureSignalOuvert},
    };
    return figures;
}

// Draws every figure the source names, in the order it names them. A name
// with no drawing is an error, so that a typo fails the build.
bool AjouterFigures(QTextDocument &document, const QString &source)
{
    static const QRegularExpression reference(QStringLiteral("src=\"figure:([a-z0-9_]+)\""));
    for (const QRegularExpressionMatch &trouve : reference.globalMatch(source)) {
        const QString nom = trouve.captured(1);
        const auto dessin = Figures().find(nom);
        if (dessin == Figures().end()) {
            std::fprintf(stderr, "unknown figure: %s\n", qPrintable(nom));
            return false;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("figure:") + nom),
                             dessin->second());
    }
    return true;
}

// Any letter spacing turns ligatures off, so that "fi" extracts as two
// letters and the text can be searched and copied. A twentieth of a device
// pixel at the writer's resolution is far below what the eye sees.
void SansLigatures(QTextDocument &document)
{
    QTextCursor tout(&document);
    tout.select(QTextCursor::Document);
    QTextCharFormat espacement;
    espacement.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    espacement.setFontLetterSpacing(0.05);
    tout.mergeCharFormat(espacement);
}

// Writes into the table of contents the page where each chapter starts: the
// mark "§n" stands for the page of the heading "n. ...". A heading's last line
// always lies on its page, whereas its block may start on the page before.
void NumeroterSommaire(QTextDocument &document)
{
    const qreal hauteur = document.pageSize().height();
    QMap<QString, int> pages;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        if (bloc.blockFormat().headingLevel() != 1)
            continue;
        const qreal bas = document.documentLayout()->blockBoundingRect(bloc).bottom() - 1;
        pages.insert(bloc.text().section(QLatin1Char('.'), 0, 0), int(bas / hauteur) + 1);
    }
    static const QRegularExpression marque(QStringLiteral("§(\\d+)"));
    for (QTextCursor trouve = document.find(marque); !trouve.isNull(); trouve = document.find(marque, trouve)) {
        const QString chapitre = trouve.selectedText().mid(1);
        trouve.insertText(QString::number(pages.value(chapitre)));
    }
}

void DessinerEntete(QPainter &peintre, const QRectF &page, qreal mm, int numero, int total)
{
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPointSizeF(8);
    peintre.save();
    peintre.setFont(police);
    peintre.setPen(QColor(90, 90, 90));
    if (numero > 1) {
        peintre.drawText(QRectF(0, 0, page.width(), 6 * mm), Qt::AlignLeft | Qt::AlignBottom, TitreGuide);
        peintre.drawLine(QPointF(0, 7 * mm), QPointF(page.width(), 7 * mm));
    }
    peintre.drawText(QRectF(0, page.height() - 5 * mm, page.width(), 5 * mm), Qt::AlignCenter,
                     QStringLiteral("%1 / %2").arg(numero).arg(total));
    peintre.restore();
}

// Lays the document out page by page, with a running title and page numbers.
bool Imprimer(QTextDocument &document, QPdfWriter &pdf)
{
    QPainter peintre;
    if (!peintre.begin(&pdf))
        return false;
    const qreal mm = pdf.resolution() / 25.4;
    const QRectF page(0, 0, pdf.width(), pdf.height());
    const QRectF corps(0, 11 * mm, page.width(), page.height() - 19 * mm);
    document.setPageSize(corps.size());
    NumeroterSommaire(document);
    // The page numbers just written leave the layout of what follows them
    // stale, and a stale layout draws nothing past some point: laid out
    // afresh, the whole document is drawn.
    document.markContentsDirty(0, document.characterCount());
    const int total = document.pageCount();
    for (int n = 0; n < total; ++n) {
        if (n > 0)
            pdf.newPage();
        DessinerEntete(peintre, page, mm, n + 1, total);
        peintre.save();
        peintre.setClipRect(corps);
        peintre.translate(corps.left(), corps.top() - n * corps.height());
        QAbstractTextDocumentLayout::PaintContext contexte;
        // A line that starts exactly where the next page starts belongs there:
        // drawn here under the clip, it would still be in the page's text.
        contexte.clip = QRectF(0, n * corps.height(), corps.width(), corps.height() - 1);
        contexte.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&peintre, contexte);
        peintre.restore();
    }
    return peintre.end();
}

// The windows belong to the program and may change: a window that opens
// modally while they are driven here is closed, and a build that hangs
// fails instead of holding the build up.
void Surveiller(QApplication &application)
{
    auto *surveillance = new QTimer(&application);
    QObject::connect(surveillance, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "closing unexpected window: %s\n", qPrintable(modal->windowTitle()));
            modal->close();
        }
    });
    surveillance->start(200);
    QTimer::singleShot(60000, &application, [] {
        std::fprintf(stderr, "building the help document took over a minute\n");
        std::_Exit(1);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Screenshots at twice the screen resolution stay sharp on paper.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: mivor-aide-pdf <source folder> <output.pdf>\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Surveiller(application);

    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    QFile guide(dossier.filePath(QStringLiteral("guide.html")));
    if (!guide.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(guide.fileName()));
        return 1;
    }
    const QString source =
        QString::fromUtf8(guide.readAll()).replace(QStringLiteral("@VERSION@"), QStringLiteral(MIVOR_VERSION));

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 12, 18, 10), QPageLayout::Millimeter);
    pdf.setTitle(TitreGuide);
    pdf.setCreator(QStringLiteral("Mivor"));

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&pdf);
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPointSizeF(9.5);
    document.setDefaultFont(police);
    document.setDocumentMargin(0);
    if (!AjouterFigures(document, source))
        return 1;
    document.setHtml(source);
    SansLigatures(document);
    if (!Imprimer(document, pdf)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
