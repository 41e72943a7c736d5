// The recorder on the emulated box, with both cores busy as on a classroom
// PC: at "10 s" the marks stand every 100 points, the points keep to their
// schedule without a burst, and what they plot is the box's input.

#include "acquisition/fenetre_acquis.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "support/boucles_occupees.h"
#include "support/processus_boitier.h"

#include <QAction>
#include <QPushButton>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// A whole run at "10 s" is 50 s; the busy machine may add some.
constexpr int RunMs = 120000;

// The marks as drawn: black across the time axis, above it.
QList<int> AbscissesDesMarques()
{
    QList<int> abscisses;
    for (int x = 51; x <= 550; ++x) {
        if ((Acquis().ImageGraphe->Couleur(x, 385) & RGB_MASK) == 0)
            abscisses << x;
    }
    return abscisses;
}

} // namespace

class TestBoitierAvrAcquis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dixSecondes_deuxBouclesOccupees();

private:
    std::unique_ptr<ProcessusBoitier> m_boitier;
};

void TestBoitierAvrAcquis::initTestCase()
{
    m_boitier = std::make_unique<ProcessusBoitier>(qEnvironmentVariable("MIVOR_BOITIER_AVR"),
                                                   QStringList{"--entree", "sinus:1"});
    QVERIFY(!m_boitier->Esclave().isEmpty());
    qputenv("MIVOR_COM1", m_boitier->Esclave().toLocal8Bit());
    Main();
}

void TestBoitierAvrAcquis::dixSecondes_deuxBouclesOccupees()
{
    const BouclesOccupees charge(2);
    QVERIFY(charge.EnMarche());
    FenetreAcquis &f = Acquis();
    f.s10->trigger();
    f.BoutonMesure_Click();
    QTRY_VERIFY_WITH_TIMEOUT(f.BoutonImprimer->isEnabled(), RunMs);

    const QList<int> marques = AbscissesDesMarques();
    QCOMPARE(marques.size(), 4);
    for (int i = 0; i < marques.size(); ++i)
        QVERIFY2(std::abs(marques[i] - (151 + 100 * i)) <= 2, qPrintable(QString::number(marques[i])));

    const std::vector<Echantillon> &points = f.Mesures().Echantillons();
    QCOMPARE(points.size(), std::size_t(500));
    std::vector<double> ecarts;
    QSet<int> lectures;
    for (std::size_t n = 1; n <= points.size(); ++n) {
        ecarts.push_back(std::abs(points[n - 1].t - 0.1 * static_cast<double>(n)));
        lectures << points[n - 1].lecture;
        if (n > 1)
            QVERIFY2(points[n - 1].t - points[n - 2].t >= 0.05, qPrintable(QStringLiteral("point %1").arg(n)));
    }
    // A shared machine may hold the program off for seconds, and points are
    // late until the schedule is caught up again; a time axis that drifts
    // never comes back (a drift of 1 % puts the whole second half more than
    // 250 ms out).
    const double meilleurSecondeMoitie = *std::min_element(ecarts.begin() + 250, ecarts.end());
    QVERIFY2(meilleurSecondeMoitie <= 0.02,
             qPrintable(QStringLiteral("best error of the second half %1 s").arg(meilleurSecondeMoitie)));
    std::nth_element(ecarts.begin(), ecarts.begin() + 250, ecarts.end());
    qInfo("|t(n) - n x 100 ms|: median %.1f ms, worst %.1f ms", ecarts[250] * 1000,
          *std::max_element(ecarts.begin(), ecarts.end()) * 1000);
    // The box's sine, read point after point.
    QVERIFY(lectures.size() > 20);
}

QTEST_MAIN(TestBoitierAvrAcquis)
#include "test_boitier_avr_acquis.moc"
