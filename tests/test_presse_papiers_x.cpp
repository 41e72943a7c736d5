/*
 * Checks what the copy-measurements and copy-graph actions put on the X clipboard, read back with
 * xclip as another program would read it. The parent case starts this same test binary under
 * xvfb-run, once per locale, with a marker variable set, and runs only the two child cases. Those
 * cases fill the acquisition window with 500 samples, copy, and read the clipboard back. The
 * parent passes when the child exits with 0 and its log shows both child cases as passed; it skips
 * when xvfb-run or xclip is not installed.
 */
#include "acquisition/fenetre_acquis.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "generator/fenetre_cna.h"

#include <QAction>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// What the two copies put on the clipboard, as another program reads it:
// xclip, under a real X server, in a C and a French locale.

namespace {

// Its presence in the environment marks the child run; the parent case and the child cases each
// skip when run in the other role.
constexpr char VariableEnfant[] = "MIVOR_TEST_PRESSE_PAPIERS_ENFANT";

bool EstEnfant()
{
    return qEnvironmentVariableIsSet(VariableEnfant);
}

// The clipboard as xclip reads it, in the given form. The event loop runs
// meanwhile: the program serves the clipboard to whoever asks.
QByteArray LireParXclip(const QString &forme)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), forme, QStringLiteral("-o")});
    // qWaitFor keeps the event loop running, which a blocking waitForFinished would not; after 20
    // seconds the result is empty.
    if (!QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 20000))
        return {};
    // A nonzero exit also gives an empty array, so callers get either the clipboard bytes or
    // nothing.
    return xclip.exitCode() == 0 ? xclip.readAllStandardOutput() : QByteArray();
}

void MesureComplete()
{
    FenetreAcquis &f = Acquis();
    f.h1->trigger();
    // Each Timer_Timer call, made directly, takes the EtatCommun.ValeurEntree set just before it
    // as the next sample.
    f.BoutonMesure_Click();
    for (int i = 0; i < 500; ++i) {
        // (i * 37 + 11) % 256 spreads the codes over 0 to 255: 11, 48, 85 and so on.
        EtatCommun.ValeurEntree = (i * 37 + 11) % 256;
        f.Timer_Timer();
    }
}

} // namespace

class TestPressePapiersX : public QObject {
    Q_OBJECT
private slots:
    void parAutreProgramme_data();
    void parAutreProgramme();
    // Run by the cases above, in a child process under X.
    void enfant_mesures();
    void enfant_graphiques();
};

void TestPressePapiersX::parAutreProgramme_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C.UTF-8";
    QTest::newRow("fr_FR") << "fr_FR.UTF-8";
}

void TestPressePapiersX::parAutreProgramme()
{
    QFETCH(QString, locale);
    if (EstEnfant())
        QSKIP("the child runs its own cases");
    for (const char *outil : {"xvfb-run", "xclip"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(outil)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(outil))));

    QProcess enfant;
    // Merged channels, so that the whole log can serve as the failure message.
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    // The variables go through env, so that xvfb-run keeps the usual PATH.
    enfant.start(QStringLiteral("xvfb-run"),
                 {QStringLiteral("-a"), QStringLiteral("env"), QStringLiteral("QT_QPA_PLATFORM=xcb"),
                  QStringLiteral("LC_ALL=") + locale, QString::fromLatin1(VariableEnfant) + QStringLiteral("=1"),
                  QCoreApplication::applicationFilePath(), QStringLiteral("enfant_mesures"),
                  QStringLiteral("enfant_graphiques")});
    QVERIFY2(enfant.waitForFinished(120000), "the child test did not finish");
    const QByteArray sortie = enfant.readAll();
    QVERIFY2(enfant.exitStatus() == QProcess::NormalExit && enfant.exitCode() == 0, sortie.constData());
    // The child's own log must show each child case as passed, not skipped.
    for (const char *cas : {"enfant_mesures", "enfant_graphiques"})
        QVERIFY2(sortie.contains(QByteArray("PASS   : TestPressePapiersX::") + cas), sortie.constData());
}

void TestPressePapiersX::enfant_mesures()
{
    if (!EstEnfant())
        QSKIP("run by parAutreProgramme under X");
    // The decimal separator follows LC_ALL: a comma in the French run.
    const bool francais = qEnvironmentVariable("LC_ALL").startsWith(QStringLiteral("fr_FR"));
    const QChar decimale = francais ? u',' : u'.';
    MesureComplete();
    Acquis().CopierMesures->trigger();

    const QString texte = QString::fromUtf8(LireParXclip(QStringLiteral("UTF8_STRING")));
    const QStringList lignes = texte.split(u'\n', Qt::SkipEmptyParts);
    // Two header lines, one for names and one for units, then one line per sample.
    QCOMPARE(lignes.size(), 502);
    QCOMPARE(lignes[0], QStringLiteral("t\tN\tU"));
    QCOMPARE(lignes[1], QStringLiteral("s\t\tV"));
    const std::vector<Echantillon> &points = Acquis().Mesures().Echantillons();
    for (int i = 0; i < 500; ++i) {
        const Echantillon &point = points[std::size_t(i)];
        const QStringList champs = lignes[i + 2].split(u'\t');
        // Each line holds the time with 4 decimals, the code, and the voltage code * 5 / 255 with
        // 3 decimals; a code of 11 gives 0.216, or 0,216 in French.
        QCOMPARE(champs, (QStringList{QString::number(point.t, 'f', 4).replace(u'.', decimale),
                                      QString::number(point.valeur),
                                      QString::number(point.valeur * 5.0 / 255, 'f', 3).replace(u'.', decimale)}));
    }
    // Unloaded so that the next child case starts from a fresh window.
    DechargerAcquis();
}

void TestPressePapiersX::enfant_graphiques()
{
    if (!EstEnfant())
        QSKIP("run by parAutreProgramme under X");
    MesureComplete();
    Acquis().CopierGraphique->trigger();
    // The clipboard must offer a PNG form before that form is read.
    QVERIFY(LireParXclip(QStringLiteral("TARGETS")).contains("image/png"));
    const QImage acquisition = QImage::fromData(LireParXclip(QStringLiteral("image/png")), "PNG");
    QVERIFY(!acquisition.isNull());
    // The copied picture is a whole multiple of the on-screen graph's width, and at least three
    // times that width.
    QCOMPARE(acquisition.width() % Acquis().ImageGraphe->Image().width(), 0);
    QVERIFY(acquisition.width() >= 3 * Acquis().ImageGraphe->Image().width());
    DechargerAcquis();

    Cna().CopierGraphique->trigger();
    const QImage generateur = QImage::fromData(LireParXclip(QStringLiteral("image/png")), "PNG");
    QVERIFY(!generateur.isNull());
    QCOMPARE(generateur.width() % Cna().ImageGraphe->Image().width(), 0);
    QVERIFY(generateur.width() >= 3 * Cna().ImageGraphe->Image().width());
    DechargerCna();
}

QTEST_MAIN(TestPressePapiersX)
#include "test_presse_papiers_x.moc"
