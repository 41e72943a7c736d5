// Receive path: one mebibyte of readings poured into the port as fast as the
// pseudo-terminal takes it; every byte must be shown, in order.
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "main_window/fenetre_menu.h"
#include "support/banc.h"
#include "support/ligne_boitier.h"
#include "support/mesures.h"
#include "support/tableau.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <random>

namespace {

// One MiB, 1 048 576 bytes, poured in a single burst.
constexpr qsizetype TailleSalve = 1 << 20;
// Bytes per second at 9600 baud with 10-bit frames. The goal below is 20 times this, 19 200
// bytes/s.
constexpr double DebitLigne = 960;

QByteArray OctetsAleatoires(qsizetype taille)
{
    // A fixed seed means every run sends the same bytes.
    std::mt19937 generateur(20261213);
    std::uniform_int_distribution<int> octet(0, 255);
    // The array is left uninitialized because the loop writes every byte.
    QByteArray octets(taille, Qt::Uninitialized);
    for (char &c : octets)
        c = static_cast<char>(octet(generateur));
    return octets;
}

} // namespace

int main(int argc, char *argv[])
{
    PreparerBanc();
    QApplication application(argc, argv);
    LigneBoitier ligne;
    DefinirPort(1, ligne.CheminEsclave());
    Main();

    const QByteArray salve = OctetsAleatoires(TailleSalve);
    qsizetype vus = 0;
    qsizetype faux = 0;
    // Each OnComm stands for the next byte. A reading that differs from salve at that index counts
    // as wrong, so lost, altered and reordered bytes all raise faux.
    QObject::connect(&Menu().MSComm1, &PortSerie::OnComm, [&] {
        if (vus < salve.size() && EtatCommun.ValeurEntree != static_cast<quint8>(salve[vus]))
            ++faux;
        ++vus;
    });

    QElapsedTimer chrono;
    chrono.start();
    const qint64 processeurAvant = TempsProcesseur();
    ligne.Envoyer(salve);
    // Waits up to 600 s for as many signals as bytes sent.
    const bool complet = AttendreQue([&] { return vus >= salve.size(); }, 600000);
    const double secondes = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
    const double secondesProcesseur = static_cast<double>(TempsProcesseur() - processeurAvant) / 1e9;

    // The throughput is measured over the wall time until completion or the timeout.
    const double debit = static_cast<double>(vus) / secondes;
    // The readout shows the latest reading at the screen's pace: within a
    // frame of the last one.
    const bool dernierAffiche = AttendreQue(
        [&] { return Menu().TextDecimAn->text() == QString::number(static_cast<quint8>(salve.back())); }, 1000);
    // Bytes never signalled plus those seen with the wrong value.
    const qsizetype perdus = salve.size() - vus + faux;
    ImprimerLigne({QStringLiteral("Receive path, 1 MiB burst (bytes/s)"),
                   Chiffres(debit) + QStringLiteral(" (%1 per CPU second)").arg(Chiffres(static_cast<double>(vus) / secondesProcesseur)),
                   QStringLiteral("960 bytes/s line rate"), debit / DebitLigne,
                   Objectif(QStringLiteral("≥ 20×"), debit >= 20 * DebitLigne)});
    ImprimerLigne({QStringLiteral("Receive path, bytes lost or out of order"),
                   Chiffres(static_cast<double>(perdus)) +
                       (dernierAffiche ? QString() : QStringLiteral(", last value not shown")),
                   QStringLiteral("0 of ") + Chiffres(static_cast<double>(salve.size())), std::nullopt,
                   Objectif(QStringLiteral("none lost"), complet && perdus == 0 && dernierAffiche)});
    return 0;
}
