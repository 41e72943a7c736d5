#include "core/mesure/conversions.h"
#include "core/mesure/echantillonnage.h"
#include "core/mesure/releve_echantillons.h"

#include <QLocale>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr double Pi = 3.14159265358979323846;
// The box's converter: 8 bits over 0..5 V, at the rate 9600 baud allows.
constexpr double Lsb = PleineEchelleEntree / CodeMax;
constexpr double Fe = 960;

// Written out here rather than through Sinus::Valeur, so that a wrong sign
// in the code under test cannot agree with itself.
std::vector<double> Sinusoide(int n, double fe, double frequence, double amplitude, double phase, double decalage = 0)
{
    std::vector<double> echantillons(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        echantillons[static_cast<std::size_t>(i)] =
            decalage + amplitude * std::cos(2 * Pi * frequence * i / fe + phase);
    return echantillons;
}

void AjouterBruit(std::vector<double> &echantillons, double ecartType, unsigned graine)
{
    std::mt19937 generateur(graine);
    std::normal_distribution<double> bruit(0, ecartType);
    for (double &e : echantillons)
        e += bruit(generateur);
}

// The gap between two phases, folded into -π..π.
double EcartPhase(double a, double b)
{
    return std::remainder(a - b, 2 * Pi);
}

bool Fini(const Sinus &s)
{
    return std::isfinite(s.amplitude) && std::isfinite(s.frequence) && std::isfinite(s.phase)
           && std::isfinite(s.decalage);
}

// The fit as the program chains it: seeded by the spectrum's main peak.
std::optional<Sinus> AjusterDepuisLeSpectre(const std::vector<double> &echantillons, double fe)
{
    const std::optional<Pic> pic = PicPrincipal(SpectreAmplitude(echantillons, fe));
    if (!pic)
        return std::nullopt;
    return AjusterSinus(echantillons, fe, pic->frequence);
}

struct Dynamique {
    double sinadDb = 0;
    double bitsEffectifs = 0;
};

// The SINAD and the effective number of bits of a record read by an n-bit
// converter of the given quantum, from the fitted sine and the rms of what
// it leaves.
std::optional<Dynamique> MesurerDynamique(const std::vector<double> &echantillons, double fe, int nbBits,
                                          double quantum)
{
    const std::optional<Sinus> sinus = AjusterDepuisLeSpectre(echantillons, fe);
    if (!sinus)
        return std::nullopt;
    const double erreur = ValeurEfficace(Residus(echantillons, fe, *sinus, 1));
    return Dynamique{SinadDb(sinus->amplitude, erreur), BitsEffectifs(nbBits, erreur, quantum)};
}

// Half the input's range: a sine of that amplitude around its middle is a
// full-scale one.
constexpr double DemiEchelle = PleineEchelleEntree / 2;

// The rows of both quantisers: 8, 6 and 4 bits, a full-scale sine and one
// of 1 V around the middle, at 47.3 Hz, which is no simple fraction of fe.
// A full-scale sine's error spreads evenly over the step: n within 0.05 bit.
// A 1 V sine crosses fewer steps, at 4 bits barely six, and its error is
// less even: n within 0.2 bit.
void AjouterLignesDynamique(const QList<int> &tailles)
{
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<int>("taille");
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("tolerance");
    for (const int taille : tailles) {
        for (const int nbBits : {8, 6, 4}) {
            QTest::addRow("%d bits, pleine echelle, %d", nbBits, taille) << nbBits << taille << DemiEchelle << 0.05;
            QTest::addRow("%d bits, 1 V, %d", nbBits, taille) << nbBits << taille << 1.0 << 0.2;
        }
    }
}

// The effective bits are the converter's: n for a full-scale sine and for a
// small one alike. The SINAD is the signal's: a sine of amplitude A shows
// 20 log(A / A pleine échelle) below the ideal 6.02 n + 1.76 dB, 8 dB for
// 1 V against 2.5 V.
void VerifierDynamique(const std::vector<double> &echantillons, int nbBits, double quantum, double amplitude,
                       double tolerance)
{
    const std::optional<Dynamique> dynamique = MesurerDynamique(echantillons, Fe, nbBits, quantum);
    QVERIFY(dynamique);
    const QString detail = QStringLiteral("ENOB %1, SINAD %2 dB").arg(dynamique->bitsEffectifs).arg(dynamique->sinadDb);
    QVERIFY2(std::abs(dynamique->bitsEffectifs - nbBits) <= tolerance, qPrintable(detail));
    const double sinadAttendu = SinadIdealDb(nbBits) + 20 * std::log10(amplitude / DemiEchelle);
    QVERIFY2(std::abs(dynamique->sinadDb - sinadAttendu) <= 6.02 * tolerance + 0.05, qPrintable(detail));
}

std::vector<double> Alternance(int n, double amplitude, double phase)
{
    return Sinusoide(n, Fe, Fe / 2, amplitude, phase, 2.5);
}

// Readings coming at a steady period, handled in bursts of irregular size,
// as readyRead brings them; each burst is noted on its last reading.
void NoterLots(Cadence &cadence, std::mt19937 &generateur, std::int64_t debut, std::int64_t fin,
               std::int64_t origineNs, std::int64_t periodeNs)
{
    std::uniform_int_distribution<std::int64_t> taille(1, 48);
    for (std::int64_t compte = debut; compte < fin;) {
        compte = std::min(fin, compte + taille(generateur));
        cadence.Noter(compte, origineNs + compte * periodeNs);
    }
}

} // namespace

using Echantillons = std::vector<double>;
Q_DECLARE_METATYPE(Echantillons)
Q_DECLARE_METATYPE(std::optional<Pic>)

class TestEchantillonnage : public QObject {
    Q_OBJECT
private slots:
    void sinusSurUnRang_data();
    void sinusSurUnRang();
    void sinusEntreDeuxRangs_data();
    void sinusEntreDeuxRangs();
    void deuxSinus_data();
    void deuxSinus();
    void continu_data();
    void continu();
    void ajustementBruite_data();
    void ajustementBruite();
    void ajustementDepartDecale_data();
    void ajustementDepartDecale();
    void formulesDuConvertisseurIdeal_data();
    void formulesDuConvertisseurIdeal();
    void bitsEffectifsQuantification_data();
    void bitsEffectifsQuantification();
    void bitsEffectifsMasque_data();
    void bitsEffectifsMasque();
    void valeurEfficace();
    void frequenceApparente_data();
    void frequenceApparente();
    void cadenceParLots_data();
    void cadenceParLots();
    void cadenceSansDuree();
    void cadenceLotsEnRetard();
    void cadenceRetardsCroissants();
    void cadenceOublierAvant();
    void releve_data();
    void releve();
    void enregistrementsLimites_data();
    void enregistrementsLimites();
    void sinusAFeSurDeux_data();
    void sinusAFeSurDeux();
    void ajustementConstant();
    void decibelsVolt_data();
    void decibelsVolt();
    void spectreEnDecibelsVolt_data();
    void spectreEnDecibelsVolt();
    void decibelsVoltContinu_data();
    void decibelsVoltContinu();
    void etendueParDefaut_data();
    void etendueParDefaut();
    void etendueSansPeriodeLisible_data();
    void etendueSansPeriodeLisible();
    void etendueZoom_data();
    void etendueZoom();
    void texteEtendue_data();
    void texteEtendue();
};

void TestEchantillonnage::sinusSurUnRang_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("rang");
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("decalage");
    QTest::newRow("256, rang 10") << 256 << 10 << 2.0 << 0.3 << 2.5;
    QTest::newRow("1024, rang 100") << 1024 << 100 << 0.75 << -1.2 << 1.0;
    QTest::newRow("4096, rang 1000") << 4096 << 1000 << 2.5 << 2.0 << 2.5;
    QTest::newRow("4096, rang 2") << 4096 << 2 << 1.5 << 0.0 << 0.2;
    // Its left neighbour is bin 0, which holds the mean instead of leakage.
    QTest::newRow("1024, rang 1") << 1024 << 1 << 1.0 << 0.8 << 2.5;
}

// The periodic Hann window of a sine on a bin touches that bin and its two
// neighbours, each at half its height, and nothing else.
void TestEchantillonnage::sinusSurUnRang()
{
    QFETCH(int, n);
    QFETCH(int, rang);
    QFETCH(double, amplitude);
    QFETCH(double, phase);
    QFETCH(double, decalage);
    const double resolution = Fe / n;
    const Spectre spectre = SpectreAmplitude(Sinusoide(n, Fe, rang * resolution, amplitude, phase, decalage), Fe);

    QCOMPARE(spectre.amplitudes.size(), std::size_t(n / 2 + 1));
    QCOMPARE(spectre.Resolution(), resolution);
    QCOMPARE(spectre.Frequence(std::size_t(rang)), rang * resolution);
    QVERIFY(std::abs(spectre.amplitudes[0] - decalage) <= 1e-9 * amplitude);
    for (std::size_t k = 1; k < spectre.amplitudes.size(); ++k) {
        const int ecart = std::abs(int(k) - rang);
        const double attendue = ecart == 0 ? amplitude : ecart == 1 ? amplitude / 2 : 0;
        if (std::abs(spectre.amplitudes[k] - attendue) > 1e-9 * amplitude)
            QFAIL(qPrintable(
                QStringLiteral("rang %1 : %2 au lieu de %3").arg(k).arg(spectre.amplitudes[k]).arg(attendue)));
    }
    const std::optional<Pic> pic = PicPrincipal(spectre);
    QVERIFY(pic);
    QVERIFY(std::abs(pic->frequence - rang * resolution) <= 1e-9 * resolution);
    QVERIFY(std::abs(pic->amplitude - amplitude) <= 1e-9 * amplitude);
}

void TestEchantillonnage::sinusEntreDeuxRangs_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("rang");
    QTest::addColumn<double>("phase");
    QTest::newRow("256, rang 20,3") << 256 << 20.3 << 0.0;
    QTest::newRow("256, rang 70,75") << 256 << 70.75 << 2.5;
    // Halfway between two bins, where the window loses the most.
    QTest::newRow("1024, rang 100,5") << 1024 << 100.5 << 1.0;
    QTest::newRow("1024, rang 333,1") << 1024 << 333.1 << -0.4;
    QTest::newRow("4096, 47,3 Hz a 960/s") << 4096 << 47.3 * 4096 / Fe << 0.7;
    QTest::newRow("4096, rang 1234,9") << 4096 << 1234.9 << -2.8;
}

void TestEchantillonnage::sinusEntreDeuxRangs()
{
    QFETCH(int, n);
    QFETCH(double, rang);
    QFETCH(double, phase);
    const double amplitude = 1.8;
    const double resolution = Fe / n;
    const Spectre spectre = SpectreAmplitude(Sinusoide(n, Fe, rang * resolution, amplitude, phase, 2.5), Fe);
    const std::optional<Pic> pic = PicPrincipal(spectre);
    QVERIFY(pic);
    QVERIFY2(std::abs(pic->frequence / resolution - rang) <= 0.05,
             qPrintable(QString::number(pic->frequence / resolution)));
    QVERIFY2(std::abs(pic->amplitude - amplitude) <= 0.01 * amplitude, qPrintable(QString::number(pic->amplitude)));
    // The nearest bin reads low, 15 % halfway: the refinement does the work.
    const double surLeRang = spectre.amplitudes[std::size_t(std::lround(rang))];
    QVERIFY(surLeRang < amplitude);
}

void TestEchantillonnage::deuxSinus_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("rangGrand");
    QTest::addColumn<int>("rangPetit");
    QTest::newRow("256, le grand en bas") << 256 << 12 << 90;
    QTest::newRow("1024, le grand en haut") << 1024 << 400 << 37;
    QTest::newRow("4096, le grand en bas") << 4096 << 205 << 1500;
}

void TestEchantillonnage::deuxSinus()
{
    QFETCH(int, n);
    QFETCH(int, rangGrand);
    QFETCH(int, rangPetit);
    const double resolution = Fe / n;
    std::vector<double> echantillons = Sinusoide(n, Fe, rangGrand * resolution, 2.0, 0.5, 2.5);
    const std::vector<double> petit = Sinusoide(n, Fe, rangPetit * resolution, 0.25, -1.0);
    std::transform(echantillons.begin(), echantillons.end(), petit.begin(), echantillons.begin(), std::plus<>());

    const Spectre spectre = SpectreAmplitude(echantillons, Fe);
    const std::optional<Pic> pic = PicPrincipal(spectre);
    QVERIFY(pic);
    QVERIFY(std::abs(pic->frequence - rangGrand * resolution) <= 1e-9 * resolution);
    QVERIFY(std::abs(pic->amplitude - 2.0) <= 1e-9);
    QVERIFY(std::abs(spectre.amplitudes[std::size_t(rangPetit)] - 0.25) <= 1e-9);
    QVERIFY(std::abs(spectre.amplitudes[std::size_t(rangPetit + 1)] - 0.125) <= 1e-9);
}

void TestEchantillonnage::continu_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("niveau");
    // Levels that binary fractions do not hold: their mean is summed with
    // rounding.
    QTest::newRow("256, 1,3 V") << 256 << 1.3;
    QTest::newRow("1024, 3,7 V") << 1024 << 3.7;
    QTest::newRow("4096, 0,1 V") << 4096 << 0.1;
    QTest::newRow("4096, 2,5 V") << 4096 << 2.5;
    QTest::newRow("1024, 0 V") << 1024 << 0.0;
}

void TestEchantillonnage::continu()
{
    QFETCH(int, n);
    QFETCH(double, niveau);
    const Spectre spectre = SpectreAmplitude(std::vector<double>(std::size_t(n), niveau), Fe);
    QCOMPARE(spectre.amplitudes.size(), std::size_t(n / 2 + 1));
    QCOMPARE(spectre.amplitudes[0], niveau);
    QVERIFY(std::all_of(spectre.amplitudes.begin() + 1, spectre.amplitudes.end(), [](double a) { return a == 0; }));
    QVERIFY(!PicPrincipal(spectre));
}

void TestEchantillonnage::ajustementBruite_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("frequence");
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("decalage");
    QTest::addColumn<double>("bruitLsb");
    // Relative, on the amplitude, the frequency and the offset; five times
    // that in radians on the phase. The noise scatters the amplitude by
    // σ·√(2/N): 0.03 % at 2 LSB over 4096 samples, 0.13 % at 3 LSB over 1024.
    QTest::addColumn<double>("tolerance");
    QTest::newRow("4096, 47,3 Hz, 2 LSB") << 4096 << 47.3 << 2.0 << 0.4 << 2.5 << 2.0 << 1e-3;
    QTest::newRow("4096, 455,2 Hz, pres de fe/2") << 4096 << 455.2 << 2.0 << -0.5 << 2.5 << 2.0 << 1e-3;
    QTest::newRow("4096, 2,9 Hz, douze periodes") << 4096 << 2.9 << 2.0 << 1.0 << 2.5 << 2.0 << 1e-3;
    QTest::newRow("4096, 310,7 Hz, faible amplitude") << 4096 << 310.7 << 0.5 << 3.0 << 1.2 << 3.0 << 1e-2;
    QTest::newRow("1024, 123,4 Hz, 3 LSB") << 1024 << 123.4 << 2.0 << -2.0 << 2.2 << 3.0 << 5e-3;
    QTest::newRow("1024, 2,9 Hz, trois periodes") << 1024 << 2.9 << 2.0 << 1.0 << 2.5 << 2.0 << 5e-3;
}

void TestEchantillonnage::ajustementBruite()
{
    QFETCH(int, n);
    QFETCH(double, frequence);
    QFETCH(double, amplitude);
    QFETCH(double, phase);
    QFETCH(double, decalage);
    QFETCH(double, bruitLsb);
    QFETCH(double, tolerance);
    std::vector<double> echantillons = Sinusoide(n, Fe, frequence, amplitude, phase, decalage);
    AjouterBruit(echantillons, bruitLsb * Lsb, 1057);

    const std::optional<Sinus> sinus = AjusterDepuisLeSpectre(echantillons, Fe);
    QVERIFY(sinus);
    QVERIFY2(std::abs(sinus->amplitude / amplitude - 1) <= tolerance,
             qPrintable(QString::number(sinus->amplitude, 'g', 8)));
    QVERIFY2(std::abs(sinus->frequence / frequence - 1) <= tolerance,
             qPrintable(QString::number(sinus->frequence, 'g', 8)));
    QVERIFY2(std::abs(sinus->decalage / decalage - 1) <= tolerance,
             qPrintable(QString::number(sinus->decalage, 'g', 8)));
    QVERIFY2(std::abs(EcartPhase(sinus->phase, phase)) <= 5 * tolerance, qPrintable(QString::number(sinus->phase)));
    // What the fit leaves is the noise, whose rms over n values scatters by
    // 1/√(2n).
    const double reste = ValeurEfficace(Residus(echantillons, Fe, *sinus, Lsb));
    QVERIFY2(std::abs(reste / bruitLsb - 1) <= 4 / std::sqrt(2.0 * n), qPrintable(QString::number(reste)));
}

void TestEchantillonnage::ajustementDepartDecale_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("frequence");
    QTest::addColumn<double>("rangsDeDecalage");
    QTest::newRow("1024, un demi-rang au-dessus") << 1024 << 47.3 << 0.5;
    QTest::newRow("1024, un demi-rang au-dessous") << 1024 << 47.3 << -0.5;
    QTest::newRow("4096, un demi-rang au-dessus") << 4096 << 47.3 << 0.5;
    QTest::newRow("4096, un demi-rang au-dessous") << 4096 << 47.3 << -0.5;
    QTest::newRow("4096, trois periodes, un demi-rang au-dessous") << 4096 << 3 * Fe / 4096 << -0.5;
}

// Seeded half a bin off, the fit settles on the same least-squares sine as
// seeded on the true frequency.
void TestEchantillonnage::ajustementDepartDecale()
{
    QFETCH(int, n);
    QFETCH(double, frequence);
    QFETCH(double, rangsDeDecalage);
    std::vector<double> echantillons = Sinusoide(n, Fe, frequence, 2.0, -1.1, 2.5);
    AjouterBruit(echantillons, 2 * Lsb, 42);

    const std::optional<Sinus> juste = AjusterSinus(echantillons, Fe, frequence);
    const std::optional<Sinus> sinus = AjusterSinus(echantillons, Fe, frequence + rangsDeDecalage * Fe / n);
    QVERIFY(juste);
    QVERIFY(sinus);
    QVERIFY(std::abs(sinus->amplitude / juste->amplitude - 1) <= 1e-9);
    QVERIFY(std::abs(sinus->frequence / juste->frequence - 1) <= 1e-9);
    QVERIFY(std::abs(sinus->decalage / juste->decalage - 1) <= 1e-9);
    QVERIFY(std::abs(EcartPhase(sinus->phase, juste->phase)) <= 1e-9);
    QVERIFY(std::abs(sinus->amplitude / 2.0 - 1) <= 5e-3);
}

void TestEchantillonnage::formulesDuConvertisseurIdeal_data()
{
    QTest::addColumn<int>("nbBits");
    QTest::newRow("1 bit") << 1;
    QTest::newRow("4 bits") << 4;
    QTest::newRow("8 bits") << 8;
    QTest::newRow("12 bits") << 12;
}

// A full-scale sine, 2^n quanta from peak to peak, against the rms error of
// the ideal quantiser: the SINAD of the ideal converter, and n bits back.
// Each doubling of the error costs a bit, whatever the sine; at full scale
// the bits are those the SINAD gives, (SINAD − 1.76) / 6.02.
void TestEchantillonnage::formulesDuConvertisseurIdeal()
{
    QFETCH(int, nbBits);
    const double quantum = 0.01;
    const double pleineEchelle = std::ldexp(quantum, nbBits - 1);
    const double ideale = ErreurQuantificationIdeale(quantum);
    QCOMPARE(ideale, quantum / std::sqrt(12.0));
    const double sinad = SinadDb(pleineEchelle, ideale);
    QVERIFY2(std::abs(sinad - SinadIdealDb(nbBits)) <= 0.01 * nbBits, qPrintable(QString::number(sinad)));
    QCOMPARE(BitsEffectifs(nbBits, ideale, quantum), double(nbBits));
    for (const double facteur : {0.5, 1.0, 2.0, 4.0, 10.0}) {
        const double bits = BitsEffectifs(nbBits, facteur * ideale, quantum);
        QVERIFY2(std::abs(bits - (nbBits - std::log2(facteur))) <= 1e-12, qPrintable(QString::number(bits)));
        const double selonSinad = (SinadDb(pleineEchelle, facteur * ideale) - 1.76) / 6.02;
        QVERIFY2(std::abs(bits - selonSinad) <= 0.002 * nbBits, qPrintable(QString::number(selonSinad)));
    }
    // The sine's rms value as its error: 0 dB.
    QVERIFY(std::abs(SinadDb(2.0, std::sqrt(2.0))) <= 1e-12);
}

void TestEchantillonnage::bitsEffectifsQuantification_data()
{
    AjouterLignesDynamique({1024, 4096});
}

// An ideal n-bit converter over 0..5 V, 2^n steps of q = 5 V / 2^n, each
// read at its middle.
void TestEchantillonnage::bitsEffectifsQuantification()
{
    QFETCH(int, nbBits);
    QFETCH(int, taille);
    QFETCH(double, amplitude);
    QFETCH(double, tolerance);
    const int codes = 1 << nbBits;
    const double quantum = PleineEchelleEntree / codes;
    std::vector<double> echantillons = Sinusoide(taille, Fe, 47.3, amplitude, 0.3, DemiEchelle);
    for (double &e : echantillons)
        e = (std::min(std::floor(e / quantum), codes - 1.0) + 0.5) * quantum;
    VerifierDynamique(echantillons, nbBits, quantum, amplitude, tolerance);
}

void TestEchantillonnage::bitsEffectifsMasque_data()
{
    AjouterLignesDynamique({1024, 4096});
}

// The program's windows read n bits as the top n bits of the 8-bit code: a
// truncation, whose offset the fit takes in and whose error is one n-bit
// quantum wide.
void TestEchantillonnage::bitsEffectifsMasque()
{
    QFETCH(int, nbBits);
    QFETCH(int, taille);
    QFETCH(double, amplitude);
    QFETCH(double, tolerance);
    std::vector<double> lues;
    for (double volts : Sinusoide(taille, Fe, 47.3, amplitude, -0.9, DemiEchelle)) {
        const long code = std::clamp(std::lround(volts * CodesParVoltEntree), 0L, long(CodeMax));
        lues.push_back(VoltsEntree(code & MasqueResolution(nbBits)));
    }
    VerifierDynamique(lues, nbBits, VoltsEntree(PasResolution(nbBits)), amplitude, tolerance);
}

void TestEchantillonnage::valeurEfficace()
{
    QCOMPARE(ValeurEfficace({}), 0.0);
    QCOMPARE(ValeurEfficace({3, -3, 3, -3}), 3.0);
    QCOMPARE(ValeurEfficace({-2}), 2.0);
    // Whole periods of a sine: A/√2.
    const double efficace = ValeurEfficace(Sinusoide(960, Fe, 50, 2.0, 0.6));
    QVERIFY(std::abs(efficace - std::sqrt(2.0)) <= 1e-12);
}

void TestEchantillonnage::frequenceApparente_data()
{
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("fe");
    QTest::addColumn<double>("apparente");
    QTest::newRow("900 a 960") << 900.0 << 960.0 << 60.0;
    QTest::newRow("200 a 240") << 200.0 << 240.0 << 40.0;
    QTest::newRow("47,3 a 960") << 47.3 << 960.0 << 47.3;
    QTest::newRow("480 a 960") << 480.0 << 960.0 << 480.0;
    QTest::newRow("1000 a 960") << 1000.0 << 960.0 << 40.0;
    QTest::newRow("960 a 960") << 960.0 << 960.0 << 0.0;
    QTest::newRow("1440 a 960") << 1440.0 << 960.0 << 480.0;
    QTest::newRow("0 a 960") << 0.0 << 960.0 << 0.0;
    QTest::newRow("481 a 960") << 481.0 << 960.0 << 479.0;
    QTest::newRow("959 a 960") << 959.0 << 960.0 << 1.0;
    QTest::newRow("1920 a 960") << 1920.0 << 960.0 << 0.0;
    QTest::newRow("2000 a 960") << 2000.0 << 960.0 << 80.0;
    QTest::newRow("2400 a 960") << 2400.0 << 960.0 << 480.0;
    // Four tones the same 50 Hz shows.
    QTest::newRow("910 a 960") << 910.0 << 960.0 << 50.0;
    QTest::newRow("1010 a 960") << 1010.0 << 960.0 << 50.0;
    QTest::newRow("1870 a 960") << 1870.0 << 960.0 << 50.0;
    QTest::newRow("50 a 100,5") << 50.0 << 100.5 << 50.0;
    QTest::newRow("51 a 100") << 51.0 << 100.0 << 49.0;
}

void TestEchantillonnage::frequenceApparente()
{
    QFETCH(double, f);
    QFETCH(double, fe);
    QFETCH(double, apparente);
    const double calculee = FrequenceApparente(f, fe);
    QCOMPARE(calculee, apparente);
    QVERIFY(calculee >= 0 && calculee <= fe / 2);
}

void TestEchantillonnage::cadenceParLots_data()
{
    QTest::addColumn<qint64>("periodeNs");
    QTest::addColumn<unsigned>("graine");
    QTest::newRow("960 lectures/s") << qint64(1041667) << 1u;
    QTest::newRow("1000 lectures/s") << qint64(1000000) << 2u;
    QTest::newRow("9600 lectures/s") << qint64(104167) << 3u;
}

// Bursts of 1 to 48 readings come at irregular moments; noted on their last
// reading, they give the rate of the readings themselves.
void TestEchantillonnage::cadenceParLots()
{
    QFETCH(qint64, periodeNs);
    QFETCH(unsigned, graine);
    std::mt19937 generateur(graine);
    Cadence cadence;
    NoterLots(cadence, generateur, 0, 5000, 123456789, periodeNs);
    const std::optional<double> cadenceLue = cadence.LecturesParSeconde();
    QVERIFY(cadenceLue);
    QCOMPARE(*cadenceLue, 1e9 / double(periodeNs));
}

void TestEchantillonnage::cadenceSansDuree()
{
    Cadence cadence;
    QVERIFY(!cadence.LecturesParSeconde());
    cadence.Noter(10, 1000000);
    QVERIFY(!cadence.LecturesParSeconde());
    // Two bursts handled in the same instant.
    cadence.Noter(20, 1000000);
    QVERIFY(!cadence.LecturesParSeconde());
    // The line under (0 ms, 10), (0 ms, 20), (2 ms, 30) past their mean
    // count: 10 readings in 2 ms.
    cadence.Noter(30, 3000000);
    QCOMPARE(*cadence.LecturesParSeconde(), 5000.0);
    cadence.Vider();
    QVERIFY(!cadence.LecturesParSeconde());
}

// A burst handled late at either end of the record, as when the program
// was drawing, moves the rate by far less than its delay over the record.
void TestEchantillonnage::cadenceLotsEnRetard()
{
    std::mt19937 generateur(5);
    Cadence cadence;
    constexpr std::int64_t Periode = 1040000;
    cadence.Noter(0, 20000000);
    NoterLots(cadence, generateur, 0, 4096, 0, Periode);
    cadence.Noter(4096 + 1, 4097 * Periode + 20000000);
    // 20 ms over 4.3 s: 0.47 % off between the end notes alone.
    const double attendue = 1e9 / Periode;
    const double lue = *cadence.LecturesParSeconde();
    QVERIFY2(std::abs(lue - attendue) / attendue < 0.0005, qPrintable(QString::number(lue)));
}

// On a machine that gets busier, bursts are handled later and later, some
// still on time: the rate is that of the readings all the same.
void TestEchantillonnage::cadenceRetardsCroissants()
{
    std::mt19937 generateur(7);
    std::uniform_int_distribution<std::int64_t> taille(1, 48);
    std::uniform_real_distribution<double> tirage(0, 1);
    Cadence cadence;
    constexpr std::int64_t Periode = 1041667;
    constexpr std::int64_t Lectures = 4096;
    for (std::int64_t compte = 0; compte < Lectures;) {
        compte = std::min(Lectures, compte + taille(generateur));
        // One burst in four on time, the others up to 30 ms late by the end.
        const double retardNs = tirage(generateur) < 0.25 ? 0 : 30e6 * tirage(generateur) * compte / Lectures;
        cadence.Noter(compte, compte * Periode + static_cast<std::int64_t>(retardNs));
    }
    const double attendue = 1e9 / Periode;
    const double lue = *cadence.LecturesParSeconde();
    QVERIFY2(std::abs(lue - attendue) / attendue < 1e-4, qPrintable(QString::number(lue)));
}

void TestEchantillonnage::cadenceOublierAvant()
{
    std::mt19937 generateur(11);
    Cadence cadence;
    // 1000 readings at 500 a second, then 2000 at 1000 a second.
    NoterLots(cadence, generateur, 0, 1000, 0, 2000000);
    NoterLots(cadence, generateur, 1000, 3000, 1000000000, 1000000);
    // Over both: a slope between the two rates, about 760 a second.
    const double ensemble = *cadence.LecturesParSeconde();
    QVERIFY2(ensemble > 700 && ensemble < 800, qPrintable(QString::number(ensemble)));
    // The burst noted at 1000 ends the slow part and is kept.
    cadence.OublierAvant(1000);
    QCOMPARE(*cadence.LecturesParSeconde(), 1000.0);
    cadence.OublierAvant(3000);
    QVERIFY(!cadence.LecturesParSeconde());

    cadence.Vider();
    cadence.Noter(100, 0);
    cadence.Noter(200, 1000000000);
    cadence.Noter(300, 3000000000);
    cadence.OublierAvant(200);
    QCOMPARE(*cadence.LecturesParSeconde(), 50.0);
}

void TestEchantillonnage::releve_data()
{
    QTest::addColumn<int>("taille");
    QTest::addColumn<int>("pas");
    QTest::addColumn<int>("lues");
    QTest::newRow("toutes, pas encore plein") << 8 << 1 << 5;
    QTest::newRow("toutes, juste plein") << 8 << 1 << 8;
    QTest::newRow("toutes, au-delà") << 8 << 1 << 21;
    QTest::newRow("1 sur 4, au-delà") << 8 << 4 << 50;
    QTest::newRow("1 sur 32, une seule") << 4 << 32 << 1;
}

// The record keeps the readings of rank 0, k, 2k…, the latest N of them,
// and knows the rank of the oldest, where the rate's count begins.
void TestEchantillonnage::releve()
{
    QFETCH(int, taille);
    QFETCH(int, pas);
    QFETCH(int, lues);
    ReleveEchantillons releve(static_cast<std::size_t>(taille), pas);
    for (int rang = 0; rang < lues; ++rang)
        releve.Lire(rang);
    std::vector<int> gardees;
    for (int rang = 0; rang < lues; rang += pas)
        gardees.push_back(rang);
    if (gardees.size() > static_cast<std::size_t>(taille))
        gardees.erase(gardees.begin(), gardees.end() - taille);
    QCOMPARE(releve.Lectures(), gardees);
    QCOMPARE(releve.Complet(), gardees.size() == static_cast<std::size_t>(taille));
    QCOMPARE(releve.LecturesVues(), std::int64_t(lues));
    QCOMPARE(releve.RangPremiereGardee(), std::int64_t(gardees.front()));
}

void TestEchantillonnage::enregistrementsLimites_data()
{
    QTest::addColumn<Echantillons>("echantillons");
    QTest::newRow("vide") << Echantillons{};
    QTest::newRow("1 echantillon") << Echantillons{2.5};
    QTest::newRow("3 echantillons") << Echantillons{1.0, 2.0, 4.0};
    QTest::newRow("4 echantillons alternes") << Alternance(4, 1.0, 0.0);
    QTest::newRow("5 echantillons") << Echantillons{1.0, 2.0, 4.0, 0.5, 3.0};
    QTest::newRow("alternance a fe/2") << Alternance(1024, 1.0, 0.0);
    QTest::newRow("constant") << Echantillons(4096, 1.3);
    QTest::newRow("constant, 3 echantillons") << Echantillons(3, 0.7);
    QTest::newRow("une marche") << [] {
        Echantillons marche(1024, 0.0);
        std::fill(marche.begin() + 512, marche.end(), 5.0);
        return marche;
    }();
}

// Whatever the record, every figure is a number or none, never NaN.
void TestEchantillonnage::enregistrementsLimites()
{
    QFETCH(Echantillons, echantillons);
    const Spectre spectre = SpectreAmplitude(echantillons, Fe);
    if (echantillons.size() >= 2)
        QCOMPARE(spectre.amplitudes.size(), echantillons.size() / 2 + 1);
    QVERIFY(spectre.amplitudes.size() <= echantillons.size() / 2 + 1);
    QVERIFY(std::all_of(spectre.amplitudes.begin(), spectre.amplitudes.end(),
                        [](double a) { return std::isfinite(a); }));
    QVERIFY(std::isfinite(spectre.Resolution()));

    const std::optional<Pic> pic = PicPrincipal(spectre);
    if (echantillons.size() < 4)
        QVERIFY(!pic);
    if (pic) {
        QVERIFY(std::isfinite(pic->frequence) && pic->frequence >= 0 && pic->frequence <= Fe / 2);
        QVERIFY(std::isfinite(pic->amplitude));
    }
    const std::optional<Sinus> sinus = AjusterSinus(echantillons, Fe, pic ? pic->frequence : 50.0);
    if (echantillons.size() < 4)
        QVERIFY(!sinus);
    if (sinus) {
        QVERIFY(Fini(*sinus));
        const std::vector<double> residus = Residus(echantillons, Fe, *sinus, Lsb);
        QVERIFY(std::isfinite(ValeurEfficace(residus)));
    }
}

void TestEchantillonnage::sinusAFeSurDeux_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("phase");
    QTest::newRow("256, en phase") << 256 << 0.0;
    QTest::newRow("1024, en phase") << 1024 << 0.0;
    QTest::newRow("4096, en phase") << 4096 << 0.0;
    QTest::newRow("1024, dephase") << 1024 << 0.7;
    QTest::newRow("4096, oppose") << 4096 << Pi;
}

// Sampled at fe/2, a sine of amplitude A and phase φ alternates ±A·cos φ:
// the spectrum shows that much on its top bin.
void TestEchantillonnage::sinusAFeSurDeux()
{
    QFETCH(int, n);
    QFETCH(double, phase);
    const std::vector<double> echantillons = Alternance(n, 1.0, phase);
    const double vue = std::abs(std::cos(phase));
    const Spectre spectre = SpectreAmplitude(echantillons, Fe);
    QVERIFY(std::abs(spectre.amplitudes.back() - vue) <= 1e-9);
    const std::optional<Pic> pic = PicPrincipal(spectre);
    QVERIFY(pic);
    QVERIFY2(std::abs(pic->frequence - Fe / 2) <= 1e-9, qPrintable(QString::number(pic->frequence, 'g', 10)));
    QVERIFY2(std::abs(pic->amplitude - vue) <= 1e-9, qPrintable(QString::number(pic->amplitude, 'g', 10)));

    // Only A·cos φ shows: the fit gives that part back, at fe/2.
    const std::optional<Sinus> sinus = AjusterSinus(echantillons, Fe, pic->frequence);
    QVERIFY(sinus);
    QVERIFY(std::abs(sinus->frequence - Fe / 2) <= 1e-6);
    QVERIFY(ValeurEfficace(Residus(echantillons, Fe, *sinus, 1)) <= 1e-9);
}

void TestEchantillonnage::ajustementConstant()
{
    for (const double niveau : {0.0, 1.3, 2.5}) {
        for (const int n : {4, 1024, 4096}) {
            const std::optional<Sinus> sinus = AjusterSinus(std::vector<double>(std::size_t(n), niveau), Fe, 47.3);
            if (!sinus)
                continue;
            QVERIFY(Fini(*sinus));
            QVERIFY(sinus->amplitude <= 1e-9);
            QVERIFY(std::abs(sinus->decalage - niveau) <= 1e-9);
        }
    }
}

// Peak amplitudes, as the spectrum gives them, against 1 V rms.
void TestEchantillonnage::decibelsVolt_data()
{
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("decibels");
    QTest::newRow("0") << 0.0 << PlancherDecibels;
    QTest::newRow("negative") << -1.0 << PlancherDecibels;
    QTest::newRow("NaN") << std::nan("") << PlancherDecibels;
    QTest::newRow("sous le plancher") << 1e-6 << PlancherDecibels;
    QTest::newRow("1 V efficace") << std::sqrt(2.0) << 0.0;
    QTest::newRow("1 V crete") << 1.0 << -3.0103;
    QTest::newRow("0,1 V efficace") << 0.1 * std::sqrt(2.0) << -20.0;
    QTest::newRow("10 V efficaces") << 10 * std::sqrt(2.0) << 20.0;
    QTest::newRow("pleine echelle, 2,5 V crete") << 2.5 << 4.9485;
    QTest::newRow("un pas a 8 bits, 19,6 mV crete") << Lsb << -37.1617;
}

void TestEchantillonnage::decibelsVolt()
{
    QFETCH(double, amplitude);
    QFETCH(double, decibels);
    const double lus = DecibelsVolt(amplitude);
    QVERIFY2(std::abs(lus - decibels) <= 1e-4, qPrintable(QString::number(lus, 'f', 6)));
}

void TestEchantillonnage::spectreEnDecibelsVolt_data()
{
    QTest::addColumn<double>("frequence");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("sur un rang") << 100 * Fe / 1024 << 1e-9;
    // Between bins the peak's amplitude is refined to within 1 %: 0.09 dB.
    QTest::newRow("47,3 Hz") << 47.3 << 0.09;
}

// A 1 V rms sine around 2.5 V: its peak reads 0 dBV on the spectrum.
void TestEchantillonnage::spectreEnDecibelsVolt()
{
    QFETCH(double, frequence);
    QFETCH(double, tolerance);
    const std::optional<Pic> pic =
        PicPrincipal(SpectreAmplitude(Sinusoide(1024, Fe, frequence, std::sqrt(2.0), 0.4, 2.5), Fe));
    QVERIFY(pic);
    const double decibels = DecibelsVolt(pic->amplitude);
    QVERIFY2(std::abs(decibels) <= tolerance, qPrintable(QString::number(decibels, 'f', 6)));
}

// A constant's rms value is itself: 1 V reads 0 dBV, where a sine needs
// 1.414 V peak.
void TestEchantillonnage::decibelsVoltContinu_data()
{
    QTest::addColumn<double>("tension");
    QTest::addColumn<double>("decibels");
    QTest::newRow("0") << 0.0 << PlancherDecibels;
    QTest::newRow("1 V") << 1.0 << 0.0;
    QTest::newRow("-1 V") << -1.0 << 0.0;
    QTest::newRow("2,5 V, la moyenne du signal conseille") << 2.5 << 7.9588;
    QTest::newRow("5 V") << 5.0 << 13.9794;
    QTest::newRow("sous le plancher") << 1e-6 << PlancherDecibels;
}

void TestEchantillonnage::decibelsVoltContinu()
{
    QFETCH(double, tension);
    QFETCH(double, decibels);
    const double lus = DecibelsVoltContinu(tension);
    QVERIFY2(std::abs(lus - decibels) <= 1e-4, qPrintable(QString::number(lus, 'f', 6)));
}

namespace {

// The box's stream of a full-scale sine, 960 readings a second, every pas-th
// reading kept as the window keeps them.
std::vector<int> LecturesDuBoitier(double frequence, int pas, std::size_t taille)
{
    ReleveEchantillons releve(taille, pas);
    for (int rang = 0; !releve.Complet(); ++rang)
        releve.Lire(static_cast<int>(std::lround(127.5 * (1 + std::sin(2 * Pi * frequence * rang / Fe)))));
    return releve.Lectures();
}

} // namespace

// From the record's own main peak, as the window reads it: a few periods of
// the frequency the samples show, aliased or not.
void TestEchantillonnage::etendueParDefaut_data()
{
    QTest::addColumn<double>("frequence");
    QTest::addColumn<int>("pas");
    QTest::addColumn<int>("taille");
    QTest::addColumn<double>("apparente");
    QTest::newRow("47,3 Hz, toutes les lectures") << 47.3 << 1 << 1024 << 47.3;
    QTest::newRow("200 Hz, une lecture sur 4") << 200.0 << 4 << 1024 << 40.0;
    QTest::newRow("200 Hz, une lecture sur 4, 256") << 200.0 << 4 << 256 << 40.0;
    QTest::newRow("470 Hz, pres de fe/2") << 470.0 << 1 << 1024 << 470.0;
    QTest::newRow("900 Hz, replie a 60 Hz") << 900.0 << 1 << 256 << 60.0;
    QTest::newRow("47,3 Hz, 4096") << 47.3 << 1 << 4096 << 47.3;
    QTest::newRow("5 Hz, une lecture sur 8") << 5.0 << 8 << 1024 << 5.0;
}

void TestEchantillonnage::etendueParDefaut()
{
    QFETCH(double, frequence);
    QFETCH(int, pas);
    QFETCH(int, taille);
    QFETCH(double, apparente);
    const double fe = Fe / pas;
    const AnalyseEchantillons analyse = Analyser(LecturesDuBoitier(frequence, pas, taille), fe, 8);
    QVERIFY(analyse.pic);
    QVERIFY2(std::abs(analyse.pic->frequence - apparente) <= fe / taille,
             qPrintable(QString::number(analyse.pic->frequence)));
    const std::size_t etendue = EtendueParDefaut(analyse.pic, fe, static_cast<std::size_t>(taille));
    const double periodes = static_cast<double>(etendue) * apparente / fe;
    QVERIFY2(periodes >= 2 && periodes <= 10,
             qPrintable(QStringLiteral("%1 samples, %2 periods").arg(etendue).arg(periodes)));
    QVERIFY(etendue >= EtendueMin && etendue <= static_cast<std::size_t>(taille));
}

// No peak: the first hundred samples, or the whole of a shorter record; a
// peak too slow for two periods in the record: the whole record.
void TestEchantillonnage::etendueSansPeriodeLisible_data()
{
    QTest::addColumn<std::optional<Pic>>("pic");
    QTest::addColumn<int>("taille");
    QTest::addColumn<int>("etendue");
    QTest::newRow("sans pic") << std::optional<Pic>() << 1024 << 100;
    QTest::newRow("sans pic, 64 echantillons") << std::optional<Pic>() << 64 << 64;
    QTest::newRow("pic a 0 Hz") << std::optional<Pic>(Pic{0, 1}) << 1024 << 100;
    QTest::newRow("0,5 Hz, un peu plus d'une periode") << std::optional<Pic>(Pic{0.5, 1}) << 1024 << 1024;
    QTest::newRow("fe/2") << std::optional<Pic>(Pic{Fe / 2, 1}) << 1024 << static_cast<int>(EtendueMin);
    QTest::newRow("fe/2, 4 echantillons") << std::optional<Pic>(Pic{Fe / 2, 1}) << 4 << 4;
}

void TestEchantillonnage::etendueSansPeriodeLisible()
{
    QFETCH(std::optional<Pic>, pic);
    QFETCH(int, taille);
    QFETCH(int, etendue);
    QCOMPARE(EtendueParDefaut(pic, Fe, static_cast<std::size_t>(taille)), static_cast<std::size_t>(etendue));
}

// Each step changes the span until it meets a bound, where it stays: a few
// samples, or the whole record.
void TestEchantillonnage::etendueZoom_data()
{
    QTest::addColumn<int>("taille");
    QTest::addColumn<int>("depart");
    QTest::newRow("256, de 82") << 256 << 82;
    QTest::newRow("1024, de 100") << 1024 << 100;
    QTest::newRow("4096, de 24") << 4096 << 24;
    QTest::newRow("1024, du tout") << 1024 << 1024;
    QTest::newRow("1024, du minimum") << 1024 << static_cast<int>(EtendueMin);
}

void TestEchantillonnage::etendueZoom()
{
    QFETCH(int, taille);
    QFETCH(int, depart);
    const auto nombre = static_cast<std::size_t>(taille);
    const auto dansLesBornes = [&](std::size_t etendue) { return etendue >= EtendueMin && etendue <= nombre; };
    std::size_t etendue = static_cast<std::size_t>(depart);
    for (int pas = 0; etendue < nombre; ++pas) {
        const std::size_t suivante = EtendueElargie(etendue, nombre);
        QVERIFY2(suivante > etendue && dansLesBornes(suivante), qPrintable(QString::number(suivante)));
        QVERIFY(pas < 20);
        etendue = suivante;
    }
    QCOMPARE(EtendueElargie(etendue, nombre), nombre);
    for (int pas = 0; etendue > EtendueMin; ++pas) {
        const std::size_t suivante = EtendueResserree(etendue, nombre);
        QVERIFY2(suivante < etendue && dansLesBornes(suivante), qPrintable(QString::number(suivante)));
        QVERIFY(pas < 20);
        etendue = suivante;
    }
    QCOMPARE(EtendueResserree(etendue, nombre), EtendueMin);
}

void TestEchantillonnage::texteEtendue_data()
{
    QTest::addColumn<double>("debut");
    QTest::addColumn<double>("fin");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("texte");
    const QLocale francais(QLocale::French, QLocale::France);
    QTest::newRow("82 echantillons a 960 Hz") << 0.0 << 82 / Fe << francais << QStringLiteral("0 – 85,4 ms");
    QTest::newRow("24 echantillons a 240 Hz, C") << 0.0 << 0.1 << QLocale::c() << QStringLiteral("0 – 100.0 ms");
    QTest::newRow("1024 echantillons a 960 Hz") << 0.0 << 1024 / Fe << francais << QStringLiteral("0 – 1,067 s");
    QTest::newRow("en cours") << 0.5 << 0.6 << francais << QStringLiteral("500,0 – 600,0 ms");
    QTest::newRow("au-dela d'une seconde") << 0.9 << 1.2 << francais << QStringLiteral("0,900 – 1,200 s");
}

void TestEchantillonnage::texteEtendue()
{
    QFETCH(double, debut);
    QFETCH(double, fin);
    QFETCH(QLocale, locale);
    QFETCH(QString, texte);
    QCOMPARE(TexteEtendue(debut, fin, locale), texte);
}

QTEST_APPLESS_MAIN(TestEchantillonnage)
#include "test_echantillonnage.moc"
