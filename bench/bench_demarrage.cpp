// Start-up: from launching the process to its first window painted, mivor
// against a bare Qt main window of the same size, each started alternately
// and the median kept; and mivor at display scale 2, which looks at the
// screen before starting, against mivor at scale 1, which must not.
#include "main_window/fenetre_menu.h"
#include "support/banc.h"
#include "support/ligne_boitier.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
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
double Lancer(const QString &programme, QProcessEnvironment environnement, const QStringList &arguments = {})
{
    QProcess processus;
    processus.setProgram(programme);
    processus.setArguments(arguments);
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

    // No scale remembered by the user's own runs.
    const QTemporaryDir reglages;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), reglages.path());
    environnement.insert(QStringLiteral("MIVOR_COM1"), ligne.CheminEsclave());
    environnement.insert(QStringLiteral("MIVOR_LARGEUR"), QString::number(Menu().width()));
    environnement.insert(QStringLiteral("MIVOR_HAUTEUR"), QString::number(Menu().height()));

    QProcessEnvironment avecTexte = environnement;
    avecTexte.insert(QStringLiteral("MIVOR_ETIQUETTE"), QStringLiteral("1"));

    std::vector<double> mivor;
    std::vector<double> nue;
    std::vector<double> etiquette;
    std::vector<double> echelle2;
    for (int i = 0; i < Lancements; ++i) {
        mivor.push_back(Lancer(QStringLiteral(MIVOR_DEMARRAGE), environnement));
        echelle2.push_back(Lancer(QStringLiteral(MIVOR_DEMARRAGE), environnement,
                                  {QStringLiteral("--echelle"), QStringLiteral("2")}));
        nue.push_back(Lancer(QStringLiteral(MIVOR_FENETRE_NUE), environnement));
        etiquette.push_back(Lancer(QStringLiteral(MIVOR_FENETRE_NUE), avecTexte));
    }
    const auto aEchoue = [](const std::vector<double> &temps) {
        return std::any_of(temps.begin(), temps.end(), [](double t) { return t < 0; });
    };
    const bool complet = !aEchoue(mivor) && !aEchoue(nue) && !aEchoue(etiquette) && !aEchoue(echelle2);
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
    // The screen is looked at by an application of Qt's made and dropped
    // before the program's own: what that costs.
    const double tEchelle2 = Mediane(echelle2);
    ImprimerLigne({QStringLiteral("Start-up to first paint at display scale 2 (ms, median of %1)").arg(Lancements),
                   Chiffres(tEchelle2, 1), QStringLiteral("mivor at scale 1: %1 ms").arg(Chiffres(tMivor, 1)),
                   tEchelle2 / tMivor, Objectif(QStringLiteral("< 1.5×"), complet && tEchelle2 < 1.5 * tMivor)});
    return 0;
}
