// The flasher: what it says when the board's port is not there, and what it
// asks of avrdude and says once avrdude has run. MIVOR_FLASHER names
// scripts/flasher or the installed mivor-flasher, whose messages start with
// its own name.

#include "support/pseudo_terminal.h"

#include <QFile>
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

    void avrdude_data()
    {
        QTest::addColumn<int>("sortieAvrdude");
        QTest::addColumn<int>("sortie");
        QTest::addColumn<QString>("sortieStandard");
        QTest::addColumn<QString>("erreur");
        const QString port = m_carte.CheminEsclave();
        const QString ecriture = QStringLiteral("Écriture de %1 sur la carte de %2…\n").arg(Image(), port);
        QTest::newRow("carte écrite") << 0 << 0 << ecriture + QStringLiteral("Micrologiciel écrit : la carte est prête.\n")
                                      << QString();
        QTest::newRow("carte muette") << 1 << 1 << ecriture
                                      << QStringLiteral("%1 : avrdude a échoué sur %2 : la carte ne répond pas.")
                                             .arg(QFileInfo(qEnvironmentVariable("MIVOR_FLASHER")).fileName(), port);
    }

    // A stand-in avrdude, first on PATH, records its arguments and ends as
    // told; the board's port is a pseudo-terminal.
    void avrdude()
    {
        QFETCH(int, sortieAvrdude);
        QFETCH(int, sortie);
        QFETCH(QString, sortieStandard);
        QFETCH(QString, erreur);
        QVERIFY(m_carte.EstPret());
        QVERIFY(m_dossier.isValid());
        QFile image(Image());
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.write(":00000001FF\n");
        image.close();
        const QString arguments = m_dossier.filePath(QStringLiteral("arguments"));
        QFile::remove(arguments);
        QFile substitut(m_dossier.filePath(QStringLiteral("avrdude")));
        QVERIFY(substitut.open(QIODevice::WriteOnly));
        substitut.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n")
                            .arg(arguments)
                            .arg(sortieAvrdude)
                            .toUtf8());
        substitut.close();
        QVERIFY(substitut.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QProcess flasher;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("MIVOR_MICROLOGICIEL_HEX"), Image());
        environnement.insert(QStringLiteral("PATH"), m_dossier.path() + u':' + environnement.value(QStringLiteral("PATH")));
        flasher.setProcessEnvironment(environnement);
        flasher.start(qEnvironmentVariable("MIVOR_FLASHER"), {m_carte.CheminEsclave()});
        QVERIFY(flasher.waitForFinished(10000));
        QCOMPARE(flasher.exitCode(), sortie);
        QCOMPARE(QString::fromUtf8(flasher.readAllStandardOutput()), sortieStandard);
        const QString erreurs = QString::fromUtf8(flasher.readAllStandardError());
        QVERIFY2(erreur.isEmpty() ? erreurs.isEmpty() : erreurs.startsWith(erreur), qPrintable(erreurs));

        QFile lus(arguments);
        QVERIFY(lus.open(QIODevice::ReadOnly));
        const QStringList attendus{"-p", "atmega328p", "-c", "arduino", "-P", m_carte.CheminEsclave(), "-b", "115200",
                                   "-D", "-U", QStringLiteral("flash:w:%1:i").arg(Image())};
        QCOMPARE(QString::fromUtf8(lus.readAll()).split(u'\n', Qt::SkipEmptyParts), attendus);
    }

private:
    QString Image() const { return m_dossier.filePath(QStringLiteral("boitier.hex")); }

    PseudoTerminal m_carte;
    QTemporaryDir m_dossier;
};

QTEST_GUILESS_MAIN(TestFlasher)
#include "test_flasher.moc"
