#include "core/graphe/impression.h"

#include "core/dialogues/fenetre_msg.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QWidget>

namespace {

QString &CheminPdf()
{
    static QString chemin;
    return chemin;
}

void SignalerEchecImpression(const QString &raison)
{
    Msg().setWindowTitle(QStringLiteral("Impression"));
    Msg().DefinirTexte(raison + QStringLiteral(" : rien n'a été imprimé."));
    QApplication::beep();
    Msg().exec();
}

// The printer the printout goes to: the PDF file when one is set, else the
// default printer.
void ChoisirImprimante(QPrinter &imprimante, const QPrinterInfo &parDefaut)
{
    if (!CheminPdf().isEmpty()) {
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(CheminPdf());
    } else if (!parDefaut.isNull()) {
        imprimante.setPrinterName(parDefaut.printerName());
    }
}

// A window that scrolls its client zone is printed whole, whatever part
// of it is in view.
QWidget &WidgetImprime(QWidget &fenetre)
{
    const auto *defilement = fenetre.findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    return defilement && defilement->widget() ? *defilement->widget() : fenetre;
}

// The window is first recorded as drawing operations: drawn straight onto a
// printer, Qt would render it into a screen-sized pixmap and blow that up to
// the page. Played back, the record gives the page vector lines and real text
// at the printer's resolution, and the graph its own record.
void Dessiner(QWidget &fenetre, const QRect &zone, QPrinter &imprimante, QPainter &peintre)
{
    QPicture vue;
    QPainter enregistreur(&vue);
    WidgetImprime(fenetre).render(&enregistreur, QPoint(), QRegion(zone));
    enregistreur.end();
    const QSizeF page = imprimante.pageRect(QPrinter::DevicePixel).size();
    const double echelle = EchelleSurPage(page, zone.size());
    const QSize taille = (QSizeF(zone.size()) * echelle).toSize();
    peintre.setViewport(QRect(QPoint((qRound(page.width()) - taille.width()) / 2, 0), taille));
    peintre.setWindow(QRect(QPoint(), zone.size()));
    peintre.setClipRect(QRect(QPoint(), zone.size()));
    // Playing a record scales it from the screen's resolution to the
    // printer's, which the view transform above has already done.
    peintre.scale(double(vue.logicalDpiX()) / imprimante.logicalDpiX(),
                  double(vue.logicalDpiY()) / imprimante.logicalDpiY());
    peintre.drawPicture(0, 0, vue);
}

} // namespace

QRect ZoneImprimee(QWidget &fenetre)
{
    if (fenetre.layout())
        fenetre.layout()->activate();
    if (QWidget &imprime = WidgetImprime(fenetre); &imprime != &fenetre)
        return imprime.rect();
    QRect zone = fenetre.rect();
    const auto *barre = fenetre.findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (barre && !barre->isHidden())
        zone.setTop(barre->geometry().bottom() + 1);
    return zone;
}

double EchelleSurPage(const QSizeF &page, const QSizeF &zone)
{
    return qMin(page.width() / zone.width(), page.height() / zone.height());
}

double PoucesParPixelImprime(QWidget &fenetre)
{
    QPrinter imprimante(QPrinter::HighResolution);
    ChoisirImprimante(imprimante, QPrinterInfo::defaultPrinter());
    return EchelleSurPage(imprimante.pageRect(QPrinter::Inch).size(), ZoneImprimee(fenetre).size());
}

void DefinirSortieImpressionPdf(const QString &chemin)
{
    CheminPdf() = chemin;
}

bool ImprimerFenetre(QWidget &fenetre)
{
    const bool versPdf = !CheminPdf().isEmpty();
    const QPrinterInfo parDefaut = QPrinterInfo::defaultPrinter();
    if (!versPdf && parDefaut.isNull()) {
        SignalerEchecImpression(QStringLiteral("Aucune imprimante n'est installée"));
        return false;
    }
    QPrinter imprimante(QPrinter::HighResolution);
    ChoisirImprimante(imprimante, parDefaut);
    imprimante.setDocName(fenetre.windowTitle());
    const QRect zone = ZoneImprimee(fenetre);
    QPainter peintre;
    if (!peintre.begin(&imprimante)) {
        SignalerEchecImpression(QStringLiteral("L'imprimante ne répond pas"));
        return false;
    }
    Dessiner(fenetre, zone, imprimante, peintre);
    return peintre.end();
}
