// What leaves the program: how long saving and copying the 500 points of a
// run take, how large the files are, and how long each picture of the graph
// (the report picture of the run) takes to render.
#include "acquisition/fenetre_acquis.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/fichier_graphe.h"
#include "core/graphe/graphe_png.h"
#include "core/graphe/impression.h"
#include "generator/fenetre_cna.h"
#include "support/banc.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

namespace {

// Each timed action runs this many times and the median is reported, so one slow run does not move
// the figure.
constexpr int Tirages = 21;
// A click that answers within a tenth of a second feels immediate.
constexpr double ReponseImmediateMs = 100;
// A picture may take as long as a page takes to print.
constexpr double RenduImageMs = 1000;

// Each call is timed on its own with a monotonic clock, ns divided by 1e6 into ms. The action runs
// Tirages times in a row, so it must give the same result when repeated, such as writing the same
// file again.
double MedianeMs(const std::function<void()> &action)
{
    std::vector<double> durees;
    for (int i = 0; i < Tirages; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        action();
        durees.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e6);
    }
    return Mediane(durees);
}

// The ratio column is the duration over the limit: 150 ms against 100 ms gives 1.5 and fails the
// objective.
void LigneDuree(const QString &figure, double ms, double limiteMs)
{
    ImprimerLigne({QStringLiteral("%1 (ms, median of %2)").arg(figure).arg(Tirages), Chiffres(ms, 2),
                   QStringLiteral("%1 ms").arg(Chiffres(limiteMs)), ms / limiteMs,
                   Objectif(QStringLiteral("≤ %1 ms").arg(Chiffres(limiteMs)), ms <= limiteMs)});
}

// Reads the size once the file has been written. Qt reports 0 for a file that does not exist.
void LigneTaille(const QString &figure, const QString &chemin)
{
    ImprimerLigne({figure + QStringLiteral(" (bytes)"), Chiffres(static_cast<double>(QFileInfo(chemin).size())),
                   QString(), std::nullopt, QString()});
}

// Calls Timer_Timer directly instead of waiting on the acquisition timer, so a 500-point run takes
// no real time. The input 128 + 100·sin(i/30) stays within 28 to 228: i = 0 gives 128, and i = 47
// gives about 228.
void MesureComplete(FenetreAcquis &acquis)
{
    acquis.show();
    acquis.BoutonMesure_Click();
    for (int i = 0; i < 500; ++i) {
        EtatCommun.ValeurEntree = static_cast<int>(128 + 100 * std::sin(i / 30.0));
        acquis.Timer_Timer();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    EtatCommun.NomPort = QStringLiteral("Com1");
    QTemporaryDir dossier;

    FenetreAcquis &acquis = Acquis();
    MesureComplete(acquis);
    const QString csv = dossier.filePath(QStringLiteral("mesures.csv"));
    // Every repetition writes the same csv path, so the file left behind is the one whose size is
    // printed below.
    LigneDuree(QStringLiteral("Saving the %1 points of a run").arg(acquis.Mesures().Echantillons().size()),
               MedianeMs([&] { acquis.EnregistrerMesuresSous(csv); }), ReponseImmediateMs);
    LigneDuree(QStringLiteral("Copying the %1 points of a run").arg(acquis.Mesures().Echantillons().size()),
               MedianeMs([&] { acquis.CopierMesures->trigger(); }), ReponseImmediateMs);
    LigneTaille(QStringLiteral("Measurements file"), csv);

    // Times only the printed-size computation, apart from any rendering.
    LigneDuree(QStringLiteral("Finding the size of the printed graph"),
               MedianeMs([&] { PoucesParPixelImprime(acquis); }), ReponseImmediateMs);
    // Taken once and reused for the three formats, so each timing covers only ContenuGraphe's
    // rendering.
    const SourceGraphe graphique = acquis.Graphique();
    const std::vector<std::pair<QString, FormatImage>> formats{
        {QStringLiteral("png"), FormatImage::Png},
        {QStringLiteral("svg"), FormatImage::Svg},
        {QStringLiteral("pdf"), FormatImage::Pdf}};
    for (const auto &[extension, format] : formats) {
        const QString chemin = dossier.filePath(QStringLiteral("graphique.") + extension);
        LigneDuree(QStringLiteral("Rendering the acquisition graph as %1").arg(extension.toUpper()),
                   MedianeMs([&] { ContenuGraphe(format, graphique); }), RenduImageMs);
        // Saved once after the timing, so the size printed is of a file the window itself wrote.
        acquis.EnregistrerGraphiqueSous(chemin);
        LigneTaille(QStringLiteral("Acquisition graph as %1").arg(extension.toUpper()), chemin);
    }
    // The fullest report picture: a title, both cursors and their readout.
    acquis.TextTitre->setText(QStringLiteral("Décharge du condensateur"));
    // A plain click and then a shift-click, at x = 151 and x = 451, set the two cursors this
    // picture shows.
    acquis.ImageGraphe_MouseDown(Qt::LeftButton, Qt::NoModifier, 151, 200);
    acquis.ImageGraphe_MouseDown(Qt::LeftButton, Qt::ShiftModifier, 451, 200);
    // Taken again after the title and cursors are set; graphique above does not carry them.
    const SourceGraphe complet = acquis.Graphique();
    LigneDuree(QStringLiteral("Rendering the report picture, title and cursors, as PNG at 300 dpi"),
               MedianeMs([&] { ContenuGraphe(FormatImage::Png, complet); }), RenduImageMs);
    LigneDuree(QStringLiteral("Rendering the report picture, title and cursors, as SVG"),
               MedianeMs([&] { ContenuGraphe(FormatImage::Svg, complet); }), RenduImageMs);
    LigneDuree(QStringLiteral("Copying the acquisition graph"),
               MedianeMs([&] { acquis.CopierGraphique->trigger(); }), RenduImageMs);
    // dpi is dotsPerMeterX × 0.0254 metres per inch: 11811 dots/m gives about 300 dpi.
    const QImage image = ImageImprimable(graphique);
    ImprimerLigne({QStringLiteral("Acquisition graph picture (pixels, dots per inch)"),
                   QStringLiteral("%1 × %2, %3 dpi")
                       .arg(image.width())
                       .arg(image.height())
                       .arg(Chiffres(image.dotsPerMeterX() * 0.0254)),
                   QStringLiteral("%1 dpi").arg(Chiffres(PointsParPouceImage)),
                   image.dotsPerMeterX() * 0.0254 / PointsParPouceImage,
                   Objectif(QStringLiteral("≥ %1 dpi").arg(Chiffres(PointsParPouceImage)),
                            image.dotsPerMeterX() * 0.0254 >= PointsParPouceImage)});
    // Unloaded before the generator window is opened, so the generator copy is timed with only
    // that window up.
    DechargerAcquis();

    FenetreCna &cna = Cna();
    cna.show();
    LigneDuree(QStringLiteral("Copying the generator graph"), MedianeMs([&] { cna.CopierGraphique->trigger(); }),
               RenduImageMs);
    DechargerCna();
    return 0;
}
