/*
 * Checks how acquired measurements are turned into text, the name of the file they are saved
 * under, and how that file is written. Each sample becomes one line after two header lines. The
 * separators and line ends depend on the format and the locale. The file writer must either
 * replace a file's bytes exactly or refuse and give its reason.
 */
#include "core/fichiers/ecriture_fichier.h"
#include "core/fichiers/tableau_mesures.h"
#include "core/fichiers/tableau_texte.h"
#include "core/mesure/mesures_acquis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Needed so that Echantillon can be a column type in the data rows of lignes_data.
Q_DECLARE_METATYPE(Echantillon)

namespace {

// Builds a measurement set from the given samples, in order; Commencer is called once, with an
// empty argument, before any Ajouter.
MesuresAcquis Mesures(const std::vector<Echantillon> &echantillons)
{
    MesuresAcquis mesures;
    mesures.Commencer({});
    for (const Echantillon &echantillon : echantillons)
        mesures.Ajouter(echantillon);
    return mesures;
}

// A file that cannot be opened reads as an empty array, so a comparison with the expected content
// then fails instead of stopping the test.
QByteArray Lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

} // namespace

class TestTableauMesures : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void lignes_data();
    void lignes();
    void troisPoints_uneLigneChacun();
    void nomDuFichier();
    void ecriture_octetsExacts();
    void ecriture_impossible_data();
    void ecriture_impossible();
};

void TestTableauMesures::formats_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("pressePapiers");

    // Each '|' stands for a line end: CRLF in the file, LF on the clipboard. Locales whose decimal
    // separator is a comma put ';' between fields in the file, while the clipboard uses tabs in
    // every locale.
    QTest::newRow("C") << QLocale::c() << "t,N,U|s,,V|" << "t\tN\tU|s\t\tV|";
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France) << "t;N;U|s;;V|" << "t\tN\tU|s\t\tV|";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "t;N;U|s;;V|" << "t\tN\tU|s\t\tV|";
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "t,N,U|s,,V|" << "t\tN\tU|s\t\tV|";
}

void TestTableauMesures::formats()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, fichier);
    QFETCH(QString, pressePapiers);

    // With no samples, the text is only the two header lines.
    const MesuresAcquis vide = Mesures({});
    QCOMPARE(TexteMesures(vide, FormatFichier(locale)), QString(fichier).replace(u'|', QStringLiteral("\r\n")));
    QCOMPARE(TexteMesures(vide, FormatPressePapiers(locale)), QString(pressePapiers).replace(u'|', u'\n'));
}

void TestTableauMesures::lignes_data()
{
    QTest::addColumn<Echantillon>("echantillon");
    QTest::addColumn<QString>("C");
    QTest::addColumn<QString>("francais");

    // Time is rounded to four decimals and volts to three: 0.0010734 gives 0.0011, and 100 × 5/255
    // = 1.9608 gives 1.961.
    QTest::newRow("first tick") << Echantillon{0.0010734, 100, 100} << "0.0011,100,1.961" << "0,0011;100;1,961";
    QTest::newRow("tenths of a ms rounded") << Echantillon{12.34567, 255, 255} << "12.3457,255,5.000"
                                            << "12,3457;255;5,000";
    QTest::newRow("nothing received") << Echantillon{0.5, 0, 0} << "0.5000,0,0.000" << "0,5000;0;0,000";
    // The N written is the sample's third value, 224, not its second, 255, and the volts follow
    // it: 224 × 5/255 = 4.392.
    QTest::newRow("masked: the plotted value") << Echantillon{1.25, 255, 224} << "1.2500,224,4.392"
                                               << "1,2500;224;4,392";
    // 3599.99996 rounds up to 3600.0000, which is written with no thousands separator, even in
    // French.
    QTest::newRow("an hour, no group separator") << Echantillon{3599.99996, 128, 128} << "3600.0000,128,2.510"
                                                 << "3600,0000;128;2,510";
}

void TestTableauMesures::lignes()
{
    QFETCH(Echantillon, echantillon);
    QFETCH(QString, C);
    QFETCH(QString, francais);

    const MesuresAcquis mesures = Mesures({echantillon});
    const QLocale fr(QLocale::French, QLocale::France);
    // Index 2 is the first data line, after the two header lines; value() gives an empty string if
    // that line is missing, so the comparison fails rather than crashing.
    QCOMPARE(LignesMesures(mesures, FormatFichier(QLocale::c())).value(2), C);
    QCOMPARE(LignesMesures(mesures, FormatFichier(fr)).value(2), francais);
    // The clipboard keeps each locale's number form and only swaps the field separator for a tab.
    QCOMPARE(LignesMesures(mesures, FormatPressePapiers(fr)).value(2), QString(francais).replace(u';', u'\t'));
    QCOMPARE(LignesMesures(mesures, FormatPressePapiers(QLocale::c())).value(2), QString(C).replace(u',', u'\t'));
}

void TestTableauMesures::troisPoints_uneLigneChacun()
{
    const std::vector<Echantillon> points{{0.001, 10, 10}, {0.0021, 20, 20}, {0.003, 30, 30}};
    const QStringList lignes = LignesMesures(Mesures(points), FormatFichier(QLocale::c()));
    // Two header lines plus one line per sample make five; the text ends every line with CRLF, the
    // last one included, so it holds five CRLFs.
    QCOMPARE(lignes.size(), 5);
    QCOMPARE(lignes.mid(2), (QStringList{"0.0010,10,0.196", "0.0021,20,0.392", "0.0030,30,0.588"}));
    QCOMPARE(TexteMesures(Mesures(points), FormatFichier(QLocale::c())).count(QStringLiteral("\r\n")), 5);
}

void TestTableauMesures::nomDuFichier()
{
    // Every field is zero-padded, and a time given without seconds is written as 00.
    QCOMPARE(NomFichierMesures(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 59))),
             QStringLiteral("mesures-2026-03-07-09h05m59.csv"));
    QCOMPARE(NomFichierMesures(QDateTime(QDate(2026, 12, 13), QTime(17, 42))),
             QStringLiteral("mesures-2026-12-13-17h42m00.csv"));
}

void TestTableauMesures::ecriture_octetsExacts()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("mesures.csv"));
    const QByteArray contenu = QStringLiteral("t;N;U\r\ns;;V\r\n0,001;100;1,961\r\n").toUtf8();
    QString raison;
    // Writing older content first checks that the second write replaces the file instead of
    // appending to it.
    QVERIFY(EcrireFichier(chemin, QByteArray("an older file"), raison));
    QVERIFY(EcrireFichier(chemin, contenu, raison));
    // UTF-8 without a byte-order mark: the file is the text, byte for byte.
    QCOMPARE(Lire(chemin), contenu);
    // Only the target file remains, with no temporary or backup file left beside it.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("mesures.csv")});
}

void TestTableauMesures::ecriture_impossible_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("raison");
    // The reasons come back in French and must match word for word.
    QTest::newRow("folder that does not exist") << "absent/mesures.csv" << "le dossier n'existe pas";
    QTest::newRow("a folder, not a file") << "dossier" << "ce nom est celui d'un dossier";
}

void TestTableauMesures::ecriture_impossible()
{
    QFETCH(QString, nom);
    QFETCH(QString, raison);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("dossier")));
    QString dite;
    QVERIFY(!EcrireFichier(dossier.filePath(nom), QByteArray("t;N;U\r\n"), dite));
    QCOMPARE(dite, raison);
    // A failed write must leave the existing folder of that name in place.
    QVERIFY(QFileInfo(dossier.filePath(QStringLiteral("dossier"))).isDir());
}

QTEST_MAIN(TestTableauMesures)
#include "test_tableau_mesures.moc"
