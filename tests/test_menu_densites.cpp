// The main window's input side on screens of other densities: twice as
// dense, where a box's frame is drawn once and kept, and one and a half times,
// where a frame's edge covers part of a pixel. Either way each box looks as a
// plain box with its text would.
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "main_window/fenetre_menu.h"
#include "support/cases_ecran.h"
#include "support/pseudo_terminal.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <string>

class TestMenuDensites : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void entree_commeUneCaseOrdinaire();

private:
    PseudoTerminal m_boitier;
};

void TestMenuDensites::initTestCase()
{
    QVERIFY(m_boitier.EstPret());
    qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
    Main();
    QVERIFY(Menu().isVisible());
}

void TestMenuDensites::entree_commeUneCaseOrdinaire()
{
    for (const char lecture : QByteArray("\x00\xff\x80", 3)) {
        QVERIFY(m_boitier.Ecrire(QByteArray(1, lecture)));
        QTRY_COMPARE(Menu().TextDecimAn->text(), QString::number(static_cast<quint8>(lecture)));
        AEcran(Menu(), *Menu().TextDecimAn);
    }
    for (QLineEdit *boite : Menu().BoitesEntree()) {
        const QImage vue = AEcran(Menu(), *boite);
        QVERIFY(!vue.isNull());
        QCOMPARE(vue, CommeUneCaseOrdinaire(Menu(), *boite));
    }
}

// A process has one density: the test runs again in a process of its own for
// each.
int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        int echecs = 0;
        for (const char *densite : {"2", "1.5"}) {
            qputenv("QT_SCALE_FACTOR", densite);
            echecs += std::system(("'" + std::string(argv[0]) + "'").c_str()) != 0;
        }
        return echecs;
    }
    QApplication application(argc, argv);
    TestMenuDensites test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_menu_densites.moc"
