#include "core/etat/etat_commun.h"
#include "core/graphe/axes_graphe.h"
#include "core/graphe/graphe_svg.h"
#include "core/graphe/impression.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/reception.h"
#include "core/kestal/surveillance_lectures.h"
#include "core/mesure/conversions.h"
#include "main_window/fenetre_menu.h"
#include "sampling/fenetre_echantillonnage.h"
#include "support/banc_caracteristique.h"
#include "support/modal.h"
#include "support/pdf.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// The longest record here, 4096 readings, takes 4.3 s of the line.
constexpr int DelaiReleveMs = 15000;
// The box's line: 9600 baud, ten bits a reading.
constexpr double LecturesParSeconde = 960;
constexpr int IntervalleRafraichissementMs = 200;

FenetreEchantillonnage &F()
{
    return Echantillonnage();
}

// The number a figure box begins with, as the window writes it; NaN when it
// shows none.
double Nombre(const QLineEdit *boite)
{
    bool ok = false;
    const double nombre = QLocale().toDouble(boite->text().section(u' ', 0, 0), &ok);
    return ok ? nombre : qQNaN();
}

// An item of the save button's menu.
QAction *ItemEnregistrer(const QString &nom)
{
    return F().findChild<QAction *>(nom);
}

QAction *ItemTaille(int taille)
{
    FenetreEchantillonnage &f = F();
    return taille == 256 ? f.Echantillons256 : taille == 1024 ? f.Echantillons1024 : f.Echantillons4096;
}

// The rates on offer keep 1 reading in 1, 2, 4 ... 32.
QAction *ItemPas(int pas)
{
    return F().ItemsPas.at(static_cast<std::size_t>(qCountTrailingZeroBits(static_cast<quint32>(pas))));
}

void Regler(int taille, int pas, int nbBits = 8)
{
    ItemTaille(taille)->trigger();
    ItemPas(pas)->trigger();
    F().ItemsResolution.at(static_cast<std::size_t>(nbBits - 1))->trigger();
}

// Runs a record to its end.
bool Relever()
{
    F().BoutonMesure->click();
    return QTest::qWaitFor([] { return !F().MesureEnCours(); }, DelaiReleveMs);
}

// A record under way: the graph already shows some of its samples.
bool AttendreEchantillons(std::size_t nombre)
{
    return QTest::qWaitFor([nombre] { return F().EchantillonsMontres().size() >= nombre; }, DelaiReleveMs);
}

std::size_t NombreEchantillons()
{
    return F().EchantillonsMontres().size();
}

// Whether the save button, every item of its menu and the printer are all
// enabled, or all disabled.
bool SauvegardeEst(bool actif)
{
    FenetreEchantillonnage &f = F();
    bool accord = f.BoutonEnregistrer->isEnabled() == actif && f.BoutonImprimer->isEnabled() == actif;
    for (QAction *item : f.MenuEnregistrer->actions())
        accord = accord && (item->isSeparator() || item->isEnabled() == actif);
    return accord;
}

// The refresh count the status line ends with while measuring continuously.
std::optional<int> CompteLigneEtat()
{
    static const QRegularExpression forme(QStringLiteral("    Mesure:  (\\d+)$"));
    const QRegularExpressionMatch trouve = forme.match(F().TextPort->text());
    if (!trouve.hasMatch())
        return std::nullopt;
    return trouve.captured(1).toInt();
}

// How many readings a newer record has moved on from an older one of the
// same size: the shift that lays the newer's beginning on the older's end.
std::optional<std::size_t> Glissement(const std::vector<double> &ancien, const std::vector<double> &nouveau)
{
    if (ancien.size() != nouveau.size())
        return std::nullopt;
    for (std::size_t decalage = 1; decalage <= ancien.size() / 2; ++decalage)
        if (std::equal(nouveau.begin(), nouveau.end() - static_cast<std::ptrdiff_t>(decalage),
                       ancien.begin() + static_cast<std::ptrdiff_t>(decalage)))
            return decalage;
    return std::nullopt;
}

// A reading of a full-scale sine as the box streams it, 960 a second.
int CodeSinus(double frequence, std::int64_t rang)
{
    return static_cast<int>(std::lround(127.5 * (1 + std::sin(2 * M_PI * frequence * rang / LecturesParSeconde))));
}

// A record of the sine, each reading at its own time on the line, the
// stream going on from the previous record's; no more readings than the
// longest record at the slowest rate takes.
bool RelireSinus(double frequence)
{
    static std::int64_t rang = 0;
    F().BoutonMesure->click();
    for (const std::int64_t fin = rang + 4096 * 32; F().MesureEnCours() && rang < fin; ++rang)
        F().LectureRecue(CodeSinus(frequence, rang), std::llround(rang * 1e9 / LecturesParSeconde));
    return !F().MesureEnCours() && F().Analyse();
}

// The longest run of red pixels down a column of the graphs' left tenth,
// where the vertical axes stand: the mean's bar, the only tall line there.
int TraitRougeAGauche(const QImage &image)
{
    int plusLong = 0;
    for (int x = 0; x < image.width() / 10; ++x) {
        int suite = 0;
        for (int y = 0; y < image.height(); ++y) {
            suite = (image.pixel(x, y) & 0xffffff) == 0xff0000 ? suite + 1 : 0;
            plusLong = std::max(plusLong, suite);
        }
    }
    return plusLong;
}

QString TexteSvg(const SourceGraphe &source)
{
    return QString::fromUtf8(SvgGraphe(source));
}

QStringList LignesPressePapiers()
{
    return QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
}

QByteArray Lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(std::function<void()>)

// A box behind a USB bridge that holds its readings: they come in packets of
// PaquetBoitier every PaquetBoitier ms, a thousand a second, on Com1.
class BoitierParPaquets {
public:
    static constexpr int PaquetBoitier = 16;

    BoitierParPaquets()
    {
        m_maitre = OuvrirMaitrePseudoTerminal(m_esclave);
        m_fil = std::thread([this] { Executer(); });
        qputenv("MIVOR_COM1", m_esclave.toLocal8Bit());
        Menu().COM1_Click();
    }
    ~BoitierParPaquets()
    {
        m_arret = true;
        m_fil.join();
        ::close(m_maitre);
    }
    BoitierParPaquets(const BoitierParPaquets &) = delete;
    BoitierParPaquets &operator=(const BoitierParPaquets &) = delete;

private:
    void Executer()
    {
        auto prochain = std::chrono::steady_clock::now();
        unsigned char rang = 0;
        while (!m_arret) {
            unsigned char recus[256];
            while (::read(m_maitre, recus, sizeof recus) > 0) {
            }
            unsigned char paquet[PaquetBoitier];
            for (unsigned char &lecture : paquet)
                lecture = rang++;
            [[maybe_unused]] const ssize_t ecrit = ::write(m_maitre, paquet, sizeof paquet);
            prochain += std::chrono::milliseconds(PaquetBoitier);
            std::this_thread::sleep_until(prochain);
        }
    }

    QString m_esclave;
    int m_maitre = -1;
    std::atomic<bool> m_arret = false;
    std::thread m_fil;
};

class TestEchantillonnageFenetre : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ouvertureModale();
    void picPrincipal_data();
    void picPrincipal();
    void frequenceApparente();
    void bitsEffectifs_data();
    void bitsEffectifs();
    void resolutionRelitLeReleve();
    void reglageEnCoursDeMesure_data();
    void reglageEnCoursDeMesure();
    void finsEnCoursDeMesure_data();
    void finsEnCoursDeMesure();
    void enContinu_data();
    void enContinu();
    void boitierMuet();
    void feSupposeeOuMesuree_data();
    void feSupposeeOuMesuree();
    void cadenceEntreReleves_data();
    void cadenceEntreReleves();
    void cadenceParPeripherique();
    void cadenceParPaquets();
    void sauvegardeApresReleveComplet();
    void copies();
    void enregistrements_data();
    void enregistrements();
    void impressionSousUnTitre();
    void tientSurUnProjecteur();
    void etendueDesEchantillons_data();
    void etendueDesEchantillons();
    void zoomDesEchantillons();
    void spectreMoyenneEtMarques();

private:
    PseudoTerminal m_sansBoitier;
    QLocale m_localeInitiale;
    QTemporaryDir m_dossier;
};

void TestEchantillonnageFenetre::initTestCase()
{
    QVERIFY(m_sansBoitier.EstPret());
    QVERIFY(m_dossier.isValid());
    qputenv("MIVOR_COM1", m_sansBoitier.CheminEsclave().toLocal8Bit());
    Main();
}

void TestEchantillonnageFenetre::init()
{
    DechargerEchantillonnage();
}

void TestEchantillonnageFenetre::cleanup()
{
    QLocale::setDefault(m_localeInitiale);
}

// Right after the characteristic in the Analyse menu, shown modally; Escape
// leaves it open, Quitter unloads it.
void TestEchantillonnageFenetre::ouvertureModale()
{
    const QList<QAction *> analyse = Menu().Analyse->actions();
    QCOMPARE(analyse.indexOf(Menu().Echant), analyse.indexOf(Menu().Carac) + 1);
    QCOMPARE(Menu().Echant->text(), QStringLiteral("Échantillonnage et spectre..."));

    QPointer<FenetreEchantillonnage> ouverte;
    bool modale = false;
    bool resisteAEchap = false;
    QString ligneEtat;
    QList<bool> coches;
    QuandModal([&](QWidget *modal) {
        ouverte = qobject_cast<FenetreEchantillonnage *>(modal);
        if (!ouverte) {
            modal->hide();
            return;
        }
        modale = ouverte->isModal();
        ligneEtat = ouverte->TextPort->text();
        coches = {ouverte->Echantillons1024->isChecked(), ouverte->ItemsPas[0]->isChecked(),
                  ouverte->ItemsResolution[7]->isChecked(), ouverte->Points->isChecked(),
                  !ouverte->EnContinu->isChecked()};
        QTest::keyClick(ouverte, Qt::Key_Escape);
        resisteAEchap = ouverte->isVisible() && EchantillonnageCharge();
        ouverte->Quitter->trigger();
    });
    Menu().Echant->trigger();
    QVERIFY(modale);
    QVERIFY(resisteAEchap);
    QCOMPARE(ligneEtat,
             QStringLiteral("Port: Com1    fe:  960 Hz (non mesurée)    N:  1024    Résolution:  8 bits"));
    QCOMPARE(coches, QList<bool>(5, true));
    QVERIFY(!EchantillonnageCharge());
    QTRY_VERIFY(ouverte.isNull());
}

// The main peak within one bin of where the sine, aliased or not, falls;
// fe measured within 1 % of the line's rate over the rate chosen.
void TestEchantillonnageFenetre::picPrincipal_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<int>("pas");
    QTest::addColumn<double>("pic");
    QTest::newRow("47,3 Hz, toutes les lectures") << "sinus:47.3" << 1 << 47.3;
    QTest::newRow("900 Hz, toutes les lectures : 60 Hz") << "sinus:900" << 1 << 60.0;
    QTest::newRow("200 Hz, 1 lecture sur 4 : 40 Hz") << "sinus:200" << 4 << 40.0;
}

void TestEchantillonnageFenetre::picPrincipal()
{
    QFETCH(QString, entree);
    QFETCH(int, pas);
    QFETCH(double, pic);
    BoitierJournalise boitier(entree);
    FenetreEchantillonnage &f = F();
    Regler(1024, pas);
    QVERIFY(Relever());
    QCOMPARE(NombreEchantillons(), std::size_t(1024));

    const double fe = Nombre(f.TextFe);
    const double feAttendue = LecturesParSeconde / pas;
    QVERIFY2(std::abs(fe - feAttendue) <= 0.01 * feAttendue, qPrintable(f.TextFe->text()));
    QVERIFY2(std::abs(Nombre(f.TextResolutionFrequence) - fe / 1024) <= 0.01,
             qPrintable(f.TextResolutionFrequence->text()));
    QVERIFY2(std::abs(Nombre(f.TextPic) - pic) <= fe / 1024, qPrintable(f.TextPic->text()));
    // The full-scale sine: 2.5 V either side of 2.5 V.
    QVERIFY2(std::abs(Nombre(f.TextAmplitude) - 2.5) <= 0.05, qPrintable(f.TextAmplitude->text()));
    // The rates on offer are named after the rate measured.
    const QString nomPas = ItemPas(pas)->text();
    const double feNommee = QLocale().toDouble(nomPas.section(u'(', 1).section(u' ', 0, 0));
    QVERIFY2(std::abs(feNommee - fe) <= 0.11, qPrintable(nomPas));
}

// The alias the window works out from the frequency typed and fe measured
// (N = 4096, so that fe is measured over more than four seconds).
void TestEchantillonnageFenetre::frequenceApparente()
{
    BoitierJournalise boitier(QStringLiteral("sinus:900"));
    FenetreEchantillonnage &f = F();
    Regler(4096, 1);
    QVERIFY(Relever());
    QVERIFY2(std::abs(Nombre(f.TextPic) - 60) <= Nombre(f.TextFe) / 4096, qPrintable(f.TextPic->text()));
    QCOMPARE(f.TextFrequenceApparente->text(), QStringLiteral("–"));
    QTest::keyClicks(f.TextFrequenceSignal, QStringLiteral("900"));
    QVERIFY2(std::abs(Nombre(f.TextFrequenceApparente) - 60) <= 0.5,
             qPrintable(f.TextFrequenceApparente->text() + QStringLiteral(" at fe = ") + f.TextFe->text()));
    QVERIFY(f.TextFrequenceApparente->text().endsWith(QStringLiteral(" Hz")));

    // Return confirms the frequency typed: the record stays, no new one starts.
    const QString pic = f.TextPic->text();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.BoutonMesure->isVisible() && f.BoutonMesure->isDefault());
    f.TextFrequenceSignal->setFocus();
    QTest::keyClick(f.TextFrequenceSignal, Qt::Key_Return);
    QVERIFY(!f.MesureEnCours());
    QCOMPARE(f.TextPic->text(), pic);
    QVERIFY(f.BoutonEnregistrer->isEnabled());
}

// An ideally quantised sine at a frequency that is no simple fraction of fe
// gives n effective bits, a small one as a full-scale one: the converter's
// figure, not the signal's.
void TestEchantillonnageFenetre::bitsEffectifs_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<int>("nbBits");
    QTest::addColumn<int>("taille");
    const QString pleineEchelle = QStringLiteral("sinus:47.3");
    const QString unVolt = QStringLiteral("sinus:47.3,amplitude=1,centre=2.5");
    QTest::newRow("8 bits, 4096 échantillons") << pleineEchelle << 8 << 4096;
    QTest::newRow("4 bits, 1024 échantillons") << pleineEchelle << 4 << 1024;
    QTest::newRow("1 V, 8 bits, 1024 échantillons") << unVolt << 8 << 1024;
    QTest::newRow("1 V, 6 bits, 1024 échantillons") << unVolt << 6 << 1024;
}

void TestEchantillonnageFenetre::bitsEffectifs()
{
    QFETCH(QString, entree);
    QFETCH(int, nbBits);
    QFETCH(int, taille);
    BoitierJournalise boitier(entree);
    FenetreEchantillonnage &f = F();
    Regler(taille, 1, nbBits);
    QVERIFY(Relever());
    QCOMPARE(NombreEchantillons(), std::size_t(taille));
    QVERIFY2(std::abs(Nombre(f.TextEnob) - nbBits) <= 0.3, qPrintable(f.TextEnob->text()));
    QVERIFY(f.TextEnob->text().endsWith(QStringLiteral(" bits")));
}

// Another resolution masks the same readings again, with no new record.
void TestEchantillonnageFenetre::resolutionRelitLeReleve()
{
    BoitierJournalise boitier(QStringLiteral("sinus:47.3"));
    FenetreEchantillonnage &f = F();
    QVERIFY(Relever());
    ItemEnregistrer(QStringLiteral("CopierMesures"))->trigger();
    const QStringList huitBits = LignesPressePapiers();
    const QString enobHuitBits = f.TextEnob->text();
    QVERIFY2(std::abs(Nombre(f.TextEnob) - 8) <= 0.3, qPrintable(enobHuitBits));

    f.ItemsResolution[3]->trigger();
    QVERIFY(!f.MesureEnCours());
    QVERIFY(f.TextPort->text().endsWith(QStringLiteral("Résolution:  4 bits")));
    QVERIFY2(std::abs(Nombre(f.TextEnob) - 4) <= 0.3, qPrintable(f.TextEnob->text()));
    ItemEnregistrer(QStringLiteral("CopierMesures"))->trigger();
    const QStringList quatreBits = LignesPressePapiers();
    QCOMPARE(quatreBits.size(), huitBits.size());
    for (qsizetype i = 2; i < huitBits.size(); ++i)
        QCOMPARE(quatreBits[i].section(u'\t', 1, 1).toInt(), huitBits[i].section(u'\t', 1, 1).toInt() & 0xF0);

    f.ItemsResolution[7]->trigger();
    QCOMPARE(f.TextEnob->text(), enobHuitBits);
}

// A new size or rate during a record throws the readings so far away and
// starts again: the record ends a whole record's time later, of the new
// size, at the new rate, without a break that would spoil the fit.
void TestEchantillonnageFenetre::reglageEnCoursDeMesure_data()
{
    QTest::addColumn<int>("tailleDepart");
    QTest::addColumn<int>("taille");
    QTest::addColumn<int>("pas");
    QTest::newRow("échantillons") << 4096 << 1024 << 1;
    QTest::newRow("fréquence d'échantillonnage") << 1024 << 1024 << 2;
}

void TestEchantillonnageFenetre::reglageEnCoursDeMesure()
{
    QFETCH(int, tailleDepart);
    QFETCH(int, taille);
    QFETCH(int, pas);
    BoitierJournalise boitier(QStringLiteral("sinus:47.3"));
    FenetreEchantillonnage &f = F();
    Regler(tailleDepart, 1);
    f.BoutonMesure->click();
    QVERIFY(AttendreEchantillons(400));

    QElapsedTimer horloge;
    horloge.start();
    if (taille != tailleDepart)
        ItemTaille(taille)->trigger();
    if (pas != 1)
        ItemPas(pas)->trigger();
    QVERIFY(f.MesureEnCours());
    QCOMPARE(NombreEchantillons(), std::size_t(0));
    QTRY_VERIFY_WITH_TIMEOUT(!f.MesureEnCours(), DelaiReleveMs);
    const double duree = taille * pas / LecturesParSeconde;
    QVERIFY2(horloge.elapsed() >= 0.8 * duree * 1000, qPrintable(QString::number(horloge.elapsed())));
    QCOMPARE(NombreEchantillons(), std::size_t(taille));
    QVERIFY2(std::abs(Nombre(f.TextFe) - LecturesParSeconde / pas) <= 0.01 * LecturesParSeconde / pas,
             qPrintable(f.TextFe->text()));
    QVERIFY2(std::abs(Nombre(f.TextPic) - 47.3) <= Nombre(f.TextFe) / taille, qPrintable(f.TextPic->text()));
    QVERIFY2(Nombre(f.TextEnob) >= 7.5, qPrintable(f.TextEnob->text()));
}

// Quitter and the close box end the record as they unload the window; Escape
// leaves both alone.
void TestEchantillonnageFenetre::finsEnCoursDeMesure_data()
{
    QTest::addColumn<std::function<void()>>("fin");
    QTest::addColumn<bool>("finit");
    QTest::newRow("Quitter") << std::function<void()>([] { F().Quitter->trigger(); }) << true;
    QTest::newRow("case de fermeture") << std::function<void()>([] { F().close(); }) << true;
    QTest::newRow("Échap") << std::function<void()>([] { QTest::keyClick(&F(), Qt::Key_Escape); }) << false;
}

void TestEchantillonnageFenetre::finsEnCoursDeMesure()
{
    QFETCH(std::function<void()>, fin);
    QFETCH(bool, finit);
    BoitierJournalise boitier(QStringLiteral("sinus:47.3"));
    QPointer<FenetreEchantillonnage> fenetre = &F();
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre));
    fenetre->Echantillons4096->trigger();
    fenetre->BoutonMesure->click();
    QVERIFY(AttendreEchantillons(100));
    fin();
    QCOMPARE(EchantillonnageCharge(), !finit);
    if (finit) {
        QVERIFY(fenetre.isNull() || !fenetre->MesureEnCours());
        QTRY_VERIFY(fenetre.isNull());
        return;
    }
    QVERIFY(fenetre->isVisible());
    QVERIFY(fenetre->MesureEnCours());
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->MesureEnCours(), DelaiReleveMs);
    QCOMPARE(NombreEchantillons(), std::size_t(4096));
}

// Continuously, at least four refreshes a second, each from the latest N
// readings; once stopped, none more.
void TestEchantillonnageFenetre::enContinu_data()
{
    QTest::addColumn<std::function<void()>>("arret");
    QTest::newRow("Arrêter") << std::function<void()>([] { F().BoutonAnnulStop->click(); });
    QTest::newRow("En continu décoché") << std::function<void()>([] { F().EnContinu->trigger(); });
}

void TestEchantillonnageFenetre::enContinu()
{
    QFETCH(std::function<void()>, arret);
    BoitierJournalise boitier(QStringLiteral("sinus:47.3"));
    FenetreEchantillonnage &f = F();
    f.EnContinu->trigger();
    QVERIFY(f.EnContinu->isChecked());

    // Each refresh as it happens: its record and the reading last received.
    struct Rafraichissement {
        std::vector<double> tensions;
        int derniereLecture;
    };
    std::vector<Rafraichissement> rafraichissements;
    QObject temoin;
    connect(f.TimerRafraichissement, &QTimer::timeout, &temoin, [&] {
        if (f.Rafraichissements() > static_cast<int>(rafraichissements.size()) && f.Analyse())
            rafraichissements.push_back({f.Analyse()->tensions, EtatCommun.ValeurEntree});
    });

    f.BoutonMesure->click();
    QTRY_VERIFY_WITH_TIMEOUT(f.Rafraichissements() >= 1, DelaiReleveMs);
    QVERIFY(f.MesureEnCours());
    const std::optional<int> depart = CompteLigneEtat();
    QVERIFY2(depart, qPrintable(f.TextPort->text()));
    // Over a few seconds, so that one stall of a loaded machine weighs
    // little.
    constexpr int secondes = 3;
    const int attendus = *depart + 4 * secondes;
    QElapsedTimer horloge;
    horloge.start();
    const bool atteint =
        QTest::qWaitFor([&] { return CompteLigneEtat().value_or(0) >= attendus; }, 2 * secondes * 1000);
    const qint64 ecoule = horloge.elapsed();
    QVERIFY2(atteint, qPrintable(f.TextPort->text()));
    QVERIFY2(ecoule <= secondes * 1000,
             qPrintable(QStringLiteral("%1 refreshes in %2 ms").arg(4 * secondes).arg(ecoule)));
    QCOMPARE(CompteLigneEtat().value_or(-1), f.Rafraichissements());
    QVERIFY(SauvegardeEst(false));

    QCOMPARE(static_cast<int>(rafraichissements.size()), f.Rafraichissements());
    for (std::size_t i = 0; i < rafraichissements.size(); ++i) {
        const Rafraichissement &r = rafraichissements[i];
        QCOMPARE(r.tensions.size(), std::size_t(1024));
        QCOMPARE(r.tensions.back(), VoltsEntree(r.derniereLecture));
        if (i > 0)
            QVERIFY2(Glissement(rafraichissements[i - 1].tensions, r.tensions),
                     qPrintable(QStringLiteral("refresh %1").arg(i + 1)));
    }

    QElapsedTimer arretHorloge;
    arretHorloge.start();
    arret();
    QTRY_VERIFY_WITH_TIMEOUT(!f.MesureEnCours(), 250);
    const int derniers = f.Rafraichissements();
    const QString ligneArret = f.TextPort->text();
    QVERIFY(!CompteLigneEtat());
    QVERIFY(SauvegardeEst(true));
    QCOMPARE(NombreEchantillons(), std::size_t(1024));
    // Three refresh periods of readings go by, and nothing changes.
    int recues = 0;
    connect(&Receptions(), &Reception::OnComm, &temoin, [&] { ++recues; });
    const int lecturesAttendues = static_cast<int>(3 * IntervalleRafraichissementMs * LecturesParSeconde / 1000);
    QTRY_VERIFY_WITH_TIMEOUT(recues >= lecturesAttendues, 5000);
    QCOMPARE(f.Rafraichissements(), derniers);
    QCOMPARE(f.TextPort->text(), ligneArret);
}

// A box that sends nothing ends the record with the reason.
void TestEchantillonnageFenetre::boitierMuet()
{
    qputenv("MIVOR_COM1", m_sansBoitier.CheminEsclave().toLocal8Bit());
    Menu().COM1_Click();
    FenetreEchantillonnage &f = F();
    f.Echantillons256->trigger();
    f.BoutonMesure->click();
    QVERIFY(f.MesureEnCours());
    QTRY_VERIFY_WITH_TIMEOUT(!f.MesureEnCours(), 5000);
    QCOMPARE(f.TextPort->text(), PasDeLecture);
    QCOMPARE(NombreEchantillons(), std::size_t(0));
    QCOMPARE(f.TextFe->text(), QStringLiteral("–"));
    QCOMPARE(f.TextEnob->text(), QStringLiteral("–"));
    QVERIFY(f.BoutonMesure->isEnabled());
    QVERIFY(!f.BoutonAnnulStop->isEnabled());
    QVERIFY(SauvegardeEst(false));
}

// Readings whose times give no rate leave fe at the line's nominal 960 a
// second, said not to be measured; readings 2 ms apart give it.
void TestEchantillonnageFenetre::feSupposeeOuMesuree_data()
{
    QTest::addColumn<qint64>("ecartNs");
    QTest::addColumn<QString>("fe");
    QTest::addColumn<QString>("feLigneEtat");
    QTest::newRow("lectures au même instant")
        << qint64(0) << "960,0 Hz (non mesurée)" << "fe:  960 Hz (non mesurée)";
    QTest::newRow("une lecture toutes les 2 ms") << qint64(2000000) << "500,0 Hz" << "fe:  500 Hz    N:";
    QTest::newRow("959,9 lectures par seconde") << qint64(1041775) << "959,9 Hz" << "fe:  959,9 Hz    N:";
}

void TestEchantillonnageFenetre::feSupposeeOuMesuree()
{
    QFETCH(qint64, ecartNs);
    QFETCH(QString, fe);
    QFETCH(QString, feLigneEtat);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FenetreEchantillonnage &f = F();
    f.Echantillons256->trigger();
    f.BoutonMesure->click();
    for (int rang = 0; rang < 256; ++rang)
        f.LectureRecue(rang, rang * ecartNs);
    QVERIFY(!f.MesureEnCours());
    QVERIFY(f.Analyse());
    QCOMPARE(f.FeMesuree(), ecartNs > 0);
    QCOMPARE(f.TextFe->text(), fe);
    QVERIFY2(f.TextPort->text().contains(feLigneEtat), qPrintable(f.TextPort->text()));
}

// The line's rate is measured over the readings of every record and those
// between them, not over one record's: a second record handled later and
// later still gets the line's rate. A gap in the stream forgets it: a box
// back at another pace is timed afresh, not with the readings before.
void TestEchantillonnageFenetre::cadenceEntreReleves_data()
{
    QTest::addColumn<bool>("coupure");
    QTest::addColumn<qint64>("periodeApresNs");
    QTest::addColumn<qint64>("retardFinalNs");
    QTest::addColumn<double>("fe");
    // Alone, the second record would give 256 readings in 276 ms: 927 a
    // second.
    QTest::newRow("même ligne, second relevé traité en retard") << false << qint64(1000000) << qint64(20000000)
                                                                  << 1000.0;
    // Spliced, the line under both would keep the first pace.
    QTest::newRow("coupure, puis une autre cadence") << true << qint64(2000000) << qint64(0) << 500.0;
}

void TestEchantillonnageFenetre::cadenceEntreReleves()
{
    QFETCH(bool, coupure);
    QFETCH(qint64, periodeApresNs);
    QFETCH(qint64, retardFinalNs);
    QFETCH(double, fe);
    FenetreEchantillonnage &f = F();
    f.Echantillons256->trigger();
    constexpr qint64 PeriodeNs = 1000000;
    qint64 instantNs = 0;
    // A record at 1000 a second on time, then as many readings again and
    // more between records.
    f.BoutonMesure->click();
    for (int rang = 0; rang < 256 + 1000; ++rang, instantNs += PeriodeNs)
        f.LectureRecue(rang % 256, instantNs);
    QVERIFY(!f.MesureEnCours());
    QCOMPARE(f.Analyse()->fe, 1000.0);

    if (coupure) {
        QSignalSpy coupee(f.Surveillance, &SurveillanceLectures::Coupure);
        QVERIFY(coupee.wait(5 * CoupureMaxMs));
        instantNs += 1000 * PeriodeNs;
    }
    f.BoutonMesure->click();
    for (int rang = 0; rang < 256; ++rang, instantNs += periodeApresNs)
        f.LectureRecue(rang, instantNs + retardFinalNs * rang / 255);
    QVERIFY(!f.MesureEnCours());
    QVERIFY(f.FeMesuree());
    QVERIFY2(std::abs(f.Analyse()->fe / fe - 1) < 1e-9, qPrintable(QString::number(f.Analyse()->fe)));
}

// Another device on the port is another line: its rate is measured afresh,
// not with the readings of the one before.
void TestEchantillonnageFenetre::cadenceParPeripherique()
{
    BoitierJournalise boitier(QStringLiteral("sinus:47.3"));
    FenetreEchantillonnage &f = F();
    QVERIFY(Relever());
    QVERIFY2(std::abs(f.Analyse()->fe / LecturesParSeconde - 1) <= 0.005, qPrintable(f.TextFe->text()));

    // A thousand readings a second, on the same port number, while the first
    // box still runs: no gap tells the window.
    BoucleScriptee autre([](int, long rang) { return static_cast<int>(rang % 256); });
    QVERIFY(Relever());
    QVERIFY2(std::abs(f.Analyse()->fe / 1000 - 1) <= 0.005, qPrintable(f.TextFe->text()));
}

// Readings that come in packets still give the line's rate: each packet
// times the line once, when it came, and a packet handled late does not tilt
// the rate.
void TestEchantillonnageFenetre::cadenceParPaquets()
{
    BoitierParPaquets boitier;
    FenetreEchantillonnage &f = F();
    QVERIFY(Relever());
    QVERIFY(f.FeMesuree());
    QVERIFY2(std::abs(f.Analyse()->fe / 1000 - 1) <= 0.005, qPrintable(f.TextFe->text()));
}

// Only a full record may be saved, printed or copied.
void TestEchantillonnageFenetre::sauvegardeApresReleveComplet()
{
    BoitierJournalise boitier(QStringLiteral("sinus:47.3"));
    FenetreEchantillonnage &f = F();
    QVERIFY(SauvegardeEst(false));

    f.BoutonMesure->click();
    QVERIFY(AttendreEchantillons(100));
    QVERIFY(SauvegardeEst(false));
    QTRY_VERIFY_WITH_TIMEOUT(!f.MesureEnCours(), DelaiReleveMs);
    QVERIFY(SauvegardeEst(true));

    // A record stopped half-way leaves nothing to keep.
    f.BoutonMesure->click();
    QVERIFY(SauvegardeEst(false));
    QVERIFY(AttendreEchantillons(100));
    f.BoutonAnnulStop->click();
    QVERIFY(!f.MesureEnCours());
    QCOMPARE(NombreEchantillons(), std::size_t(0));
    QVERIFY(SauvegardeEst(false));

    // Nor does a record whose size has changed since.
    QVERIFY(Relever());
    QVERIFY(SauvegardeEst(true));
    f.Echantillons256->trigger();
    QCOMPARE(NombreEchantillons(), std::size_t(0));
    QVERIFY(SauvegardeEst(false));
}

// The samples as the acquisition's measurements are copied, the spectrum one
// row a bin from 0 to fe/2, and the graphs with their figures.
void TestEchantillonnageFenetre::copies()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    BoitierJournalise boitier(QStringLiteral("sinus:47.3"));
    FenetreEchantillonnage &f = F();
    f.Echantillons256->trigger();
    QVERIFY(Relever());
    const AnalyseEchantillons analyse = *f.Analyse();
    const auto nombre = [](double x, int decimales) {
        return QString::number(x, 'f', decimales).replace(u'.', u',');
    };

    ItemEnregistrer(QStringLiteral("CopierMesures"))->trigger();
    const QStringList mesures = LignesPressePapiers();
    QCOMPARE(mesures.size(), 2 + 256);
    QCOMPARE(mesures.mid(0, 2), (QStringList{"t\tN\tU", "s\t\tV"}));
    for (qsizetype i = 0; i < 256; ++i) {
        const QStringList champs = mesures[2 + i].split(u'\t');
        QCOMPARE(champs.size(), 3);
        QCOMPARE(champs[0], nombre(static_cast<double>(i) / analyse.fe, 5));
        QCOMPARE(VoltsEntree(champs[1].toInt()), analyse.tensions[static_cast<std::size_t>(i)]);
        QCOMPARE(champs[2], nombre(analyse.tensions[static_cast<std::size_t>(i)], 3));
    }

    f.CopierSpectre->trigger();
    const QStringList spectre = LignesPressePapiers();
    QCOMPARE(spectre.size(), 2 + 256 / 2 + 1);
    QCOMPARE(spectre.mid(0, 2), (QStringList{"f\tA", "Hz\tV"}));
    QCOMPARE(spectre[2].section(u'\t', 0, 0), nombre(0, 3));
    QCOMPARE(spectre.last().section(u'\t', 0, 0), nombre(analyse.fe / 2, 3));
    // The largest bin but DC lies next to the peak.
    const auto colonne = [&spectre](qsizetype ligne, int rang) {
        return QLocale().toDouble(spectre[ligne].section(u'\t', rang, rang));
    };
    qsizetype plusGrand = 3;
    for (qsizetype ligne = 3; ligne < spectre.size(); ++ligne)
        if (colonne(ligne, 1) > colonne(plusGrand, 1))
            plusGrand = ligne;
    QVERIFY2(std::abs(colonne(plusGrand, 0) - 47.3) <= analyse.fe / 256, qPrintable(spectre[plusGrand]));

    ItemEnregistrer(QStringLiteral("CopierGraphique"))->trigger();
    const QImage image = QApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    QCOMPARE(image.width() * f.ImageGraphe->height(), image.height() * f.ImageGraphe->width());
    const SourceGraphe source = f.Graphique();
    QVERIFY(source.legende);
    for (const QString &figure : {QStringLiteral("ENOB : ") + f.TextEnob->text(),
                                  QStringLiteral("Pic principal : ") + f.TextPic->text()})
        QVERIFY2(source.legende->texte.contains(figure),
                 qPrintable(figure + QStringLiteral(" in ") + source.legende->texte));
}

// Each file under the name the dialog proposes, or the one typed.
void TestEchantillonnageFenetre::enregistrements_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("propose");
    QTest::addColumn<QByteArray>("debut");
    QTest::newRow("mesures") << "EnregistrerMesures" << "mesures.csv" << "echantillons-*.csv"
                             << QByteArray("t;N;U\r\ns;;V\r\n0,00000;");
    QTest::newRow("spectre") << "EnregistrerSpectre" << "spectre.csv" << "spectre-*.csv"
                             << QByteArray("f;A\r\nHz;V\r\n0,000;");
    QTest::newRow("graphique png") << "EnregistrerGraphique" << "graphique.png" << "echantillons-*.png"
                                   << QByteArray("\x89PNG");
    QTest::newRow("graphique svg") << "EnregistrerGraphique" << "graphique.svg" << "echantillons-*.png"
                                   << QByteArray("<?xml");
    QTest::newRow("graphique PDF") << "EnregistrerGraphique" << "graphique.PDF" << "echantillons-*.png"
                                   << QByteArray("%PDF");
}

void TestEchantillonnageFenetre::enregistrements()
{
    QFETCH(QString, item);
    QFETCH(QString, nom);
    QFETCH(QString, propose);
    QFETCH(QByteArray, debut);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    BoitierJournalise boitier(QStringLiteral("sinus:47.3"));
    FenetreEchantillonnage &f = F();
    f.Echantillons256->trigger();
    QVERIFY(Relever());
    QString nomPropose;
    QuandModal([&](QWidget *modal) {
        auto *dialogue = qobject_cast<QFileDialog *>(modal);
        if (!dialogue) {
            modal->hide();
            return;
        }
        nomPropose = QFileInfo(dialogue->selectedFiles().value(0)).fileName();
        dialogue->selectFile(m_dossier.filePath(nom));
        static_cast<QDialog *>(dialogue)->accept();
    });
    QAction *action = ItemEnregistrer(item);
    QVERIFY(action);
    QVERIFY(f.MenuEnregistrer->actions().contains(action));
    action->trigger();
    QVERIFY2(QRegularExpression::fromWildcard(propose).match(nomPropose).hasMatch(), qPrintable(nomPropose));
    QVERIFY(Lire(m_dossier.filePath(nom)).startsWith(debut));
}

// On paper: the title in place of the strip, the graphs and the figures.
void TestEchantillonnageFenetre::impressionSousUnTitre()
{
    BoitierJournalise boitier(QStringLiteral("sinus:900"));
    FenetreEchantillonnage &f = F();
    QVERIFY(Relever());
    const QString pdf = m_dossier.filePath(QStringLiteral("echantillonnage.pdf"));
    DefinirSortieImpressionPdf(pdf);
    RepondreValeur(QStringLiteral("Repliement d'un signal à 900 Hz"));
    f.BoutonImprimer->click();
    DefinirSortieImpressionPdf(QString());
    const QString texte = TexteDuPdf(pdf);
    for (const QString &attendu :
         {QStringLiteral("Repliement d'un signal à 900 Hz"), QStringLiteral("Pic principal"), QStringLiteral("ENOB"),
          QStringLiteral("U (V)"), QStringLiteral("f (Hz)"), QStringLiteral("Erreur (LSB)"), f.TextEnob->text()})
        QVERIFY2(texte.contains(attendu), qPrintable(attendu + QStringLiteral(" in ") + texte));
    QVERIFY(!texte.contains(QStringLiteral("Port: Com1")));
    QVERIFY(f.TextTitre->isHidden());
    QVERIFY(!f.FrameImpression->isHidden());
}

// At 100 %, under a title bar and borders of up to 35 px, the window fits
// in 690 rows: its client area, menu bar included, at most 655 px. Every
// caption and box whole inside it, apart from the others, and wide enough
// for what it writes.
void TestEchantillonnageFenetre::tientSurUnProjecteur()
{
    const TemoinMessages messages;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FenetreEchantillonnage &f = F();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Its whole size, where the screen has room for it.
    const QSize entiere = f.maximumSize();
    QVERIFY2(entiere.height() <= 655, qPrintable(QString::number(entiere.height())));
    QVERIFY2(entiere.width() <= 1000, qPrintable(QString::number(entiere.width())));
    // Readings all at one instant: fe is said not to be measured, the
    // longest text a box writes.
    f.BoutonMesure->click();
    for (int rang = 0; f.MesureEnCours() && rang < 2000; ++rang)
        f.LectureRecue(CodeSinus(47.3, rang), 0);
    QVERIFY(f.Analyse());
    QVERIFY(f.TextFe->text().contains(QStringLiteral("non mesurée")));
    f.TextFrequenceSignal->setText(QStringLiteral("1234,5"));

    QList<QWidget *> figures;
    for (QWidget *figure : f.CadreFigures->findChildren<QWidget *>())
        if (qobject_cast<QLabel *>(figure) || qobject_cast<QLineEdit *>(figure))
            figures << figure;
    QCOMPARE(figures.size(), 22);
    const auto rectangle = [&f](const QWidget *w) { return QRect(w->mapTo(f.ZoneCliente, QPoint()), w->size()); };
    for (const QWidget *figure : figures) {
        const QString nom = figure->objectName();
        QVERIFY2(f.ZoneCliente->rect().contains(rectangle(figure)), qPrintable(nom));
        for (const QWidget *autre : figures)
            QVERIFY2(autre == figure || !rectangle(autre).intersects(rectangle(figure)),
                     qPrintable(nom + QStringLiteral(" over ") + autre->objectName()));
        const auto *boite = qobject_cast<const QLineEdit *>(figure);
        const auto *legende = qobject_cast<const QLabel *>(figure);
        const QString texte = boite ? boite->text() : legende->text();
        QVERIFY2(figure->fontMetrics().horizontalAdvance(texte) <= figure->width() - (boite ? 6 : 0),
                 qPrintable(nom + QStringLiteral(": ") + texte));
    }
}

// The samples' graph spans a few periods of what the samples show, aliased
// or not: "Lignes" then joins them into the apparent sine, crossing its
// middle twice a period. The span is written over the graph.
void TestEchantillonnageFenetre::etendueDesEchantillons_data()
{
    QTest::addColumn<double>("frequence");
    QTest::addColumn<int>("pas");
    QTest::addColumn<double>("apparente");
    QTest::newRow("47,3 Hz") << 47.3 << 1 << 47.3;
    QTest::newRow("200 Hz, une lecture sur 4") << 200.0 << 4 << 40.0;
}

void TestEchantillonnageFenetre::etendueDesEchantillons()
{
    QFETCH(double, frequence);
    QFETCH(int, pas);
    QFETCH(double, apparente);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FenetreEchantillonnage &f = F();
    ItemPas(pas)->trigger();
    f.Lignes->trigger();
    QVERIFY(RelireSinus(frequence));
    const double fe = f.Analyse()->fe;
    QVERIFY(f.Analyse()->pic);
    QVERIFY(std::abs(f.Analyse()->pic->frequence - apparente) <= fe / 1024);

    QCOMPARE(f.DebutMontre(), std::size_t(0));
    const std::size_t etendue = f.EtendueMontree();
    const double periodes = static_cast<double>(etendue) * apparente / fe;
    QVERIFY2(periodes >= 2 && periodes <= 10, qPrintable(QString::number(periodes)));
    const std::vector<double> echantillons = f.EchantillonsMontres();
    QVERIFY(echantillons.size() >= etendue);
    int passages = 0;
    for (std::size_t i = 1; i < etendue; ++i)
        passages += (echantillons[i - 1] > 2.5) != (echantillons[i] > 2.5);
    QVERIFY2(std::abs(passages - 2 * periodes) <= 2, qPrintable(QStringLiteral("%1 crossings").arg(passages)));

    const QString svg = TexteSvg(f.Graphique());
    const QString texteEtendue = TexteEtendue(0, static_cast<double>(etendue) / fe);
    QVERIFY2(svg.contains(texteEtendue), qPrintable(texteEtendue));
    QVERIFY(svg.contains(QStringLiteral("t (ms)")));
}

// Each way of zooming moves the span a step: the buttons, the menu, the
// keys + and -, the wheel over the samples but not elsewhere. A new record
// starts from its own default.
void TestEchantillonnageFenetre::zoomDesEchantillons()
{
    // The box of an earlier test gone, its message may take the focus for a
    // while: it is not this test's.
    const TemoinMessages messages;
    FenetreEchantillonnage &f = F();
    f.show();
    const auto active = [&f] {
        f.activateWindow();
        return QApplication::activeWindow() == &f;
    };
    QTRY_VERIFY_WITH_TIMEOUT(active(), 10000);
    QVERIFY(RelireSinus(47.3));
    const std::size_t parDefaut = f.EtendueMontree();
    const auto molette = [&f](int y, int crans) {
        const QPointF ou(f.ImageGraphe->width() / 2.0, y);
        QWheelEvent evenement(ou, f.ImageGraphe->mapToGlobal(ou), QPoint(), QPoint(0, 120 * crans), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.ImageGraphe, &evenement);
    };
    // Just under the buttons, over the samples' graph.
    const int surLesEchantillons = f.BoutonZoomAvant->geometry().bottom() + 30;
    struct Geste {
        const char *nom;
        std::function<void()> faire;
        bool plusLongue;
    };
    const std::vector<Geste> gestes{
        {"bouton -", [&f] { f.BoutonZoomArriere->click(); }, true},
        {"bouton +", [&f] { f.BoutonZoomAvant->click(); }, false},
        {"menu", [&f] { f.ZoomArriere->trigger(); }, true},
        {"touche -", [&f] { QTest::keyClick(&f, Qt::Key_Minus); }, true},
        {"touche +", [&f] { QTest::keyClick(&f, Qt::Key_Plus); }, false},
        {"molette en avant", [&] { molette(surLesEchantillons, 1); }, false},
        {"molette en arriere, deux crans", [&] { molette(surLesEchantillons, -2); }, true},
    };
    for (const Geste &geste : gestes) {
        const std::size_t avant = f.EtendueMontree();
        std::size_t attendue = avant;
        for (int cran = 0; cran < (QByteArray(geste.nom).contains("deux") ? 2 : 1); ++cran)
            attendue = geste.plusLongue ? EtendueElargie(attendue, 1024) : EtendueResserree(attendue, 1024);
        QVERIFY(attendue != avant);
        geste.faire();
        QVERIFY2(f.EtendueMontree() == attendue,
                 qPrintable(QStringLiteral("%1: %2 for %3").arg(geste.nom).arg(f.EtendueMontree()).arg(attendue)));
    }
    const std::size_t zoomee = f.EtendueMontree();
    QVERIFY(TexteSvg(f.Graphique()).contains(TexteEtendue(0, static_cast<double>(zoomee) / f.Analyse()->fe)));
    molette(f.ImageGraphe->height() / 2, 1);
    QCOMPARE(f.EtendueMontree(), zoomee);

    QVERIFY(RelireSinus(47.3));
    QCOMPARE(f.EtendueMontree(), parDefaut);
}

// The spectrum draws the mean at 0 Hz with its value, labels the apparent
// frequency's mark, and marks its dB scale every 20 dB.
void TestEchantillonnageFenetre::spectreMoyenneEtMarques()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FenetreEchantillonnage &f = F();
    ItemPas(4)->trigger();
    QCOMPARE(TraitRougeAGauche(f.ImageGraphe->Image()), 0);
    QVERIFY(RelireSinus(200));
    const double moyenne = f.Analyse()->spectre.amplitudes.at(0);
    QVERIFY2(std::abs(moyenne - 2.5) < 0.05, qPrintable(QString::number(moyenne)));
    // The scale's top, 2.5 V, is about a hundred pixels up.
    QVERIFY2(TraitRougeAGauche(f.ImageGraphe->Image()) >= 60,
             qPrintable(QString::number(TraitRougeAGauche(f.ImageGraphe->Image()))));
    // The graphs alone, without the figures the picture carries.
    const auto graphes = [&f] {
        SourceGraphe source = f.Graphique();
        source.legende.reset();
        return TexteSvg(source);
    };
    const QString apparente = TexteHertz(FrequenceApparente(200, f.Analyse()->fe));
    QVERIFY(apparente.startsWith(QStringLiteral("40,0")));
    QVERIFY(graphes().contains(TexteTension(moyenne)));
    QVERIFY(!graphes().contains(apparente));
    f.TextFrequenceSignal->setText(QStringLiteral("200"));
    QVERIFY2(graphes().contains(apparente), qPrintable(apparente));

    f.EchelleDb->trigger();
    const QString enDecibels = graphes();
    QVERIFY(enDecibels.contains(TexteTension(moyenne)));
    QVERIFY(enDecibels.contains(QStringLiteral("A (dBV)")));
    for (int marque = -100; marque <= 0; marque += 20)
        QVERIFY2(enDecibels.contains(QStringLiteral(">%1<").arg(TexteGraduation(marque, 20, QLocale()))),
                 qPrintable(QString::number(marque)));
    QVERIFY(!enDecibels.contains(QStringLiteral(">%1<").arg(TexteGraduation(-50, 10, QLocale()))));
}

QTEST_MAIN(TestEchantillonnageFenetre)
#include "test_echantillonnage_fenetre.moc"
