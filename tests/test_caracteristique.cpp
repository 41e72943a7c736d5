#include "caracteristique/fenetre_caracteristique.h"
#include "core/etat_commun.h"
#include "core/impression.h"
#include "core/fenetres.h"
#include "core/kestal.h"
#include "core/surface_graphe.h"
#include "main_window/fenetre_menu.h"
#include "support/modal.h"
#include "support/pdf.h"
#include "support/processus_boitier.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int DelaiMs = 20000;
const QRgb RougeMesure = qRgb(255, 0, 0) & RGB_MASK;

// The simulated box, logging every byte it receives, on Com1.
class Boitier {
public:
    explicit Boitier(const QString &entree) : Boitier(QStringList{"--entree", entree}) {}

    explicit Boitier(const QStringList &arguments)
        : m_journal(m_dossier.filePath(QStringLiteral("journal"))),
          m_processus(qEnvironmentVariable("MIVOR_BOITIER"), arguments + QStringList{"--journal", m_journal})
    {
        qputenv("MIVOR_COM1", m_processus.Esclave().toLocal8Bit());
        Menu().COM1_Click();
    }

    QList<int> Octets() const
    {
        QList<int> octets;
        for (const QString &ligne : LignesJournal(m_journal))
            octets << ligne.section(u' ', 1, 1).toInt();
        return octets;
    }

private:
    QTemporaryDir m_dossier;
    QString m_journal;
    ProcessusBoitier m_processus;
};

// What the faulty loop reads for a code, as the box programs document it.
struct Panne {
    int decalage = 0;
    double gain = 1;
    int manquant = -1;

    int Lecture(int code) const
    {
        const long lue = std::clamp(std::lround(gain * code) + decalage, 0L, 255L);
        return lue == manquant ? manquant - 1 : static_cast<int>(lue);
    }
};

// The figures by their definitions at 8 bits: the end-point line, DAC codes
// counted per ADC code, ADC codes never read.
struct Attendu {
    double decalage = 0, gain = 0, nld = 0, nli = 0;
    QList<int> manquants;
};

Attendu Calculer(const Panne &panne)
{
    const double y0 = panne.Lecture(0), y1 = panne.Lecture(255);
    const double pente = (y1 - y0) / 255;
    Attendu a;
    a.decalage = y0;
    a.gain = 100 * (pente - 1);
    QList<int> lues;
    for (int code = 0; code < 256; ++code) {
        lues << panne.Lecture(code);
        a.nli = std::max(a.nli, std::fabs(panne.Lecture(code) - (y0 + pente * code)));
    }
    for (int adc = static_cast<int>(y0) + 1; adc < static_cast<int>(y1); ++adc) {
        a.nld = std::max(a.nld, std::fabs(lues.count(adc) - 1.0));
        if (!lues.contains(adc))
            a.manquants << adc;
    }
    return a;
}

bool FinitPar(const QList<int> &octets, const QList<int> &fin)
{
    return octets.size() >= fin.size() && octets.mid(octets.size() - fin.size()) == fin;
}

double Nombre(const QLineEdit *boite)
{
    return boite->text().section(u' ', 0, 0).toDouble();
}

FenetreCaracteristique &Fenetre()
{
    return Caracteristique();
}

void Mesurer()
{
    Fenetre().BoutonMesure->click();
    QTRY_VERIFY_WITH_TIMEOUT(!Fenetre().MesureEnCours(), DelaiMs);
}

// The heights of the red treads, one per step of the staircase.
QSet<int> HauteursRouges()
{
    const QImage &image = Fenetre().ImageGraphe->Image();
    QSet<int> hauteurs;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) == RougeMesure)
                hauteurs.insert(y);
    return hauteurs;
}

QString LigneEtat(const QString &bits, const QString &lectures)
{
    return QStringLiteral("Port: Com1    Résolution: ") + bits + QStringLiteral("    Moyenne: ") + lectures;
}

} // namespace

Q_DECLARE_METATYPE(Panne)

class TestCaracteristique : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void ouverture();
    void reglages();
    void figuresDesPannes_data();
    void figuresDesPannes();
    void troisBitsHuitMarches();
    void arretEnCoursDeMesure();
    void sansBoucle_data();
    void sansBoucle();
    void boitierMuet();
    void impressionSousUnTitre();
    void entreeLanceLaMesure();

private:
    PseudoTerminal m_sansBoitier;
};

void TestCaracteristique::initTestCase()
{
    QVERIFY(m_sansBoitier.EstPret());
    qputenv("MIVOR_COM1", m_sansBoitier.CheminEsclave().toLocal8Bit());
    Main();
    EtatCommun.ValeurSortie = 37;
}

void TestCaracteristique::init()
{
    DechargerCaracteristique();
}

void TestCaracteristique::ouverture()
{
    FenetreCaracteristique &f = Fenetre();
    QCOMPARE(f.windowTitle(), QStringLiteral("Caractéristique de transfert"));
    for (QAction *item : f.Resolution->actions())
        QCOMPARE(item->isChecked(), item == f.Huit);
    for (QAction *item : f.Moyenne->actions())
        QCOMPARE(item->isChecked(), item == f.Lectures4);
    QCOMPARE(f.TextPort->text(), LigneEtat(QStringLiteral(" 8 bits"), QStringLiteral(" 4 lectures")));
    QVERIFY(f.BoutonMesure->isDefault());
    QVERIFY(f.BoutonMesure->isEnabled());
    QVERIFY(!f.BoutonAnnulStop->isEnabled());
    QVERIFY(!f.BoutonImprimer->isEnabled());
    QVERIFY(f.TextTitre->isHidden());
    // The ideal line in green from (0, 0) to (255, 255).
    for (const int code : {0, 100, 200})
        QCOMPARE(f.ImageGraphe->Couleur(f.X(code), f.Y(code)), qRgb(0, 128, 0) & RGB_MASK);
    QVERIFY(HauteursRouges().isEmpty());
    QCOMPARE(Menu().Carac->text(), QStringLiteral("Caractéristique"));
    const QList<QAction *> barre = Menu().menuBar()->actions();
    QCOMPARE(barre.indexOf(Menu().Carac), barre.indexOf(Menu().Can) + 1);
    QCOMPARE(barre.indexOf(Menu().AideEnLigne), barre.indexOf(Menu().Carac) + 1);
}

void TestCaracteristique::reglages()
{
    FenetreCaracteristique &f = Fenetre();
    f.Un->trigger();
    f.Lectures16->trigger();
    QCOMPARE(f.TextPort->text(), LigneEtat(QStringLiteral(" 1 bit"), QStringLiteral(" 16 lectures")));
    for (QAction *item : f.Resolution->actions())
        QCOMPARE(item->isChecked(), item == f.Un);
    f.Lecture1->trigger();
    QCOMPARE(f.TextPort->text(), LigneEtat(QStringLiteral(" 1 bit"), QStringLiteral(" 1 lecture")));
    for (QAction *item : f.Moyenne->actions())
        QCOMPARE(item->isChecked(), item == f.Lecture1);
}

void TestCaracteristique::figuresDesPannes_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<Panne>("panne");
    QTest::newRow("boucle") << "boucle" << Panne{};
    QTest::newRow("decalage=2") << "boucle:decalage=2" << Panne{2, 1, -1};
    QTest::newRow("decalage=-3") << "boucle:decalage=-3" << Panne{-3, 1, -1};
    QTest::newRow("gain=0.97") << "boucle:gain=0.97" << Panne{0, 0.97, -1};
    QTest::newRow("manquant=100") << "boucle:manquant=100" << Panne{0, 1, 100};
    QTest::newRow("combinees") << "boucle:gain=0.9,decalage=5,manquant=50" << Panne{5, 0.9, 50};
}

// The whole sweep on the simulated box: every code once in increasing order,
// then the output value back; the figures as their definitions give them.
void TestCaracteristique::figuresDesPannes()
{
    QFETCH(QString, entree);
    QFETCH(Panne, panne);
    Boitier boitier(entree);
    Mesurer();
    FenetreCaracteristique &f = Fenetre();
    QVERIFY2(f.BoutonImprimer->isEnabled(), qPrintable(f.TextPort->text()));
    QCOMPARE(static_cast<int>(f.Points().size()), 256);

    QList<int> attendus;
    for (int code = 0; code < 256; ++code)
        attendus << code;
    attendus << EtatCommun.ValeurSortie;
    QTRY_VERIFY_WITH_TIMEOUT(FinitPar(boitier.Octets(), attendus), DelaiMs);

    const Attendu a = Calculer(panne);
    QCOMPARE(f.TextQuantum->text(), QStringLiteral("0.020 V (1.00 LSB)"));
    QVERIFY2(std::fabs(Nombre(f.TextDecalage) - a.decalage) <= 0.1, qPrintable(f.TextDecalage->text()));
    QVERIFY2(std::fabs(Nombre(f.TextErreurGain) - a.gain) <= 0.1, qPrintable(f.TextErreurGain->text()));
    QVERIFY2(std::fabs(Nombre(f.TextNld) - a.nld) <= 0.1, qPrintable(f.TextNld->text()));
    QVERIFY2(std::fabs(Nombre(f.TextNli) - a.nli) <= 0.1, qPrintable(f.TextNli->text()));
    QVERIFY(f.TextDecalage->text().endsWith(QStringLiteral(" LSB")));
    QVERIFY(f.TextErreurGain->text().endsWith(QStringLiteral(" %")));
    QStringList manquants;
    for (const int code : a.manquants.mid(0, 5))
        manquants << QString::number(code);
    const QString texteManquants = a.manquants.isEmpty()
                                       ? QStringLiteral("0")
                                       : QStringLiteral("%1 : %2").arg(a.manquants.size()).arg(manquants.join(u", "));
    QVERIFY2(f.TextCodesManquants->text().startsWith(texteManquants), qPrintable(f.TextCodesManquants->text()));
    QVERIFY(f.TextPort->text().endsWith(QStringLiteral("Mesure:  256 / 256")));
}

void TestCaracteristique::troisBitsHuitMarches()
{
    Boitier boitier(QStringLiteral("boucle"));
    FenetreCaracteristique &f = Fenetre();
    f.Trois->trigger();
    Mesurer();
    QCOMPARE(static_cast<int>(f.Points().size()), 8);
    QCOMPARE(HauteursRouges().size(), 8);
    for (int code = 0; code < 256; code += 32) {
        QCOMPARE(f.ImageGraphe->Couleur(f.X(code + 16), f.Y(code)), RougeMesure);
        QCOMPARE(f.ImageGraphe->Couleur(f.X(code + 16), f.Y(code + 32)) == RougeMesure, false);
    }
    QCOMPARE(f.TextQuantum->text(), QStringLiteral("0.625 V (32.00 LSB)"));
    QCOMPARE(f.TextDecalage->text(), QStringLiteral("0.00 LSB"));
    QCOMPARE(f.TextCodesManquants->text(), QStringLiteral("0"));
    QTRY_VERIFY_WITH_TIMEOUT(FinitPar(boitier.Octets(), {192, 224, EtatCommun.ValeurSortie}), DelaiMs);
}

// Arrêter ends the sweep at once: the code under way is the last one sent,
// then the output value, and nothing after it.
void TestCaracteristique::arretEnCoursDeMesure()
{
    Boitier boitier(QStringLiteral("boucle"));
    FenetreCaracteristique &f = Fenetre();
    f.Lectures16->trigger();
    f.BoutonMesure->click();
    QTRY_VERIFY_WITH_TIMEOUT(f.Points().size() >= 20, DelaiMs);
    f.BoutonAnnulStop->click();
    QVERIFY(!f.MesureEnCours());
    const int mesures = static_cast<int>(f.Points().size());
    QVERIFY(mesures < 256);
    QTRY_VERIFY_WITH_TIMEOUT(boitier.Octets().endsWith(EtatCommun.ValeurSortie), DelaiMs);
    QList<int> envoyes = boitier.Octets();
    envoyes = envoyes.mid(envoyes.lastIndexOf(0));
    QCOMPARE(envoyes.size(), mesures + 2);
    QCOMPARE(envoyes.last(), EtatCommun.ValeurSortie);
    QVERIFY(f.BoutonMesure->isEnabled());
    QVERIFY(!f.BoutonAnnulStop->isEnabled());
    QVERIFY(!f.BoutonImprimer->isEnabled());
    QVERIFY(f.TextDecalage->text().isEmpty());
    QCOMPARE(f.TextPort->text(),
             LigneEtat(QStringLiteral(" 8 bits"), QStringLiteral(" 16 lectures")) + QStringLiteral("    Mesure: ")
                 + QStringLiteral(" %1 / 256").arg(mesures));
    // No point comes once the sweep has ended, whatever still arrives.
    QTest::qWait(100);
    QCOMPARE(static_cast<int>(f.Points().size()), mesures);
}

void TestCaracteristique::sansBoucle_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("message");
    QTest::newRow("entree fixe") << "fixe:77"
                                 << "Pas de boucle : reliez la sortie à l'entrée par un diviseur par deux.";
    QTest::newRow("signal sans rapport") << "carre:50"
                                         << "Pas de boucle : reliez la sortie à l'entrée par un diviseur par deux.";
}

void TestCaracteristique::sansBoucle()
{
    QFETCH(QString, entree);
    QFETCH(QString, message);
    Boitier boitier(entree);
    Mesurer();
    FenetreCaracteristique &f = Fenetre();
    QCOMPARE(static_cast<int>(f.Points().size()), 256);
    QCOMPARE(f.TextPort->text(), message);
    for (const QLineEdit *boite : {f.TextQuantum, f.TextDecalage, f.TextErreurGain, f.TextNld, f.TextNli,
                                   f.TextCodesManquants})
        QVERIFY(boite->text().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(FinitPar(boitier.Octets(), {255, EtatCommun.ValeurSortie}), DelaiMs);
}

// A box that sends nothing ends the sweep by itself, the output restored.
void TestCaracteristique::boitierMuet()
{
    Boitier boitier(QStringList{"--silence"});
    Mesurer();
    FenetreCaracteristique &f = Fenetre();
    QVERIFY(f.Points().empty());
    QCOMPARE(f.TextPort->text(), QStringLiteral("Pas de lecture : le boîtier n'envoie rien sur ce port."));
    QVERIFY(f.BoutonMesure->isEnabled());
    QVERIFY(!f.BoutonImprimer->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(FinitPar(boitier.Octets(), {0, EtatCommun.ValeurSortie}), DelaiMs);
}

// On paper: the title in place of the strip, the graph and the figures.
void TestCaracteristique::impressionSousUnTitre()
{
    Boitier boitier(QStringLiteral("boucle:manquant=100"));
    Mesurer();
    FenetreCaracteristique &f = Fenetre();
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("caracteristique.pdf"));
    DefinirSortieImpressionPdf(pdf);
    RepondreValeur(QStringLiteral("Boucle du boîtier 3"));
    f.BoutonImprimer->click();
    DefinirSortieImpressionPdf(QString());
    const QString texte = TexteDuPdf(pdf);
    for (const QString &attendu : {QStringLiteral("Boucle du boîtier 3"), QStringLiteral("Codes manquants"),
                                   QStringLiteral("1 : 100"), QStringLiteral("Code envoyé au CNA")})
        QVERIFY2(texte.contains(attendu), qPrintable(attendu + QStringLiteral(" in ") + texte));
    QVERIFY(!texte.contains(QStringLiteral("Port: Com1")));
    QVERIFY(f.TextTitre->isHidden());
    QVERIFY(!f.FrameImpression->isHidden());
}

void TestCaracteristique::entreeLanceLaMesure()
{
    Boitier boitier(QStringLiteral("boucle"));
    FenetreCaracteristique &f = Fenetre();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_Return);
    QVERIFY(f.MesureEnCours());
    QTRY_VERIFY_WITH_TIMEOUT(!f.MesureEnCours(), DelaiMs);
    QCOMPARE(static_cast<int>(f.Points().size()), 256);
}

QTEST_MAIN(TestCaracteristique)
#include "test_caracteristique.moc"
