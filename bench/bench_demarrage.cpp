// Start-up: from launching the process to its first window painted, mivor
// against a bare Qt main window of the same size, each started alternately
// and the median kept.
#include "main_window/fenetre_menu.h"
#include "support/banc.h"
#include "support/ligne_boitier.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <ctime>

namespace {

constexpr int Lancements = 15;

qint64 HorlogeMonotone()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// ms from launch to the first paint, or a negative number if the program
// did not get there.
double Lancer(const QString &programme, QProcessEnvironment environnement)
{
    QProcess processus;
    processus.setProgram(programme);
    environnement.insert(QStringLiteral("MIVOR_LANCEMENT_NS"), QString::number(HorlogeMonotone()));
    processus.setProcessEnvironment(environnement);
    processus.start();
    if (!processus.waitForFinished(30000))
        return -1;
    bool ok = false;
    const qint64 ns = processus.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? static_cast<double>(ns) / 1e6 : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    LigneBoitier ligne;

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("MIVOR_COM1"), ligne.CheminEsclave());
    environnement.insert(QStringLiteral("MIVOR_LARGEUR"), QString::number(Menu().width()));
    environnement.insert(QStringLiteral("MIVOR_HAUTEUR"), QString::number(Menu().height()));

    QProcessEnvironment avecTexte = environnement;
    avecTexte.insert(QStringLiteral("MIVOR_ETIQUETTE"), QStringLiteral("1"));

    std::vector<double> mivor;
    std::vector<double> nue;
    std::vector<double> etiquette;
    for (int i = 0; i < Lancements; ++i) {
        mivor.push_back(Lancer(QStringLiteral(MIVOR_DEMARRAGE), environnement));
        nue.push_back(Lancer(QStringLiteral(MIVOR_FENETRE_NUE), environnement));
        etiquette.push_back(Lancer(QStringLiteral(MIVOR_FENETRE_NUE), avecTexte));
    }
    const auto aEchoue = [](const std::vector<double> &temps) {
        return std::any_of(temps.begin(), temps.end(), [](double t) { return t < 0; });
    };
    const bool complet = !aEchoue(mivor) && !aEchoue(nue) && !aEchoue(etiquette);
    const double tMivor = Mediane(mivor);
    const double tNue = Mediane(nue);
    ImprimerLigne({QStringLiteral("Start-up to first paint (ms, median of %1)").arg(Lancements),
                   Chiffres(tMivor, 1),
                   QStringLiteral("bare Qt window: %1 ms (with one text label: %2 ms)")
                       .arg(Chiffres(tNue, 1), Chiffres(Mediane(etiquette), 1)),
                   tMivor / tNue, Objectif(QStringLiteral("< 1.5×"), complet && tMivor < 1.5 * tNue)});
    // Both pay for the font database the first text loads: what is left is
    // mivor's own.
    const double tEtiquette = Mediane(etiquette);
    ImprimerLigne({QStringLiteral("Start-up to first paint against a bare window with one text label"),
                   QStringLiteral("%1 ms against %2 ms").arg(Chiffres(tMivor, 1), Chiffres(tEtiquette, 1)),
                   QStringLiteral("bare Qt window with one text label"), tMivor / tEtiquette,
                   Objectif(QStringLiteral("≤ 1.3×"), complet && tMivor <= 1.3 * tEtiquette)});
    return 0;
}
