// The flasher before it reaches avrdude: what it says when the board's port
// is not there. MIVOR_FLASHER names scripts/flasher or the installed
// mivor-flasher, whose messages start with its own name.

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestFlasher : public QObject {
    Q_OBJECT

private slots:
    void portIntrouvable_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("port absent") << QStringList{"/nonexistent/ttyACM7"}
                                     << "le port /nonexistent/ttyACM7 n'existe pas";
        QTest::newRow("pas un port série") << QStringList{"/etc/hostname"}
                                           << "/etc/hostname n'est pas un port série";
        QTest::newRow("argument en trop") << QStringList{"/dev/ttyACM0", "/dev/ttyACM1"}
                                          << "un seul argument";
    }

    void portIntrouvable()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dossier;
        QProcess flasher;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        // Never built here: the image is only checked once the port is.
        environnement.insert(QStringLiteral("MIVOR_MICROLOGICIEL_HEX"),
                             dossier.filePath(QStringLiteral("boitier.hex")));
        flasher.setProcessEnvironment(environnement);
        flasher.start(qEnvironmentVariable("MIVOR_FLASHER"), arguments);
        QVERIFY(flasher.waitForFinished(10000));
        QCOMPARE(flasher.exitCode(), 1);
        const QString erreur = QString::fromUtf8(flasher.readAllStandardError());
        const QString nom = QFileInfo(qEnvironmentVariable("MIVOR_FLASHER")).fileName();
        QVERIFY2(erreur.startsWith(nom + QStringLiteral(" : ")) && erreur.contains(message), qPrintable(erreur));
        QCOMPARE(flasher.readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestFlasher)
#include "test_flasher.moc"
