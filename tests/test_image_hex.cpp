// The firmware image read from Intel HEX text: what a good file gives, and
// the line and the fault a damaged one is refused for.

#include "core/programmation/image_hex.h"
#include "core/programmation/images_micrologiciel.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// One record, its checksum computed.
QByteArray Enregistrement(int type, int adresse, const QByteArray &donnees)
{
    // Record layout: byte count, address high byte then low byte, type, data, then a checksum. For
    // example, Enregistrement(1, 0, {}) gives ":00000001FF\r\n".
    QByteArray octets;
    octets.append(static_cast<char>(donnees.size()));
    octets.append(static_cast<char>(adresse >> 8));
    octets.append(static_cast<char>(adresse & 0xFF));
    octets.append(static_cast<char>(type));
    octets.append(donnees);
    quint8 somme = 0;
    for (const char octet : octets)
        somme += static_cast<quint8>(octet);
    // The checksum is the two's complement of the byte sum, so all the bytes of a record add up to
    // zero modulo 256.
    octets.append(static_cast<char>(-somme));
    return ':' + octets.toHex().toUpper() + "\r\n";
}

QByteArray Donnees(int adresse, const QByteArray &octets)
{
    return Enregistrement(0x00, adresse, octets);
}

// The end-of-file record that every good text must finish with.
const QByteArray Fin = Enregistrement(0x01, 0, {});

} // namespace

Q_DECLARE_METATYPE(ImageHex::Refus)

class TestImageHex : public QObject {
    Q_OBJECT

private slots:
    void lecture_data()
    {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<int>("limite");
        QTest::addColumn<QByteArray>("octets");

        QTest::newRow("deux lignes qui se suivent")
            << Donnees(0, QByteArray::fromHex("0C943400")) + Donnees(4, QByteArray::fromHex("0C943E00")) + Fin
            << DebutChargeur << QByteArray::fromHex("0C9434000C943E00");
        // The unwritten addresses 2 to 4 must read as 0xFF.
        QTest::newRow("un trou lu comme une mémoire effacée")
            << Donnees(0, "\x01\x02") + Donnees(5, "\x03") + Fin << DebutChargeur
            << QByteArray("\x01\x02\xFF\xFF\xFF\x03", 6);
        QTest::newRow("lignes dans le désordre") << Donnees(2, "\x03\x04") + Donnees(0, "\x01\x02") + Fin
                                                << DebutChargeur << QByteArray("\x01\x02\x03\x04", 4);
        // The segment 0x0010 gives a base of 0x100, so data at offset 2 lands at 0x102, after
        // 0x102 bytes of 0xFF.
        QTest::newRow("adresse de segment étendue")
            << Enregistrement(0x02, 0, QByteArray("\x00\x10", 2)) + Donnees(2, "\xAA") + Fin << 0x200
            << QByteArray(0x102, '\xFF').append('\xAA');
        // The linear base 0x0001 puts 0xBB at 0x10000. The base then returns to zero, so 0xCC
        // lands at address 0, with 0xFF in between.
        QTest::newRow("adresse linéaire étendue, puis retour à zéro")
            << Enregistrement(0x04, 0, QByteArray("\x00\x01", 2)) + Donnees(0, "\xBB")
                   + Enregistrement(0x04, 0, QByteArray("\x00\x00", 2)) + Donnees(0, "\xCC") + Fin
            << 0x20000 << QByteArray(0x10000, '\xFF').replace(0, 1, "\xCC").append('\xBB');
        // A type 03 start address adds no bytes, and trimmed drops the final CR LF of the end
        // record.
        QTest::newRow("adresse de départ ignorée, fin sans saut de ligne")
            << Enregistrement(0x03, 0, QByteArray(4, '\0')) + Donnees(0, "\x42") + Fin.trimmed() << DebutChargeur
            << QByteArray("\x42");
        // The last byte at DebutChargeur − 1 is still accepted.
        QTest::newRow("dernier octet sous le chargeur")
            << Donnees(DebutChargeur - 2, "\x11\x22") + Fin << DebutChargeur
            << QByteArray(DebutChargeur - 2, '\xFF').append("\x11\x22");
    }

    void lecture()
    {
        QFETCH(QByteArray, texte);
        QFETCH(int, limite);
        QFETCH(QByteArray, octets);
        const ImageHex image = LireImageHex(texte, limite);
        // On failure, the reader's own error message is shown.
        QVERIFY2(image.Valide(), qPrintable(image.erreur));
        QCOMPARE(image.octets, octets);
    }

    void refus_data()
    {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<ImageHex::Refus>("refus");
        QTest::addColumn<QString>("erreur");
        const QByteArray bonne = Donnees(0, "\x01\x02\x03");
        QByteArray sommeFausse = Donnees(3, "\x04\x05");
        // Changing the checksum's last hex digit, the third character from the end before CR LF,
        // to a different digit always breaks the sum.
        sommeFausse[sommeFausse.size() - 3] = sommeFausse.at(sommeFausse.size() - 3) == '0' ? '1' : '0';

        QTest::newRow("somme de contrôle fausse")
            << bonne + sommeFausse + Fin << ImageHex::Refus::Endommage
            << QStringLiteral("ligne 2 : sa somme de contrôle est fausse");
        // mid(1) drops the colon of the second line.
        QTest::newRow("sans deux-points") << bonne + Fin.mid(1) << ImageHex::Refus::Endommage
                                          << QStringLiteral("ligne 2 : elle ne commence pas par « : »");
        // 'G' is not a hex digit.
        QTest::newRow("caractère étranger") << QByteArray(":0100000G12FF\n") + Fin << ImageHex::Refus::Endommage
                                            << QStringLiteral("ligne 1 : elle contient autre chose que des chiffres");
        // left(11) keeps the colon, the four header bytes and one more byte; the expected message
        // counts no data bytes in it.
        QTest::newRow("ligne coupée") << bonne.left(11) + "\n" + Fin << ImageHex::Refus::Endommage
                                      << QStringLiteral("ligne 1 : elle annonce 3 octets de données et en porte 0");
        QTest::newRow("type inconnu") << bonne + Enregistrement(0x07, 0, "\x01") + Fin << ImageHex::Refus::Endommage
                                      << QStringLiteral("ligne 2 : son type d'enregistrement 0x07 est inconnu");
        // Without an end record the text counts as damaged, even though its data is good.
        QTest::newRow("fichier tronqué") << bonne << ImageHex::Refus::Endommage
                                         << QStringLiteral("il s'arrête avant son enregistrement de fin");
        // An end record alone gives no bytes, a different refusal from a damaged file.
        QTest::newRow("aucune donnée") << Fin << ImageHex::Refus::Vide
                                       << QStringLiteral("il ne contient aucun octet à écrire");
        // Eight bytes from DebutChargeur − 4 end at DebutChargeur + 3, which the message gives as
        // 0x7E03 against 0x7E00.
        QTest::newRow("sur le chargeur") << bonne + Donnees(DebutChargeur - 4, QByteArray(8, '\x55')) + Fin
                                         << ImageHex::Refus::TropGrande
                                         << QStringLiteral("l'image va jusqu'à l'adresse 0x7E03 (ligne 2) : elle "
                                                           "déborde sur le chargeur d'amorçage de la carte, qui "
                                                           "commence à 0x7E00");
        // The linear base puts the byte at 0x10000, past the default limit.
        QTest::newRow("au-delà par une adresse étendue")
            << Enregistrement(0x04, 0, QByteArray("\x00\x01", 2)) + Donnees(0, "\x01") + Fin
            << ImageHex::Refus::TropGrande << QStringLiteral("l'image va jusqu'à l'adresse 0x10000 (ligne 2)");
    }

    void refus()
    {
        QFETCH(QByteArray, texte);
        QFETCH(ImageHex::Refus, refus);
        QFETCH(QString, erreur);
        // No limit is passed, so the default limit applies.
        const ImageHex image = LireImageHex(texte);
        QCOMPARE(image.refus, refus);
        QVERIFY2(image.erreur.startsWith(erreur), qPrintable(image.erreur));
        // A refused image carries no bytes at all.
        QVERIFY(image.octets.isEmpty());
    }

    // The file's refusal names it; one that cannot be read says so.
    void fichier()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("boitier-16mhz.hex"));
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        // A data record with no end record: the file is truncated.
        fichier.write(Donnees(0, "\x01"));
        fichier.close();
        ImageHex image = LireFichierHex(chemin);
        QCOMPARE(image.erreur, QStringLiteral("Le fichier boitier-16mhz.hex est endommagé : il s'arrête avant son "
                                              "enregistrement de fin : il est tronqué."));
        // A missing file must also be refused, with a message naming the firmware file.
        image = LireFichierHex(dossier.filePath(QStringLiteral("absent.hex")));
        QVERIFY(!image.Valide());
        QVERIFY2(image.erreur.startsWith(QStringLiteral("Le fichier du micrologiciel ")), qPrintable(image.erreur));
    }

    // Installed first, so that an installed program never takes an image
    // from elsewhere; then beside the program (Windows), then the build tree.
    void emplacements()
    {
        QCOMPARE(EmplacementsImage(QStringLiteral("/usr/bin"), CarteCible::Uno16MHz),
                 (QStringList{"/usr/share/mivor/micrologiciel/boitier-16mhz.hex",
                              "/usr/bin/micrologiciel/boitier-16mhz.hex", "/usr/bin/firmware/boitier-16mhz.hex",
                              "/usr/firmware/boitier-16mhz.hex", "/firmware/boitier-16mhz.hex"}));
        // The fourth entry is the firmware folder one level above the program's folder.
        QCOMPARE(EmplacementsImage(QStringLiteral("/opt/mivor/build/tests"), CarteCible::Microcontroleur11MHz)
                     .value(3),
                 QStringLiteral("/opt/mivor/build/firmware/boitier-11_0592mhz.hex"));
        // This test runs in the build tree, beside the images built there.
        QVERIFY(TrouverImage(CarteCible::Uno16MHz).endsWith(QStringLiteral("/firmware/boitier-16mhz.hex")));
        // The image found must also read without an error.
        QVERIFY(LireFichierHex(TrouverImage(CarteCible::Microcontroleur11MHz)).Valide());
    }
};

// No GUI application is created, since reading HEX text needs none.
QTEST_GUILESS_MAIN(TestImageHex)
#include "test_image_hex.moc"
