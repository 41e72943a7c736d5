// The window "Programmer la carte" on an emulated blank board open as Com1:
// the board programmed from the window, then read by the main window without
// a restart, its DAC following the main window.

#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/ligne/port_serie.h"
#include "main_window/fenetre_menu.h"
#include "programmer/fenetre_programmation.h"

#include "support/modal.h"
#include "support/processus_boitier.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int LectureA2V5 = 127;

} // namespace

class TestMicrologicielFenetre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo(qEnvironmentVariable("MIVOR_BOITIER_AVR")).isExecutable());
        // Com1 is missing at start, and each board's port vanishes as its
        // row ends: those reports are not what is tested here.
        m_messages = std::make_unique<TemoinMessages>();
        Main();
    }

    void programmeEtLit_data()
    {
        QTest::addColumn<QString>("horloge");
        QTest::addColumn<bool>("uno");
        QTest::newRow("carte Uno, 16 MHz") << "16000000" << true;
        QTest::newRow("microcontrôleur seul, 11,0592 MHz") << "11059200" << false;
    }

    void programmeEtLit()
    {
        QFETCH(QString, horloge);
        QFETCH(bool, uno);
        QTemporaryDir dossier;
        const QString journal = dossier.filePath(QStringLiteral("cna.log"));
        ProcessusBoitier carte(qEnvironmentVariable("MIVOR_BOITIER_AVR"),
                               {"--vierge", "--horloge", horloge, "--entree",
                                QStringLiteral("fixe:%1").arg(LectureA2V5), "--journal", journal});
        QVERIFY(!carte.Esclave().isEmpty());
        qputenv("MIVOR_COM1", carte.Esclave().toLocal8Bit());
        Menu().COM1_Click();
        QVERIFY(Liaison().EstOuvert());
        EtatCommun.ValeurEntree = 0;

        bool vue = false;
        QuandModal([&](QWidget *modal) {
            auto *fenetre = qobject_cast<FenetreProgrammation *>(modal);
            if (!fenetre) {
                modal->close();
                return;
            }
            vue = true;
            QCOMPARE(fenetre->windowTitle(), QStringLiteral("Programmer la carte"));
            QCOMPARE(fenetre->Port->currentData().toString(), carte.Esclave());
            QVERIFY(fenetre->Port->currentText().startsWith(QStringLiteral("Com1")));
            QCOMPARE(fenetre->Port->count() >= 4, true);
            QVERIFY(fenetre->CarteUno->isChecked());
            QCOMPARE(fenetre->CarteUno->text().remove(u'&'), QStringLiteral("Carte de type Uno (16 MHz)"));
            QCOMPARE(fenetre->CarteSeule->text().remove(u'&'), QStringLiteral("Microcontrôleur seul (11,0592 MHz)"));
            for (QWidget *controle : std::initializer_list<QWidget *>{
                     fenetre->Port, fenetre->CarteUno, fenetre->CarteSeule, fenetre->Progression, fenetre->Etat})
                QVERIFY2(!controle->accessibleName().isEmpty(), qPrintable(controle->metaObject()->className()));
            QCOMPARE(fenetre->Programmer->text(), QStringLiteral("Programmer"));
            QCOMPARE(fenetre->Fermer->text(), QStringLiteral("Fermer"));
            if (!uno)
                fenetre->CarteSeule->setChecked(true);

            fenetre->Programmer->click();
            // The link lets go of the board's port while the programmer
            // holds it, and nothing closes the window meanwhile.
            QVERIFY(!Liaison().EstOuvert());
            QVERIFY(!fenetre->Fermer->isEnabled());
            fenetre->reject();
            QVERIFY(fenetre->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(fenetre->Programmer->isEnabled(), 30000);
            QCOMPARE(fenetre->Etat->text(), QStringLiteral("Micrologiciel écrit et vérifié : la carte est prête."));
            QCOMPARE(fenetre->Progression->value(), fenetre->Progression->maximum());
            QVERIFY(fenetre->Progression->maximum() > 1);
            QTest::keyClick(fenetre->Fermer, Qt::Key_Space);
        });
        Menu().ProgrammerCarte->trigger();
        QVERIFY2(vue, "the programming window did not open");

        // The link took the port back at 9600: the firmware's readings come.
        QCOMPARE(Liaison().PeripheriqueOuvert(), carte.Esclave());
        QTRY_COMPARE_WITH_TIMEOUT(EtatCommun.ValeurEntree, LectureA2V5, 10000);
        // And the board's DAC follows the main window.
        EtatCommun.ValeurSortie = 200;
        Menu().Conversion();
        QTRY_VERIFY_WITH_TIMEOUT(LignesJournal(journal).value(LignesJournal(journal).size() - 1).endsWith(" 200"),
                                 5000);
    }

    // A board that already runs the firmware has no bootloader listening:
    // the window says so within a few seconds, and the main window reads
    // the board again.
    void carteDejaProgrammee()
    {
        ProcessusBoitier carte(qEnvironmentVariable("MIVOR_BOITIER_AVR"),
                               {"--redemarrage", "--entree", QStringLiteral("fixe:%1").arg(LectureA2V5)});
        QVERIFY(!carte.Esclave().isEmpty());
        qputenv("MIVOR_COM1", carte.Esclave().toLocal8Bit());
        Menu().COM1_Click();
        QTRY_COMPARE_WITH_TIMEOUT(EtatCommun.ValeurEntree, LectureA2V5, 10000);
        EtatCommun.ValeurEntree = 0;
        QuandModal([&](QWidget *modal) {
            auto *fenetre = qobject_cast<FenetreProgrammation *>(modal);
            if (!fenetre) {
                modal->close();
                return;
            }
            fenetre->Programmer->click();
            QTRY_VERIFY_WITH_TIMEOUT(fenetre->Programmer->isEnabled(), 8000);
            QVERIFY2(fenetre->Etat->text().startsWith(QStringLiteral("La carte ne répond pas.")),
                     qPrintable(fenetre->Etat->text()));
            fenetre->Fermer->click();
        });
        Menu().ProgrammerCarte->trigger();
        QCOMPARE(Liaison().PeripheriqueOuvert(), carte.Esclave());
        QTRY_COMPARE_WITH_TIMEOUT(EtatCommun.ValeurEntree, LectureA2V5, 10000);
    }

private:
    std::unique_ptr<TemoinMessages> m_messages;
};

QTEST_MAIN(TestMicrologicielFenetre)
#include "test_micrologiciel_fenetre.moc"
