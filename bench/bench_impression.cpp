// Printing and painting the graphs: the size of a printed page, how long the
// acquisition page takes to render, and how long a graph takes to paint at
// 1× and, in a second process started at QT_SCALE_FACTOR=2, at 2×.
#include "acquisition/fenetre_acquis.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/impression.h"
#include "core/graphe/surface_graphe.h"
#include "generator/fenetre_cna.h"
#include "support/banc.h"
#include "support/graphes.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

namespace {

// Each page is printed this many times into the same PDF, and the median time is reported.
constexpr int Tirages = 15;
// The same pages printed as one raster image of the window, as they were
// before the window was printed as vectors (bytes, measured here).
constexpr double OctetsAcquisRaster = 30012;
// These fixed byte counts only serve as the denominators of the page-size ratios below.
constexpr double OctetsCnaRaster = 60891;
// Paints per graph. Painting is far quicker than printing, so it gets many more samples.
constexpr int Dessins = 200;
// Passed to the copy of this program started at scale factor 2. Only that copy prints the 2×
// painting lines.
const char *const OptionDeuxFois = "--deux-fois";

// Times each call separately in ms and returns the median of fois runs.
double MedianeMs(int fois, const std::function<void()> &action)
{
    std::vector<double> durees;
    for (int i = 0; i < fois; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        action();
        durees.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e6);
    }
    return Mediane(durees);
}

// The window as it stands on paper, printed again and again into one file.
qint64 ImprimerPage(QWidget &fenetre, QLineEdit &titre, const QList<QWidget *> &caches, const QString &pdf,
                    double *medianeMs)
{
    // The page gets a title and loses its on-screen controls before printing, so the PDF holds
    // what paper would show.
    titre.setText(QStringLiteral("Décharge du condensateur"));
    titre.show();
    for (QWidget *controle : caches)
        controle->hide();
    // Sends printing into the PDF file. Resetting it to an empty string afterwards comes before
    // the controls return, so later code prints nowhere unexpected.
    DefinirSortieImpressionPdf(pdf);
    *medianeMs = MedianeMs(Tirages, [&] { ImprimerFenetre(fenetre); });
    DefinirSortieImpressionPdf(QString());
    titre.hide();
    for (QWidget *controle : caches)
        controle->show();
    return QFileInfo(pdf).size();
}

// Each grab renders the whole widget into a pixmap, so every sample is one full paint.
double DessinerMs(QWidget &graphe)
{
    return MedianeMs(Dessins, [&] { graphe.grab(); });
}

// Each graph is prepared, painted Dessins times and closed before the next one, so only one graph
// window is open while it is timed.
void LignesDessin(const QString &echelle)
{
    const double acquisMs = DessinerMs(PreparerGraphe(ScenarioGraphe::AcquisitionTerminee));
    FermerGraphes();
    const double cnaMs = DessinerMs(PreparerGraphe(ScenarioGraphe::SinusParDefaut));
    FermerGraphes();
    ImprimerLigne({QStringLiteral("Painting the acquisition graph at %1 (ms, median of %2)").arg(echelle).arg(Dessins),
                   Chiffres(acquisMs, 3), QString(), std::nullopt, QString()});
    ImprimerLigne({QStringLiteral("Painting the generator graph at %1 (ms, median of %2)").arg(echelle).arg(Dessins),
                   Chiffres(cnaMs, 3), QString(), std::nullopt, QString()});
}

} // namespace

int main(int argc, char *argv[])
{
    // Read straight from argv before QApplication is built. Only the first argument is compared
    // with the flag.
    const bool deuxFois = argc > 1 && qstrcmp(argv[1], OptionDeuxFois) == 0;
    PreparerBanc();
    QApplication application(argc, argv);
    EtatCommun.NomPort = QStringLiteral("Com1");
    // The child started below prints only the 2× painting lines and leaves.
    if (deuxFois) {
        LignesDessin(QStringLiteral("2×"));
        return 0;
    }

    QTemporaryDir dossier;
    PreparerGraphe(ScenarioGraphe::AcquisitionTerminee);
    FenetreAcquis &acquis = Acquis();
    double acquisMs = 0;
    // On the acquisition page only the print frame is hidden. The generator page below also hides
    // its port field and its Imprimer and Sortir buttons.
    const qint64 acquisOctets = ImprimerPage(acquis, *acquis.TextTitre, {acquis.FrameImpression},
                                             dossier.filePath(QStringLiteral("acquis.pdf")), &acquisMs);
    FermerGraphes();
    PreparerGraphe(ScenarioGraphe::SinusParDefaut);
    FenetreCna &cna = Cna();
    double cnaMs = 0;
    const qint64 cnaOctets = ImprimerPage(
        cna, *cna.TextTitre, {cna.FrameImpression, cna.TextPort, cna.BoutonImprimer, cna.BoutonSortir},
        dossier.filePath(QStringLiteral("cna.pdf")), &cnaMs);
    FermerGraphes();

    ImprimerLigne({QStringLiteral("Printed acquisition page (bytes)"), Chiffres(static_cast<double>(acquisOctets)),
                   QStringLiteral("%1 as a raster image").arg(Chiffres(OctetsAcquisRaster)),
                   acquisOctets / OctetsAcquisRaster, QString()});
    ImprimerLigne({QStringLiteral("Rendering the acquisition page (ms, median of %1)").arg(Tirages),
                   Chiffres(acquisMs, 1), QString(), std::nullopt, QString()});
    ImprimerLigne({QStringLiteral("Printed generator page (bytes)"), Chiffres(static_cast<double>(cnaOctets)),
                   QStringLiteral("%1 as a raster image").arg(Chiffres(OctetsCnaRaster)),
                   cnaOctets / OctetsCnaRaster, QString()});
    ImprimerLigne({QStringLiteral("Rendering the generator page (ms, median of %1)").arg(Tirages),
                   Chiffres(cnaMs, 1), QString(), std::nullopt, QString()});
    LignesDessin(QStringLiteral("1×"));

    // The program starts itself again with QT_SCALE_FACTOR=2, so the same graphs are painted at 2×
    // in a fresh process.
    QProcess deuxieme;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    deuxieme.setProcessEnvironment(environnement);
    // Forwarded channels send the child's lines to this program's own output, after the 1× lines.
    deuxieme.setProcessChannelMode(QProcess::ForwardedChannels);
    deuxieme.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(OptionDeuxFois)});
    // A child still running after 120 s, or one that exits with a nonzero code, makes this program
    // return 1.
    if (!deuxieme.waitForFinished(120000) || deuxieme.exitCode() != 0)
        return 1;
    return 0;
}
