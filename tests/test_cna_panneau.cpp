/*
 * Checks the generator's panel buttons against the serial line opened on a pseudo-terminal: "+"
 * and "-" move the voltage by half-volt marks, and ">" and "<" move the value by one. Each row
 * first calls Poser to set a starting value and mark the displays, then clicks buttons through
 * Bouton. It then compares the shared value, the displays, the bits read by Bits and the exact
 * bytes the box received. Every test reads what it sent, so the next one starts with an empty
 * line.
 */
#include "core/etat/etat_commun.h"
#include "core/kestal/kestal.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"
#include "generator/fenetre_cna.h"
#include "support/pseudo_terminal.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A display still showing this was never rewritten by the click, as in the rows where a limit
// sends nothing.
const QString Inchange = QStringLiteral("?");

// A value and its voltage as the main window leaves them, the displays
// marked so that an untouched one shows.
void Poser(int valeur)
{
    // Value and voltage are both set because "+" and "-" step from the voltage while ">" and "<"
    // step from the value.
    EtatCommun.ValeurSortie = valeur;
    EtatCommun.TensionSortie = TensionDeValeur(valeur);
    Cna().TexteTension->setText(Inchange);
    Cna().TextSimul->setText(Inchange);
    for (QLineEdit *bit : Cna().TextBit)
        bit->setText(Inchange);
}

// Bits 7 down to 0, as the boxes stand from left to right.
QString Bits()
{
    QString bits;
    // Reading from bit 7 down gives the most significant bit first, e.g. 128 gives "10000000".
    for (int i = 7; i >= 0; --i)
        bits += Cna().TextBit[static_cast<std::size_t>(i)]->text();
    return bits;
}

QPushButton *Bouton(QChar bouton)
{
    // Any character other than '+', '-' and '>' selects BpDecMoins, which is the button that "<"
    // stands for.
    FenetreCna &cna = Cna();
    switch (bouton.unicode()) {
    case u'+':
        return cna.Plus;
    case u'-':
        return cna.Moins;
    case u'>':
        return cna.BPDecPlus;
    default:
        return cna.BpDecMoins;
    }
}

} // namespace

class TestCnaPanneau : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_boitier.EstPret());
        qputenv("MIVOR_COM1", m_boitier.CheminEsclave().toLocal8Bit());
        Main();
        // Opening the main window sends two zero bytes and opening the generator sends one.
        // Reading them here leaves the line empty before the first row.
        QCOMPARE(m_boitier.Lire(2), QByteArray(2, '\0'));
        Cna();
        QCOMPARE(m_boitier.Lire(1), QByteArray(1, '\0'));
    }

    // Columns: the buttons pressed in turn ("+"/"-" the voltage buttons,
    // ">"/"<" the decimal ones), then what the panel shows and what the box
    // received.
    void boutons_data()
    {
        QTest::addColumn<int>("depart");
        QTest::addColumn<QString>("appuis");
        QTest::addColumn<int>("valeur");
        QTest::addColumn<QString>("tension");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("bits");
        QTest::addColumn<QByteArray>("envoyes");
        QTest::newRow("0 > 1") << 0 << ">" << 1 << "0.04" << "1" << "00000001" << QByteArray("\x01", 1);
        QTest::newRow("127 > 128") << 127 << ">" << 128 << "5.02" << "128" << "10000000" << QByteArray("\x80", 1);
        QTest::newRow("254 > 255") << 254 << ">" << 255 << "10" << "255" << "11111111" << QByteArray("\xff", 1);
        // At the value limits, 255 ">" and 0 "<", nothing is sent and no display is rewritten.
        QTest::newRow("255 > rien") << 255 << ">" << 255 << Inchange << Inchange << "????????" << QByteArray();
        QTest::newRow("128 < 127") << 128 << "<" << 127 << "4.98" << "127" << "01111111" << QByteArray("\x7f", 1);
        QTest::newRow("1 < 0") << 1 << "<" << 0 << "0" << "0" << "00000000" << QByteArray("\x00", 1);
        QTest::newRow("0 < rien") << 0 << "<" << 0 << Inchange << Inchange << "????????" << QByteArray();
        // From 3.92 V, "+" goes to the next half-volt mark (4 V, value 102) and "-" goes to the
        // one below (3.5 V, 89).
        QTest::newRow("3.92 V +") << 100 << "+" << 102 << "4" << "102" << "01100110" << QByteArray("\x66", 1);
        QTest::newRow("3.92 V ++") << 100 << "++" << 114 << "4.5" << "114" << "01110010" << QByteArray("\x66\x72", 2);
        QTest::newRow("3.92 V -") << 100 << "-" << 89 << "3.5" << "89" << "01011001" << QByteArray("\x59", 1);
        QTest::newRow("4 V -") << 102 << "-" << 89 << "3.5" << "89" << "01011001" << QByteArray("\x59", 1);
        // At 0 V, "-" still rewrites the displays and sends 0.
        QTest::newRow("0 V -") << 0 << "-" << 0 << "0" << "0" << "00000000" << QByteArray("\x00", 1);
        QTest::newRow("0.04 V -") << 1 << "-" << 0 << "0" << "0" << "00000000" << QByteArray("\x00", 1);
        QTest::newRow("10 V +") << 255 << "+" << 255 << "10" << "255" << "11111111" << QByteArray("\xff", 1);
        QTest::newRow("9.96 V +") << 254 << "+" << 255 << "10" << "255" << "11111111" << QByteArray("\xff", 1);
        QTest::newRow("0 V +") << 0 << "+" << 12 << "0.5" << "12" << "00001100" << QByteArray("\x0c", 1);
        // "+" takes 0 up to 12 (0.5 V), then ">" adds one to reach 13 (0.51 V). Both bytes arrive
        // in click order.
        QTest::newRow("0.5 V > 13") << 0 << "+>" << 13 << "0.51" << "13" << "00001101" << QByteArray("\x0c\x0d", 2);
    }

    void boutons()
    {
        QFETCH(int, depart);
        QFETCH(QString, appuis);
        QFETCH(int, valeur);
        QFETCH(QString, tension);
        QFETCH(QString, decimal);
        QFETCH(QString, bits);
        QFETCH(QByteArray, envoyes);
        Poser(depart);
        for (const QChar appui : appuis)
            Bouton(appui)->click();
        QCOMPARE(EtatCommun.ValeurSortie, valeur);
        QCOMPARE(Cna().TexteTension->text(), tension);
        QCOMPARE(Cna().TextSimul->text(), decimal);
        QCOMPARE(Bits(), bits);
        QCOMPARE(m_boitier.Lire(envoyes.size()), envoyes);
        // An empty read here proves that no byte beyond the expected ones was sent.
        QCOMPARE(m_boitier.LireDisponible(100), QByteArray());
    }

    // Up from 0 V and back down, half a volt at a time, each step sent.
    void demiVolts()
    {
        // Entry n is the value for n half volts. Each entry is n × 12.75 with the fraction
        // dropped, e.g. 5 → 63.75 → 63.
        const int valeurs[] = {0, 12, 25, 38, 51, 63, 76, 89, 102, 114, 127,
                               140, 153, 165, 178, 191, 204, 216, 229, 242, 255};
        Poser(0);
        for (int pas = 1; pas <= 20; ++pas) {
            Cna().Plus->click();
            // The voltage is compared exactly against the float count of half volts.
            QCOMPARE(EtatCommun.TensionSortie, pas * 0.5F);
            QCOMPARE(Cna().TexteTension->text(), TexteNombre(pas * 0.5F));
            QCOMPARE(EtatCommun.ValeurSortie, valeurs[pas]);
            QCOMPARE(Cna().TextSimul->text(), QString::number(valeurs[pas]));
            QCOMPARE(m_boitier.Lire(1), QByteArray(1, char(valeurs[pas])));
        }
        for (int pas = 19; pas >= 0; --pas) {
            Cna().Moins->click();
            QCOMPARE(EtatCommun.TensionSortie, pas * 0.5F);
            QCOMPARE(EtatCommun.ValeurSortie, valeurs[pas]);
            QCOMPARE(m_boitier.Lire(1), QByteArray(1, char(valeurs[pas])));
        }
    }

    // The panel steps the plain value, whatever the resolution.
    void sansMasque()
    {
        // Resolution is set to one bit (mask 128); 129 passing unmasked shows the mask is not
        // applied to the panel's steps.
        Cna().Un->trigger();
        Poser(128);
        Cna().BPDecPlus->click();
        QCOMPARE(EtatCommun.ValeurSortie, 129);
        QCOMPARE(m_boitier.Lire(1), QByteArray(1, char(129)));
        // Back to eight bits, so that later tests see the full resolution.
        Cna().Huit->trigger();
    }

    // The regional decimal separator shows in the voltage display.
    void separateurRegional()
    {
        // Keeps the default locale so it can be restored after the check.
        const QLocale avant;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // 63 plus one half-volt step is 2.5 V, which must be shown with a comma.
        Poser(63);
        Cna().Plus->click();
        QCOMPARE(Cna().TexteTension->text(), QStringLiteral("2,5"));
        QLocale::setDefault(avant);
        // Drains the byte that the click sent, so it does not reach the next test.
        m_boitier.Lire(1);
    }

private:
    PseudoTerminal m_boitier;
};

QTEST_MAIN(TestCnaPanneau)
#include "test_cna_panneau.moc"
