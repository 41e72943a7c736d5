// The flasher: what it says when the board's port is not there, when its
// image is damaged, and when no bootloader answers. MIVOR_FLASHER names the
// built or the installed mivor-flasher, whose messages start with its own
// name. Writing a board is tested on the emulated blank board
// (test_micrologiciel_programmation).

#include "support/pseudo_terminal.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Only the file name of the MIVOR_FLASHER path is kept: every message of the flasher starts with
// it followed by " : ".
QString NomFlasher()
{
    return QFileInfo(qEnvironmentVariable("MIVOR_FLASHER")).fileName();
}

} // namespace

class TestFlasher : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the flasher's arguments and a text its error output must contain.
    void portIntrouvable_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("port absent") << QStringList{"/nonexistent/ttyACM7"}
                                     << "le port /nonexistent/ttyACM7 n'existe pas";
        QTest::newRow("pas un port série") << QStringList{"/etc/hostname"}
                                           << "/etc/hostname n'est pas un port série";
        // Two arguments are refused with the one-argument message, even though each looks like a
        // port.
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
        // Never read here: the image is only looked at once the port is.
        environnement.insert(QStringLiteral("MIVOR_MICROLOGICIEL_HEX"),
                             dossier.filePath(QStringLiteral("boitier.hex")));
        flasher.setProcessEnvironment(environnement);
        flasher.start(qEnvironmentVariable("MIVOR_FLASHER"), arguments);
        // Ten seconds suffice for a flasher that stops at its arguments; it must exit with code 1
        // and write nothing to standard output.
        QVERIFY(flasher.waitForFinished(10000));
        QCOMPARE(flasher.exitCode(), 1);
        const QString erreur = QString::fromUtf8(flasher.readAllStandardError());
        // The message must begin with the flasher's name and " : ", and the row's text may appear
        // anywhere after it.
        QVERIFY2(erreur.startsWith(NomFlasher() + QStringLiteral(" : ")) && erreur.contains(message), qPrintable(erreur));
        QCOMPARE(flasher.readAllStandardOutput(), QByteArray());
    }

    void carte_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("sortieStandard");
        QTest::addColumn<QString>("erreur");
        // m_carte is a member built before any data function runs, so its slave path is already
        // known here.
        const QString port = m_carte.CheminEsclave();
        QTest::newRow("carte muette")
            << QByteArray(":0100000042BD\n:00000001FF\n")
            << QStringLiteral("Écriture de %1 sur la carte de %2…\n").arg(Image(), port)
            << QStringLiteral("%1 : La carte ne répond pas.").arg(NomFlasher());
        QTest::newRow("image endommagée")
            << QByteArray(":0100000042BE\n:00000001FF\n") << QString()
            << QStringLiteral("%1 : Le fichier boitier.hex est endommagé : ligne 1 : sa somme de contrôle est "
                              "fausse (0xBE lue, 0xBD attendue).")
                   .arg(NomFlasher());
    }

    // The board's port is a pseudo-terminal nothing answers on.
    void carte()
    {
        QFETCH(QByteArray, image);
        QFETCH(QString, sortieStandard);
        QFETCH(QString, erreur);
        QVERIFY(m_carte.EstPret());
        QVERIFY(m_dossier.isValid());
        QFile fichier(Image());
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(image);
        fichier.close();

        QProcess flasher;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("MIVOR_MICROLOGICIEL_HEX"), Image());
        flasher.setProcessEnvironment(environnement);
        flasher.start(qEnvironmentVariable("MIVOR_FLASHER"), {m_carte.CheminEsclave()});
        // Twenty seconds, twice the argument rows' limit, since here the flasher waits for a board
        // that never answers.
        QVERIFY(flasher.waitForFinished(20000));
        QCOMPARE(flasher.exitCode(), 1);
        // Standard output is compared whole: the announcing line for the silent board, nothing for
        // the damaged image.
        QCOMPARE(QString::fromUtf8(flasher.readAllStandardOutput()), sortieStandard);
        const QString erreurs = QString::fromUtf8(flasher.readAllStandardError());
        // Only the start is compared, so further error lines may follow the expected one.
        QVERIFY2(erreurs.startsWith(erreur), qPrintable(erreurs));
    }

private:
    // Both rows write their image to this one path, each overwriting the one before.
    QString Image() const { return m_dossier.filePath(QStringLiteral("boitier.hex")); }

    // One pseudo-terminal and one folder serve every row of carte for the life of the test object.
    PseudoTerminal m_carte;
    QTemporaryDir m_dossier;
};

// No GUI application is needed: the flasher always runs as a separate process.
QTEST_GUILESS_MAIN(TestFlasher)
#include "test_flasher.moc"
