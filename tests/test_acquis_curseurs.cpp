#include "acquisition/fenetre_acquis.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/graphe_svg.h"
#include "core/graphe/rendu_graphe.h"
#include "core/graphe/surface_graphe.h"
#include "core/kestal/kestal.h"
#include "main_window/fenetre_menu.h"
#include "support/graphes.h"
#include "support/pseudo_terminal.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

const QRgb Rouge = 0xFF0000;
const QRgb Bleu = 0x0000FF;
const QRgb Magenta = 0xFF00FF;
const QRgb Noir = 0x000000;

// The ramp the box sends: sample i reads i / 2, so that at 3 bits the plotted
// value climbs by one step every 64 samples.
int Rampe(int i)
{
    return i / 2;
}

FenetreAcquis &F()
{
    return Acquis();
}

QRgb Rgb(const QImage &image, const QPoint &pixel)
{
    return image.pixel(pixel) & RGB_MASK;
}

QPoint Pixel(double x, double y)
{
    return F().ImageGraphe->VersPixel(x, y);
}

QString Lecture()
{
    return F().LectureCurseur->isVisible() ? F().LectureCurseur->toPlainText() : QString();
}

// What the readout must say, computed here from the kept sample: three
// decimals and the locale's separator.
QString Decimales(double x)
{
    return QLocale().toString(x, 'f', 3);
}

QString LectureAttendue(int n)
{
    const Echantillon &e = F().Mesures().Echantillons().at(static_cast<std::size_t>(n));
    return QStringLiteral("t = %1 s  N = %2 (%3)  U = %4 V")
        .arg(Decimales(e.t))
        .arg(e.valeur)
        .arg(e.valeur, 8, 2, QChar(u'0'))
        .arg(Decimales(e.valeur * 5.0 / 255));
}

// Every row from one sample to the next, one x apart, has a red pixel in
// their two columns: the step between them is drawn.
bool SansTrou(const QImage &image, const QPoint &de, const QPoint &a)
{
    for (int y = qMin(de.y(), a.y()); y <= qMax(de.y(), a.y()); ++y) {
        if (Rgb(image, QPoint(de.x(), y)) != Rouge && Rgb(image, QPoint(a.x(), y)) != Rouge)
            return false;
    }
    return true;
}

void Cliquer(double x, double y, Qt::MouseButton bouton = Qt::LeftButton,
             Qt::KeyboardModifiers touches = Qt::NoModifier)
{
    QTest::mouseClick(F().ImageGraphe, bouton, touches, Pixel(x, y));
}

} // namespace

class TestAcquisCurseurs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clic_placeA_data();
    void clic_placeA();
    void clicB_ecarts_data();
    void clicB_ecarts();
    void clavier();
    void retires_data();
    void retires();
    void pendantLaMesure_rien();
    void quanta_data();
    void quanta();
    void relier_option();
    void relier_pixels();
    void relier_enDirect();
    void lecture_accessible();
    void imageExportee();

private:
    // A run on the line: each reading written on the pseudo-terminal and
    // taken by the main window before the sample, the graduation ticking as
    // the 1-hour base does (one tick every two samples, a mark every 60
    // ticks: at x = 171, 291, 411 and 531); stopped after nombre samples, or
    // complete at 500.
    void Mesurer(const QString &resolution, int nombre);

    PseudoTerminal m_boitier;
};

void TestAcquisCurseurs::initTestCase()
{
    QVERIFY(m_boitier.EstPret());
    qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
    Main();
    QVERIFY(Menu().MSComm1.EstOuvert());
}

void TestAcquisCurseurs::init()
{
    DechargerAcquis();
    F().show();
    QVERIFY(QTest::qWaitForWindowExposed(&F()));
}

void TestAcquisCurseurs::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestAcquisCurseurs::Mesurer(const QString &resolution, int nombre)
{
    // The slowest base keeps the real timers quiet.
    F().findChild<QAction *>(QStringLiteral("h1"))->trigger();
    F().findChild<QAction *>(resolution)->trigger();
    F().BoutonMesure_Click();
    for (int i = 0; i < nombre; ++i) {
        if (i > 0 && i % 2 == 0)
            F().TimerEchelle_Timer();
        const int lecture = Rampe(i);
        QVERIFY(m_boitier.Ecrire(QByteArray(1, static_cast<char>(lecture))));
        QTRY_COMPARE(EtatCommun.ValeurEntree, lecture);
        F().Timer_Timer();
    }
    if (nombre < 500)
        F().BoutonAnnulStop_Click();
    QVERIFY(!F().Timer->isActive());
    QCOMPARE(F().Mesures().Echantillons().size(), static_cast<std::size_t>(nombre));
}

void TestAcquisCurseurs::clic_placeA_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("attendu");

    QTest::newRow("C") << "C" << 188.0 << 137;
    QTest::newRow("fr_FR") << "fr_FR" << 188.0 << 137;
    QTest::newRow("fr_FR, left of the curve") << "fr_FR" << 20.0 << 0;
    QTest::newRow("fr_FR, right end") << "fr_FR" << 600.0 << 499;
}

void TestAcquisCurseurs::clic_placeA()
{
    QFETCH(QString, locale);
    QFETCH(double, x);
    QFETCH(int, attendu);
    QLocale::setDefault(QLocale(locale));

    Mesurer(QStringLiteral("Huit"), 500);
    QVERIFY(!F().LectureCurseur->isVisible());
    Cliquer(x, 250);

    QCOMPARE(F().CurseursPlaces().a, std::optional<int>(attendu));
    QCOMPARE(F().CurseursPlaces().b, std::optional<int>());
    QCOMPARE(F().Mesures().Echantillons().at(static_cast<std::size_t>(attendu)).valeur, Rampe(attendu));
    QCOMPARE(Lecture(), LectureAttendue(attendu));
    if (locale == u"fr_FR")
        QVERIFY(Lecture().contains(u',') && !Lecture().contains(u'.'));
    QVERIFY(F().ImageGraphe->hasFocus());

    // On screen: a blue line along the sample's x, the point itself left red
    // inside its marker; the retained image keeps only the curve.
    const double xA = 51 + attendu;
    const double yA = 390 - (Rampe(attendu));
    const QImage ecran = SaisieGraphe(*F().ImageGraphe);
    QCOMPARE(Rgb(ecran, Pixel(xA, 200)), Bleu);
    QCOMPARE(Rgb(ecran, Pixel(xA, yA)), Rouge);
    QCOMPARE(Rgb(ecran, Pixel(xA + 3, yA)), Bleu);
    QCOMPARE(F().ImageGraphe->Couleur(xA, 200), QRgb(0xFFFFFF));
}

void TestAcquisCurseurs::clicB_ecarts_data()
{
    QTest::addColumn<int>("bouton");
    QTest::addColumn<int>("touches");
    QTest::newRow("Shift+click") << int(Qt::LeftButton) << int(Qt::ShiftModifier);
    QTest::newRow("right button") << int(Qt::RightButton) << int(Qt::NoModifier);
}

void TestAcquisCurseurs::clicB_ecarts()
{
    QFETCH(int, bouton);
    QFETCH(int, touches);
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));

    Mesurer(QStringLiteral("Huit"), 500);
    Cliquer(151, 300);
    Cliquer(351, 300, static_cast<Qt::MouseButton>(bouton), Qt::KeyboardModifiers(touches));

    QCOMPARE(F().CurseursPlaces().a, std::optional<int>(100));
    QCOMPARE(F().CurseursPlaces().b, std::optional<int>(300));
    const auto &e = F().Mesures().Echantillons();
    QCOMPARE(e[300].valeur - e[100].valeur, 100);
    const QString ecarts = QStringLiteral("Δt = %1 s  ΔN = 100 (100 quanta à 8 bits)  ΔU = 1,961 V")
                               .arg(Decimales(e[300].t - e[100].t));
    QCOMPARE(Lecture(), LectureAttendue(100) + u'\n' + ecarts);
    const QImage ecran = SaisieGraphe(*F().ImageGraphe);
    QCOMPARE(Rgb(ecran, Pixel(151, 150)), Bleu);
    QCOMPARE(Rgb(ecran, Pixel(351, 150)), Magenta);
}

void TestAcquisCurseurs::clavier()
{
    Mesurer(QStringLiteral("Huit"), 500);
    F().ImageGraphe->setFocus();
    QTest::keyClick(F().ImageGraphe, Qt::Key_Right);
    QCOMPARE(F().CurseursPlaces().a, std::optional<int>(0));
    QTest::keyClick(F().ImageGraphe, Qt::Key_Right);
    QTest::keyClick(F().ImageGraphe, Qt::Key_Right);
    QTest::keyClick(F().ImageGraphe, Qt::Key_Left);
    QCOMPARE(F().CurseursPlaces().a, std::optional<int>(1));
    QCOMPARE(Lecture(), LectureAttendue(1));

    QTest::keyClick(F().ImageGraphe, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(F().CurseursPlaces().b, std::optional<int>(499));
    QTest::keyClick(F().ImageGraphe, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(F().CurseursPlaces().b, std::optional<int>(499));
    QTest::keyClick(F().ImageGraphe, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(F().CurseursPlaces().b, std::optional<int>(498));
    QCOMPARE(F().CurseursPlaces().a, std::optional<int>(1));
    QVERIFY(Lecture().startsWith(LectureAttendue(1) + QStringLiteral("\nΔt = ")));

    // Escape takes the cursors away and leaves the window and its record.
    QTest::keyClick(F().ImageGraphe, Qt::Key_Escape);
    QCOMPARE(F().CurseursPlaces().a, std::optional<int>());
    QCOMPARE(F().CurseursPlaces().b, std::optional<int>());
    QVERIFY(!F().LectureCurseur->isVisible());
    QVERIFY(F().isVisible());
    QCOMPARE(F().Mesures().Echantillons().size(), std::size_t(500));
    const QImage ecran = SaisieGraphe(*F().ImageGraphe);
    QCOMPARE(ecran.convertToFormat(QImage::Format_RGB32), F().ImageGraphe->Image().convertToFormat(QImage::Format_RGB32));

    // Enter still starts a run from the graph.
    QTest::keyClick(F().ImageGraphe, Qt::Key_Return);
    QVERIFY(F().Timer->isActive());
    F().BoutonAnnulStop_Click();
}

void TestAcquisCurseurs::retires_data()
{
    QTest::addColumn<QString>("moyen");
    QTest::newRow("Mesure") << "Mesure";
    QTest::newRow("a resolution") << "Quatre";
    QTest::newRow("a time base") << "s10";
}

void TestAcquisCurseurs::retires()
{
    QFETCH(QString, moyen);
    Mesurer(QStringLiteral("Huit"), 200);
    Cliquer(100, 300);
    Cliquer(200, 300, Qt::LeftButton, Qt::ShiftModifier);
    QVERIFY(!Lecture().isEmpty());

    if (moyen == u"Mesure")
        F().BoutonMesure->click();
    else
        F().findChild<QAction *>(moyen)->trigger();

    QCOMPARE(F().CurseursPlaces().a, std::optional<int>());
    QCOMPARE(F().CurseursPlaces().b, std::optional<int>());
    QVERIFY(!F().LectureCurseur->isVisible());
    QCOMPARE(F().ImageGraphe->Surimpression().NombreOperations(), 0);
    F().BoutonAnnulStop_Click();
}

void TestAcquisCurseurs::pendantLaMesure_rien()
{
    F().findChild<QAction *>(QStringLiteral("h1"))->trigger();
    F().BoutonMesure_Click();
    for (int i = 0; i < 50; ++i)
        F().Timer_Timer();
    Cliquer(80, 300);
    QTest::keyClick(F().ImageGraphe, Qt::Key_Right);
    QCOMPARE(F().CurseursPlaces().a, std::optional<int>());
    QVERIFY(!F().LectureCurseur->isVisible());
    F().BoutonAnnulStop_Click();
    // Nor on the strip of buttons, over the graph.
    Cliquer(80, 100);
    QCOMPARE(F().CurseursPlaces().a, std::optional<int>());
    Cliquer(80, 300);
    QCOMPARE(F().CurseursPlaces().a, std::optional<int>(29));
}

void TestAcquisCurseurs::quanta_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("ecart");

    // Plateaus at 3 bits: 32 from sample 64, 64 from 128 ... 160 from 320.
    QTest::newRow("one step") << 100 << 150 << QStringLiteral("ΔN = 32 (1 quantum à 3 bits)  ΔU = 0,627 V");
    QTest::newRow("four steps") << 100 << 350 << QStringLiteral("ΔN = 128 (4 quanta à 3 bits)  ΔU = 2,510 V");
    QTest::newRow("same plateau") << 100 << 120 << QStringLiteral("ΔN = 0 (0 quantum à 3 bits)  ΔU = 0,000 V");
    QTest::newRow("one step down") << 150 << 100 << QStringLiteral("ΔN = -32 (-1 quantum à 3 bits)  ΔU = -0,627 V");
}

void TestAcquisCurseurs::quanta()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, ecart);
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));

    Mesurer(QStringLiteral("Trois"), 400);
    Cliquer(51 + a, 300);
    Cliquer(51 + b, 300, Qt::RightButton);
    const QStringList lignes = Lecture().split(u'\n');
    QCOMPARE(lignes.size(), 2);
    QVERIFY2(lignes[1].endsWith(ecart), qPrintable(lignes[1]));
}

void TestAcquisCurseurs::relier_option()
{
    const QList<QAction *> reglages = F().Reglage->actions();
    QCOMPARE(reglages.size(), 4);
    QVERIFY(reglages[2]->isSeparator());
    QCOMPARE(reglages[3], F().RelierPoints);
    QCOMPARE(F().RelierPoints->text(), QStringLiteral("Relier les points"));
    QVERIFY(F().RelierPoints->isCheckable());
    QVERIFY(!F().RelierPoints->isChecked());

    F().RelierPoints->trigger();
    QVERIFY(F().RelierPoints->isChecked());
    DechargerAcquis();
    QVERIFY(!F().RelierPoints->isChecked());
}

// Unchecked, the run gives today's points, and unchecking after checking
// gives them back pixel for pixel; checked, a line two pixels wide joins
// the samples across the steps.
void TestAcquisCurseurs::relier_pixels()
{
    Mesurer(QStringLiteral("Trois"), 500);
    const QImage points = F().ImageGraphe->Image().copy();
    int rouges = 0;
    for (int y = 0; y < points.height(); ++y)
        for (int x = 0; x < points.width(); ++x)
            rouges += (points.pixel(x, y) & RGB_MASK) == Rouge;
    QCOMPARE(rouges, 500);
    // The step from 0 to 32 between samples 63 and 64.
    QVERIFY(F().ImageGraphe->Couleur(114, 374) != Rouge);
    for (const double x : {171, 291, 411, 531})
        QCOMPARE(Rgb(points, Pixel(x, 385)), Noir);

    F().RelierPoints->trigger();
    const QImage reliee = F().ImageGraphe->Image().copy();
    QVERIFY(reliee != points);
    QVERIFY(SansTrou(reliee, Pixel(114, 390), Pixel(115, 358)));
    // Two pixels wide along a plateau, on the sample's row and the one above.
    const QPoint plateau = Pixel(200, 390 - 64);
    QCOMPARE(Rgb(reliee, plateau), Rouge);
    QCOMPARE(Rgb(reliee, plateau - QPoint(0, 1)), Rouge);
    QVERIFY(Rgb(reliee, plateau + QPoint(0, 1)) != Rouge);
    QVERIFY(Rgb(reliee, plateau - QPoint(0, 2)) != Rouge);
    // Drawn again at twice the density from the record: four device pixels.
    QPixmap double_(F().ImageGraphe->contentsRect().size() * 2);
    double_.setDevicePixelRatio(2);
    F().ImageGraphe->render(&double_, QPoint(), QRegion(F().ImageGraphe->contentsRect()), QWidget::DrawWindowBackground);
    const QImage fine = double_.toImage();
    int epaisseur = 0;
    for (int y = plateau.y() * 2 - 6; y <= plateau.y() * 2 + 6; ++y)
        epaisseur += (fine.pixel(plateau.x() * 2, y) & RGB_MASK) == Rouge;
    QCOMPARE(epaisseur, 4);
    // The marks and labels come back too.
    for (const double x : {171, 291, 411, 531})
        QCOMPARE(Rgb(reliee, Pixel(x, 385)), Noir);

    // Unchecking restores today's picture exactly.
    F().RelierPoints->trigger();
    QCOMPARE(F().ImageGraphe->Image(), points);
}

void TestAcquisCurseurs::relier_enDirect()
{
    F().RelierPoints->trigger();
    // A lone first sample shows as a dot as wide as the line.
    EtatCommun.ValeurEntree = 100;
    F().BoutonMesure_Click();
    F().Timer_Timer();
    F().BoutonAnnulStop_Click();
    QCOMPARE(Rgb(F().ImageGraphe->Image(), Pixel(51, 290)), Rouge);
    QCOMPARE(Rgb(F().ImageGraphe->Image(), Pixel(51, 290) - QPoint(1, 1)), Rouge);

    Mesurer(QStringLiteral("Trois"), 100);
    const QImage direct = F().ImageGraphe->Image().copy();
    QVERIFY(SansTrou(direct, Pixel(114, 390), Pixel(115, 358)));
    // What the run drew live is what the record draws again.
    F().RelierPoints->trigger();
    F().RelierPoints->trigger();
    QCOMPARE(F().ImageGraphe->Image(), direct);
}

void TestAcquisCurseurs::lecture_accessible()
{
    Mesurer(QStringLiteral("Huit"), 50);
    Cliquer(60, 300);
    QAccessibleInterface *lecture = QAccessible::queryAccessibleInterface(F().LectureCurseur);
    QVERIFY(lecture);
    QCOMPARE(lecture->text(QAccessible::Name), QStringLiteral("Lecture du curseur"));
    QVERIFY(lecture->state().readOnly);
    QVERIFY(lecture->textInterface());
    QCOMPARE(lecture->textInterface()->text(0, lecture->textInterface()->characterCount()), LectureAttendue(9));
    // Tab reaches the graph and the readout after the buttons, and the
    // window still opens on "Mesure".
    F().ImageGraphe->setFocus();
    QTest::keyClick(F().ImageGraphe, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), F().LectureCurseur);
    QTest::keyClick(F().LectureCurseur, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), F().BoutonMesure);
    QCOMPARE(F().LectureCurseur->toPlainText(), LectureAttendue(9));
    DechargerAcquis();
    F().show();
    QVERIFY(QTest::qWaitForWindowActive(&F()));
    QCOMPARE(QApplication::focusWidget(), F().BoutonMesure);
}

// Pictures of the graph show the cursors and their readout while they are
// placed, neither once they are removed.
void TestAcquisCurseurs::imageExportee()
{
    Mesurer(QStringLiteral("Huit"), 50);
    Cliquer(60, 300);
    const auto peindre = [] {
        const SourceGraphe source = F().Graphique();
        QImage image(source.taille * 2, QImage::Format_RGB32);
        QPainter peintre(&image);
        peintre.scale(2, 2);
        PeindreGraphe(peintre, source);
        int bleus = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                bleus += Rgb(image, QPoint(x, y)) == Bleu;
        return std::pair{bleus, QString::fromUtf8(SvgGraphe(source)).remove(u' ')};
    };
    const auto [avec, svgAvec] = peindre();
    QVERIFY(avec > 100);
    QVERIFY(svgAvec.contains(u'>' + LectureAttendue(9).remove(u' ') + u'<'));

    QTest::keyClick(F().ImageGraphe, Qt::Key_Escape);
    const auto [sans, svgSans] = peindre();
    QCOMPARE(sans, 0);
    QVERIFY(!svgSans.contains(QStringLiteral(">t=")));
}

QTEST_MAIN(TestAcquisCurseurs)
#include "test_acquis_curseurs.moc"
