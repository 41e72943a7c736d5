// Programming a board: the firmware written and verified on the emulated
// blank board by Mivor's programmer and by avrdude, side by side in one run,
// and the time from "Programmer" to the board's first reading in the main
// window.
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/programmation/image_hex.h"
#include "core/programmation/programmateur.h"
#include "main_window/fenetre_menu.h"
#include "programmer/fenetre_programmation.h"
#include "support/banc.h"
#include "support/mesures.h"
#include "support/modal.h"
#include "support/processus_boitier.h"
#include "support/tableau.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <vector>

namespace {

constexpr int Essais = 5;
constexpr int LectureA2V5 = 127;

QString Image16MHz()
{
    return QStringLiteral(MIVOR_MICROLOGICIEL_16MHZ).replace(QStringLiteral(".elf"), QStringLiteral(".hex"));
}

QStringList CarteVierge()
{
    return {QStringLiteral("--vierge"), QStringLiteral("--entree"), QStringLiteral("fixe:%1").arg(LectureA2V5)};
}

// Wall time of one programming and verifying, on a blank board of its own;
// nothing when it failed.
std::optional<double> ParMivor(const QByteArray &image)
{
    ProcessusBoitier carte(QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), CarteVierge());
    Programmateur::Reglages reglages;
    reglages.peripherique = carte.Esclave();
    reglages.nomPort = carte.Esclave();
    Programmateur programmateur(reglages);
    QElapsedTimer duree;
    duree.start();
    if (!programmateur.Programmer(image).Reussie())
        return std::nullopt;
    return static_cast<double>(duree.nsecsElapsed()) / 1e6;
}

std::optional<double> ParAvrdude()
{
    ProcessusBoitier carte(QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), CarteVierge());
    QProcess avrdude;
    QElapsedTimer duree;
    duree.start();
    avrdude.start(QStringLiteral("avrdude"), {"-q", "-q", "-p", "atmega328p", "-c", "arduino", "-P", carte.Esclave(),
                                              "-b", "115200", "-D", "-U", "flash:w:" + Image16MHz() + ":i"});
    if (!avrdude.waitForFinished(60000) || avrdude.exitCode() != 0)
        return std::nullopt;
    return static_cast<double>(duree.nsecsElapsed()) / 1e6;
}

void Comparer(const QByteArray &image)
{
    const bool avecAvrdude = !QStandardPaths::findExecutable(QStringLiteral("avrdude")).isEmpty();
    std::vector<double> mivor;
    std::vector<double> avrdude;
    for (int essai = 0; essai < Essais; ++essai) {
        if (const auto ms = ParMivor(image))
            mivor.push_back(*ms);
        if (!avecAvrdude)
            continue;
        if (const auto ms = ParAvrdude())
            avrdude.push_back(*ms);
    }
    if (mivor.empty())
        return;
    const double m = Mediane(mivor);
    const QString figure =
        QStringLiteral("Programming + verify, 16 MHz image (%1 bytes), emulated blank board (ms)").arg(image.size());
    if (avrdude.empty()) {
        ImprimerLigne({figure, Chiffres(m), QStringLiteral("avrdude not installed"), std::nullopt, QString()});
        return;
    }
    const double a = Mediane(avrdude);
    ImprimerLigne({figure, Chiffres(m), QStringLiteral("avrdude %1").arg(Chiffres(a)), m / a,
                   Objectif(QStringLiteral("no slower than avrdude"), m <= a)});
}

// From the click on "Programmer" to the board's first reading in the main
// window: the programming, then the link's reopening, whose reset holds the
// board in its bootloader for about 1.4 s.
void PremiereLecture()
{
    ProcessusBoitier carte(QStringLiteral(MIVOR_BOITIER_AVR_CHEMIN), CarteVierge());
    DefinirPort(1, carte.Esclave());
    Main();
    EtatCommun.ValeurEntree = 0;
    QElapsedTimer duree;
    bool reussie = false;
    QuandModal([&](QWidget *modal) {
        auto *fenetre = qobject_cast<FenetreProgrammation *>(modal);
        if (!fenetre) {
            modal->close();
            return;
        }
        duree.start();
        fenetre->Programmer->click();
        AttendreQue([fenetre] { return fenetre->Programmer->isEnabled(); }, 30000);
        reussie = fenetre->Etat->text().contains(QStringLiteral("la carte est prête"));
        fenetre->Fermer->click();
    });
    Menu().ProgrammerCarte->trigger();
    if (!reussie || !AttendreQue([] { return EtatCommun.ValeurEntree == LectureA2V5; }, 10000))
        return;
    const double ms = static_cast<double>(duree.nsecsElapsed()) / 1e6;
    ImprimerLigne({QStringLiteral("\"Programmer\" to the first reading in the main window (ms)"), Chiffres(ms),
                   QStringLiteral("bootloader's wait 1 400"), ms / 1400, QString()});
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    const ImageHex image = LireFichierHex(Image16MHz());
    if (!image.Valide())
        return 1;
    Comparer(image.octets);
    PremiereLecture();
    return 0;
}
