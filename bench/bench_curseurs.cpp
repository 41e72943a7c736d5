// Reading a finished record: how long a click takes to show the cursor's
// readout, and what a run joined by a line two pixels wide costs to draw, on
// a screen of one and of two device pixels per pixel.
#include "acquisition/fenetre_acquis.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "support/banc.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <cmath>

namespace {

constexpr int Clics = 40;
constexpr int Dessins = 20;
// A reply within 100 ms feels immediate.
constexpr double ReponseMs = 100;
// One frame at 60 Hz.
constexpr double ImageMs = 1000.0 / 60;

double Ms(const QElapsedTimer &chrono)
{
    return static_cast<double>(chrono.nsecsElapsed()) / 1e6;
}

// Sees the readout painted.
class TemoinPeinture : public QObject {
public:
    bool peint = false;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            peint = true;
        return QObject::eventFilter(objet, evenement);
    }
};

// A whole run at the slowest base, its samples taken by hand: a sine, so
// that the joined line climbs and falls. The screen is repainted between
// samples, as the event loop does between two ticks of a real run.
double Mesurer(FenetreAcquis &fenetre)
{
    fenetre.h1->trigger();
    fenetre.BoutonMesure_Click();
    QElapsedTimer chrono;
    chrono.start();
    for (int i = 0; i < 500; ++i) {
        EtatCommun.ValeurEntree = static_cast<int>(128 + 110 * std::sin(i / 25.0));
        fenetre.Timer_Timer();
        QCoreApplication::processEvents();
    }
    return Ms(chrono);
}

// From the press to the readout painted with the new text, spinning the
// event loop so that no sleep adds to the time.
std::vector<double> ClicsJusquALecture(FenetreAcquis &fenetre)
{
    TemoinPeinture temoin;
    fenetre.LectureCurseur->viewport()->installEventFilter(&temoin);
    std::vector<double> durees;
    for (int i = 0; i < Clics; ++i) {
        const QPoint pixel = fenetre.ImageGraphe->VersPixel(60 + i * 12, 300);
        temoin.peint = false;
        QElapsedTimer chrono;
        chrono.start();
        QTest::mouseClick(fenetre.ImageGraphe, Qt::LeftButton, i % 2 ? Qt::ShiftModifier : Qt::NoModifier, pixel);
        const QDeadlineTimer limite(2000);
        while (!temoin.peint && !limite.hasExpired())
            QCoreApplication::processEvents();
        durees.push_back(temoin.peint ? Ms(chrono) : -1);
    }
    return durees;
}

// The whole graph drawn as a screen of that density gets it.
double DessinMs(SurfaceGraphe &graphe, qreal ratio)
{
    std::vector<double> durees;
    QPixmap cible(graphe.contentsRect().size() * ratio);
    cible.setDevicePixelRatio(ratio);
    for (int i = 0; i < Dessins; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        graphe.render(&cible, QPoint(), QRegion(graphe.contentsRect()), QWidget::DrawWindowBackground);
        durees.push_back(Ms(chrono));
    }
    return Mediane(durees);
}

void LigneDirect(FenetreAcquis &fenetre, const QString &mode)
{
    const double ms = Mesurer(fenetre);
    ImprimerLigne({QStringLiteral("%1 500-point run plotted live, screen at %2×, events run after each sample (ms)")
                       .arg(mode)
                       .arg(fenetre.devicePixelRatioF()),
                   Chiffres(ms, 1), QStringLiteral("500 ms: the fastest run, 1 ms a point"), ms / 500,
                   Objectif(QStringLiteral("< 500 ms"), ms < 500)});
}

void LignesDessin(FenetreAcquis &fenetre, const QString &mode)
{
    for (const qreal ratio : {1.0, 2.0}) {
        const double ms = DessinMs(*fenetre.ImageGraphe, ratio);
        ImprimerLigne({QStringLiteral("%1 500-point run, whole graph drawn at %2× (ms, median of %3)")
                           .arg(mode)
                           .arg(ratio)
                           .arg(Dessins),
                       Chiffres(ms, 2), QStringLiteral("one frame at 60 Hz, %1 ms").arg(Chiffres(ImageMs, 1)),
                       ms / ImageMs, Objectif(QStringLiteral("< 1 frame"), ms < ImageMs)});
    }
}

void LigneClics(FenetreAcquis &fenetre)
{
    const std::vector<double> durees = ClicsJusquALecture(fenetre);
    const bool toutes = std::none_of(durees.begin(), durees.end(), [](double ms) { return ms < 0; });
    const double mediane = Mediane(durees);
    ImprimerLigne({QStringLiteral("Click to cursor readout shown, screen at %1× (ms, median of %2)")
                       .arg(fenetre.devicePixelRatioF())
                       .arg(Clics),
                   Chiffres(mediane, 2) + QStringLiteral(" (max %1)").arg(Chiffres(Centile(durees, 100), 2))
                       + (toutes ? QString() : QStringLiteral(", a readout was never painted")),
                   QStringLiteral("%1 ms").arg(Chiffres(ReponseMs)), mediane / ReponseMs,
                   Objectif(QStringLiteral("< 100 ms"), toutes && mediane < ReponseMs)});
}

} // namespace

// Run again by itself on a screen of twice the density, which Qt fixes at
// start-up.
constexpr char EcranDouble[] = "--ecran-double";

int main(int argc, char *argv[])
{
    const bool double_ = argc > 1 && qstrcmp(argv[1], EcranDouble) == 0;
    if (double_)
        qputenv("QT_SCALE_FACTOR", "2");
    PreparerBanc();
    QApplication application(argc, argv);
    EtatCommun.NomPort = QStringLiteral("Com1");
    FenetreAcquis &fenetre = Acquis();
    fenetre.show();
    QTest::qWaitForWindowExposed(&fenetre);

    if (!double_) {
        LigneDirect(fenetre, QStringLiteral("Points"));
        LignesDessin(fenetre, QStringLiteral("Points"));
    }
    fenetre.RelierPoints->trigger();
    LigneDirect(fenetre, QStringLiteral("Joined"));
    if (!double_)
        LignesDessin(fenetre, QStringLiteral("Joined"));
    LigneClics(fenetre);
    if (double_)
        return 0;
    fenetre.hide();
    return QProcess::execute(QCoreApplication::applicationFilePath(), {QString::fromLatin1(EcranDouble)});
}
