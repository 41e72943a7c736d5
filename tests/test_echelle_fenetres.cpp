// Every window against the screens a classroom shows it on, at the display
// scales a projector asks for. The sizes are taken from the windows
// themselves at scale 1; each scale is then tried for real in a child
// process started at that scale on a screen of that size.
#include "acquisition/fenetre_acquis.h"
#include "characteristic/fenetre_caracteristique.h"
#include "core/dialogues/ecran.h"
#include "core/dialogues/twips.h"
#include "core/kestal/kestal.h"
#include "generator/fenetre_cna.h"
#include "main_window/fenetre_attribution.h"
#include "main_window/fenetre_menu.h"
#include "programmer/fenetre_programmation.h"
#include "sampling/fenetre_echantillonnage.h"
#include "support/pseudo_terminal.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

constexpr char VariableEnfant[] = "MIVOR_ECHELLE_ENFANT";
constexpr int DelaiMs = 60000;

// A taskbar of Windows 11 at 100 %, the tallest of the usual ones.
constexpr int BarreDesTaches = 48;

struct Ecran {
    const char *nom;
    QSize taille;
    QSize Disponible() const { return taille - QSize(0, BarreDesTaches); }
};

const Ecran Ecrans[] = {{"1024x768", {1024, 768}}, {"1280x800", {1280, 800}}, {"1920x1080", {1920, 1080}}};
const double Echelles[] = {1.0, 1.5, 2.0};

// Each window as the program opens it; the one-instance windows stay loaded
// until the process ends, the others go when closed.
struct Fenetre {
    const char *nom;
    std::function<QWidget *()> ouvrir;
};

QWidget *Modale(QWidget *fenetre)
{
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    return fenetre;
}

void Fermer(QWidget *fenetre)
{
    if (fenetre->testAttribute(Qt::WA_DeleteOnClose))
        fenetre->close();
    else
        fenetre->hide();
}

const std::vector<Fenetre> &Fenetres()
{
    static const std::vector<Fenetre> fenetres = {
        {"principale", [] { return static_cast<QWidget *>(&Menu()); }},
        {"acquisition", [] { return static_cast<QWidget *>(&Acquis()); }},
        {"générateur", [] { return static_cast<QWidget *>(&Cna()); }},
        {"caractéristique", [] { return static_cast<QWidget *>(&Caracteristique()); }},
        {"échantillonnage", [] { return static_cast<QWidget *>(&Echantillonnage()); }},
        {"programmation", [] { return Modale(new FenetreProgrammation(&Menu())); }},
        {"attribution des ports", [] { return Modale(new FenetreAttribution(&Menu())); }},
    };
    return fenetres;
}

QWidget *Montrer(const Fenetre &fenetre)
{
    QWidget *widget = fenetre.ouvrir();
    widget->show();
    QTest::qWaitForWindowExposed(widget);
    return widget;
}

// The smallest a window can be made: its size when it cannot be resized.
QSize TailleMinimale(const QWidget &fenetre)
{
    if (fenetre.minimumSize() == fenetre.maximumSize())
        return fenetre.size();
    return fenetre.minimumSizeHint().expandedTo(fenetre.minimumSize());
}

bool Tient(const QSize &fenetre, double echelle, const QSize &zone)
{
    const QSize avecCadre = (QSizeF(fenetre) * echelle).toSize() + CadreHabituel;
    return avecCadre.width() <= zone.width() && avecCadre.height() <= zone.height();
}

// In the child: every window opened at the scale Qt was given, on the one
// screen, and what of it does not fit, one line each.
int JouerEnfant()
{
    PseudoTerminal sansBoitier;
    qputenv("MIVOR_COM1", sansBoitier.CheminEsclave().toLocal8Bit());
    Main();
    const double echelle = qEnvironmentVariable(VariableEnfant).toDouble();
    QStringList fautes;
    for (const Fenetre &fenetre : Fenetres()) {
        QWidget *widget = Montrer(fenetre);
        const QRect zone = widget->screen()->availableGeometry();
        const QString nom = QString::fromUtf8(fenetre.nom);
        if (std::abs(widget->devicePixelRatioF() - echelle) > 1e-3)
            fautes << QStringLiteral("%1 : drawn at %2 device pixels to the pixel")
                          .arg(nom)
                          .arg(widget->devicePixelRatioF());
        if (!zone.contains(widget->frameGeometry()))
            fautes << QStringLiteral("%1 : opened at %2,%3 %4x%5, outside the area %6x%7")
                          .arg(nom)
                          .arg(widget->frameGeometry().x())
                          .arg(widget->frameGeometry().y())
                          .arg(widget->frameGeometry().width())
                          .arg(widget->frameGeometry().height())
                          .arg(zone.width())
                          .arg(zone.height());
        // A window that may be made smaller than its whole size is not, where
        // the area has room for it whole.
        if (widget->minimumSize() != widget->maximumSize()
            && zone.size().expandedTo(widget->maximumSize() + CadreHabituel) == zone.size()
            && widget->size() != widget->maximumSize())
            fautes << QStringLiteral("%1 : opened at %2x%3, not whole (%4x%5), with room for it")
                          .arg(nom)
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(widget->maximumWidth())
                          .arg(widget->maximumHeight());
        // The usual frame is in the screen's pixels, not the scaled ones.
        const QSize ecran = (QSizeF(widget->size()) * echelle).toSize() + CadreHabituel;
        if (ecran.height() > qRound(zone.height() * echelle) || ecran.width() > qRound(zone.width() * echelle))
            fautes << QStringLiteral("%1 : %2x%3 screen pixels with its frame").arg(nom).arg(ecran.width()).arg(
                          ecran.height());
        Fermer(widget);
    }
    std::fputs(qPrintable(fautes.join(u'\n')), stdout);
    Menu().MSComm1.Fermer();
    return 0;
}

} // namespace

class TestEchelleFenetres : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void hauteur_data();
    void hauteur();
    void tableau_data();
    void tableau();
    void aLEchelle_data();
    void aLEchelle();
    void redimensionnable_data();
    void redimensionnable();

private:
    PseudoTerminal m_sansBoitier;
    // Name, size, smallest size at scale 1.
    QList<std::tuple<QString, QSize, QSize>> m_tailles;
};

void TestEchelleFenetres::initTestCase()
{
    QVERIFY(m_sansBoitier.EstPret());
    qputenv("MIVOR_COM1", m_sansBoitier.CheminEsclave().toLocal8Bit());
    Main();
    for (const Fenetre &fenetre : Fenetres()) {
        QWidget *widget = Montrer(fenetre);
        m_tailles.append({QString::fromUtf8(fenetre.nom), widget->size(), TailleMinimale(*widget)});
        Fermer(widget);
    }
}

void TestEchelleFenetres::cleanupTestCase()
{
    Menu().MSComm1.Fermer();
}

void TestEchelleFenetres::hauteur_data()
{
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<QSize>("minimale");
    for (const auto &[nom, taille, minimale] : m_tailles)
        QTest::newRow(qPrintable(nom)) << taille << minimale;
}

// At scale 1 every window fits a 1024 × 768 screen under a taskbar, and the
// largest size the scale is capped by holds them all.
void TestEchelleFenetres::hauteur()
{
    QFETCH(QSize, taille);
    QFETCH(QSize, minimale);
    QVERIFY2(taille.height() <= HauteurFenetreMaximale,
             qPrintable(QStringLiteral("%1 px tall").arg(taille.height())));
    QVERIFY2(minimale.width() <= TailleFenetresMaximale.width()
                 && minimale.height() <= TailleFenetresMaximale.height(),
             qPrintable(QStringLiteral("%1x%2 beyond the largest size the scale allows for")
                            .arg(minimale.width())
                            .arg(minimale.height())));
}

void TestEchelleFenetres::tableau_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<double>("demandee");
    QTest::addColumn<QSize>("zone");
    for (const auto &[nom, taille, minimale] : m_tailles)
        for (const Ecran &ecran : Ecrans)
            for (const double echelle : Echelles)
                QTest::addRow("%s à %g sur %s", qPrintable(nom), echelle, ecran.nom)
                    << nom << minimale << echelle << ecran.Disponible();
}

// The scale a screen allows fits every window with its frame, and is the
// one asked whenever that fits.
void TestEchelleFenetres::tableau()
{
    QFETCH(QString, fenetre);
    QFETCH(QSize, taille);
    QFETCH(double, demandee);
    QFETCH(QSize, zone);
    const double echelle = EchelleApplicable(demandee, zone);
    const QSize aLEcran = (QSizeF(taille) * echelle).toSize();
    qInfo("%-22s %-4g on %4dx%-4d: scale %-4g %4d x %4d px, %4d x %4d with its frame", qPrintable(fenetre),
          demandee, zone.width(), zone.height() + BarreDesTaches, echelle, aLEcran.width(), aLEcran.height(),
          aLEcran.width() + CadreHabituel.width(), aLEcran.height() + CadreHabituel.height());
    QVERIFY(Tient(taille, echelle, zone));
    if (Tient(TailleFenetresMaximale, demandee, zone))
        QCOMPARE(echelle, demandee);
}

void TestEchelleFenetres::aLEchelle_data()
{
    QTest::addColumn<double>("demandee");
    QTest::addColumn<QSize>("zone");
    for (const Ecran &ecran : Ecrans)
        for (const double echelle : {1.5, 2.0})
            QTest::addRow("%g sur %s", echelle, ecran.nom) << echelle << ecran.Disponible();
}

// Started at the scale the screen allows, every window is drawn at it,
// opens whole inside the available area and fits it with its frame.
void TestEchelleFenetres::aLEchelle()
{
    QFETCH(double, demandee);
    QFETCH(QSize, zone);
    const double echelle = EchelleApplicable(demandee, zone);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QFile configuration(dossier.filePath(QStringLiteral("ecran.json")));
    QVERIFY(configuration.open(QIODevice::WriteOnly));
    configuration.write(QStringLiteral(R"({"screens": [{"name": "Projecteur", "x": 0, "y": 0, "width": %1,
        "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                            .arg(zone.width())
                            .arg(zone.height())
                            .toUtf8());
    configuration.close();

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QString::fromLatin1(VariableEnfant), QString::number(echelle));
    environnement.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(echelle));
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"),
                         QStringLiteral("offscreen:configfile=") + configuration.fileName());
    QProcess enfant;
    enfant.setProcessEnvironment(environnement);
    enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    enfant.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(enfant.waitForFinished(DelaiMs));
    QCOMPARE(enfant.exitStatus(), QProcess::NormalExit);
    QCOMPARE(enfant.exitCode(), 0);
    const QString fautes = QString::fromUtf8(enfant.readAllStandardOutput());
    QVERIFY2(fautes.isEmpty(), qPrintable(QStringLiteral("at scale %1:\n%2").arg(echelle).arg(fautes)));
}

void TestEchelleFenetres::redimensionnable_data()
{
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<bool>("fixe");
    QTest::addColumn<QSize>("attendue");

    const QSize zone = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize place = zone - CadreHabituel;
    QTest::newRow("qui tient") << QSize(300, 200) << false << QSize(300, 200);
    QTest::newRow("trop haute") << QSize(300, zone.height() + 100) << false << QSize(300, place.height());
    QTest::newRow("trop grande") << zone + QSize(50, 50) << false << place;
    // The seed's windows keep their size: only moved.
    QTest::newRow("fixe") << zone + QSize(50, 50) << true << zone + QSize(50, 50);
}

// A window that can be resized and is larger than the screen's available
// area is made to fit it as it opens, and opens inside it.
void TestEchelleFenetres::redimensionnable()
{
    QFETCH(QSize, taille);
    QFETCH(bool, fixe);
    QFETCH(QSize, attendue);

    QWidget fenetre;
    if (fixe)
        fenetre.setFixedSize(taille);
    else
        fenetre.resize(taille);
    CentrerFenetre(fenetre);
    QCOMPARE(fenetre.size(), attendue);
    const QRect zone = fenetre.screen()->availableGeometry();
    if (!fixe)
        QVERIFY(zone.contains(QRect(fenetre.pos(), fenetre.size() + CadreHabituel)));
    QCOMPARE(fenetre.pos().x() >= zone.x() && fenetre.pos().y() >= zone.y(), true);
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (qEnvironmentVariableIsSet(VariableEnfant))
        return JouerEnfant();
    TestEchelleFenetres test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_echelle_fenetres.moc"
