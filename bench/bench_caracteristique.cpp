// The transfer characteristic: a whole sweep at 8 bits on the emulated box,
// which reads the line at 9600 baud, against what the line allows at best,
// and the processor time the sweep costs the program.
#include "caracteristique/fenetre_caracteristique.h"
#include "core/fenetres.h"
#include "core/kestal.h"
#include "support/banc.h"
#include "support/mesures.h"
#include "support/processus_boitier.h"
#include "support/tableau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace {

constexpr int Balayages = 3;
constexpr int Codes = 256;
constexpr double TramesParSeconde = 960;
// Each step carries the code, lets the reading under way and two whole ones
// pass, then reads the ones averaged.
constexpr int TramesParPasHorsMoyenne = 4;
constexpr int DelaiMs = 60000;

struct Balayage {
    double secondes;
    double processeur;
};

Balayage Mesurer(FenetreCaracteristique &fenetre)
{
    QElapsedTimer chrono;
    const qint64 processeurAvant = TempsProcesseur();
    chrono.start();
    fenetre.BoutonMesure->click();
    AttendreQue([&] { return !fenetre.MesureEnCours(); }, DelaiMs);
    return {static_cast<double>(chrono.nsecsElapsed()) / 1e9,
            static_cast<double>(TempsProcesseur() - processeurAvant) / 1e9};
}

void MesurerMoyenne(FenetreCaracteristique &fenetre, QAction *moyenne, int lectures)
{
    moyenne->trigger();
    std::vector<double> durees;
    std::vector<double> processeur;
    int completes = 0;
    for (int i = 0; i < Balayages; ++i) {
        const Balayage b = Mesurer(fenetre);
        completes += static_cast<int>(fenetre.Points().size()) == Codes && fenetre.BoutonImprimer->isEnabled();
        durees.push_back(b.secondes);
        processeur.push_back(b.processeur);
    }
    const double plancher = Codes * (TramesParPasHorsMoyenne + lectures) / TramesParSeconde;
    const double duree = Mediane(durees);
    ImprimerLigne({QStringLiteral("Characteristic sweep, 8 bits, %1 reading%2 averaged, emulated box (s, median of %3)")
                       .arg(lectures)
                       .arg(lectures == 1 ? "" : "s")
                       .arg(Balayages),
                   QStringLiteral("%1 (%2 of %3 complete; offset %4)")
                       .arg(Chiffres(duree, 3))
                       .arg(completes)
                       .arg(Balayages)
                       .arg(fenetre.TextDecalage->text()),
                   QStringLiteral("line floor: 256 × %1 frames / 960 per s = %2 s")
                       .arg(TramesParPasHorsMoyenne + lectures)
                       .arg(Chiffres(plancher, 3)),
                   duree / plancher, QString()});
    const double cpu = Mediane(processeur);
    ImprimerLigne({QStringLiteral("Characteristic sweep, %1 reading%2: CPU time of the program (s, median)")
                       .arg(lectures)
                       .arg(lectures == 1 ? "" : "s"),
                   QStringLiteral("%1 (%2 % of the sweep)").arg(Chiffres(cpu, 3), Chiffres(100 * cpu / duree, 1)),
                   QStringLiteral("the sweep's duration"), cpu / duree, QString()});
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    ProcessusBoitier boitier(QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), {QStringLiteral("--entree"), QStringLiteral("boucle")});
    if (boitier.Esclave().isEmpty())
        return 1;
    DefinirPort(1, boitier.Esclave());
    Main();
    FenetreCaracteristique &fenetre = Caracteristique();
    MesurerMoyenne(fenetre, fenetre.Lecture1, 1);
    MesurerMoyenne(fenetre, fenetre.Lectures4, 4);
    MesurerMoyenne(fenetre, fenetre.Lectures16, 16);
    return 0;
}
