// The names the save dialog proposes: one form for every window, to the
// second, and never a name a file already has.
#include "core/fichiers/nom_fichier.h"
#include "core/fichiers/tableau_caracteristique.h"
#include "core/fichiers/tableau_echantillonnage.h"
#include "core/fichiers/tableau_mesures.h"

#include <QSet>
#include <QTest>

// The dated-name rows are computed when the data is built; nomLibre feeds NomLibre a set of names
// standing for the existing files.
class TestNomFichier : public QObject {
    Q_OBJECT
private slots:
    void nomDate_data();
    void nomDate();
    void nomLibre_data();
    void nomLibre();
};

void TestNomFichier::nomDate_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("attendu");

    const QDateTime matin(QDate(2026, 3, 7), QTime(9, 5, 59));
    // 999 ms past 17:42:00 still gives "17h42m00": milliseconds are dropped, not rounded.
    const QDateTime soir(QDate(2026, 12, 13), QTime(17, 42, 0, 999));
    // Every name follows prefix-year-month-day-hours h minutes m seconds, with zero-padded fields,
    // then the extension.
    QTest::newRow("measurements") << NomFichierMesures(matin) << "mesures-2026-03-07-09h05m59.csv";
    QTest::newRow("whole minute, milliseconds left out")
        << NomFichierMesures(soir) << "mesures-2026-12-13-17h42m00.csv";
    QTest::newRow("characteristic") << NomFichierCaracteristique(matin, QStringLiteral("png"))
                                    << "caracteristique-2026-03-07-09h05m59.png";
    QTest::newRow("samples") << NomFichierEchantillons(soir, QStringLiteral("csv"))
                             << "echantillons-2026-12-13-17h42m00.csv";
    QTest::newRow("spectrum") << NomFichierSpectre(matin) << "spectre-2026-03-07-09h05m59.csv";
    QTest::newRow("signal") << NomFichierDate(QStringLiteral("signal"), soir, QStringLiteral("csv"))
                            << "signal-2026-12-13-17h42m00.csv";
}

void TestNomFichier::nomDate()
{
    QFETCH(QString, nom);
    QFETCH(QString, attendu);
    QCOMPARE(nom, attendu);
}

void TestNomFichier::nomLibre_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QStringList>("pris");
    QTest::addColumn<QString>("propose");

    const QString nom = QStringLiteral("mesures-2026-03-07-09h05m59.csv");
    // A neighbouring second does not clash, so the name is kept.
    QTest::newRow("free") << nom << QStringList{QStringLiteral("mesures-2026-03-07-09h05m58.csv")} << nom;
    QTest::newRow("taken") << nom << QStringList{nom} << "mesures-2026-03-07-09h05m59 (2).csv";
    QTest::newRow("taken twice") << nom << QStringList{nom, QStringLiteral("mesures-2026-03-07-09h05m59 (2).csv")}
                                 << "mesures-2026-03-07-09h05m59 (3).csv";
    // Numbering starts at 2 and takes the first free number, so a free (2) is used even when (3)
    // is taken.
    QTest::newRow("a gap is used") << nom
                                   << QStringList{nom, QStringLiteral("mesures-2026-03-07-09h05m59 (3).csv")}
                                   << "mesures-2026-03-07-09h05m59 (2).csv";
    // Only the exact name counts as taken; a numbered copy alone does not move the proposal.
    QTest::newRow("only a suffixed one taken")
        << nom << QStringList{QStringLiteral("mesures-2026-03-07-09h05m59 (2).csv")} << nom;
    QTest::newRow("another extension does not count")
        << nom << QStringList{QStringLiteral("mesures-2026-03-07-09h05m59.png")} << nom;
    // The number goes before the last dot only, so "a.b.pdf" becomes "a.b (2).pdf".
    QTest::newRow("dots before the extension") << "a.b.pdf" << QStringList{"a.b.pdf"} << "a.b (2).pdf";
    QTest::newRow("no extension") << "signal" << QStringList{"signal"} << "signal (2)";
    // A name made only of a dot and letters is treated as having no extension: the number goes at
    // the end.
    QTest::newRow("leading dot") << ".png" << QStringList{".png"} << ".png (2)";
}

void TestNomFichier::nomLibre()
{
    QFETCH(QString, nom);
    QFETCH(QStringList, pris);
    QFETCH(QString, propose);
    const QSet<QString> existants(pris.begin(), pris.end());
    // The predicate answers whether a candidate is already taken; NomLibre asks it about each name
    // it tries.
    QCOMPARE(NomLibre(nom, [&](const QString &candidat) { return existants.contains(candidat); }), propose);
}

QTEST_GUILESS_MAIN(TestNomFichier)
#include "test_nom_fichier.moc"
