// Where the acquisition's graduation marks land at "10 s": a mark every
// 10 s should fall at the point the curve has reached, 100 points of 100 ms
// further each time (x = 151, 251, 351, 451).
#include "acquisition/fenetre_acquis.h"
#include "core/etat_commun.h"
#include "core/fenetres.h"
#include "support/banc.h"
#include "support/tableau.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    FenetreAcquis &acquis = Acquis();
    acquis.s10_Click();

    std::vector<double> positions;
    // Connected after the window's own handler: the mark has just been drawn
    // at PositionX.
    QObject::connect(acquis.TimerEchelle, &QTimer::timeout,
                     [&] { positions.push_back(EtatCommun.PositionX); });
    QElapsedTimer chrono;
    chrono.start();
    acquis.BoutonMesure_Click();
    const bool complet = AttendreQue([&] { return !acquis.Timer->isActive(); }, 90000);
    const double secondes = static_cast<double>(chrono.nsecsElapsed()) / 1e9;

    double pire = 0;
    QStringList ecarts;
    for (std::size_t n = 0; n < positions.size() && n < 4; ++n) {
        const double ecart = positions[n] - (51 + 100.0 * static_cast<double>(n + 1));
        ecarts << QString::number(ecart, 'f', 0);
        pire = std::max(pire, std::fabs(ecart));
    }
    ImprimerLigne({QStringLiteral("Acquisition marks at \"10 s\": worst placement error (points)"),
                   Chiffres(pire) + QStringLiteral(" (marks %1; run %2 s)").arg(ecarts.join(u' '), Chiffres(secondes, 2)),
                   QStringLiteral("1 point = 100 ms; run 50 s"), std::nullopt,
                   Objectif(QStringLiteral("≤ 1 point"), complet && ecarts.size() == 4 && pire <= 1)});
    return 0;
}
