/*
 * Turns Intel HEX text into a flat byte image starting at address 0, or into a refusal in French.
 * LireImageHex reads the lines in order and decodes each record through Octets. It checks the
 * record's length and checksum, then applies it: data grows the image and overwrites its span,
 * extended addresses set the base added to later data, and the end record stops the walk. The
 * first fault found returns at once, built by Refuser or Endommage, so it is the only one
 * reported. LireFichierHex feeds a file's bytes to the same parser.
 */
#include "core/programmation/image_hex.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cctype>
#include <optional>

namespace {

enum TypeEnregistrement : int {
    Donnees = 0x00,
    FinDeFichier = 0x01,
    SegmentEtendu = 0x02,
    DebutSegment = 0x03,
    LineaireEtendue = 0x04,
    DebutLineaire = 0x05,
};

// Colon, length, address (two bytes), type, checksum.
constexpr int OctetsEntete = 4;

// Hexa(255) gives 0xFF, Hexa(5) gives 0x05 and Hexa(0x7E00, 4) gives 0x7E00.
QString Hexa(int valeur, int chiffres = 2)
{
    return QStringLiteral("0x") + QString::number(valeur, 16).rightJustified(chiffres, u'0').toUpper();
}

ImageHex Refuser(ImageHex::Refus refus, const QString &erreur)
{
    ImageHex image;
    image.refus = refus;
    image.erreur = erreur;
    return image;
}

ImageHex Endommage(int ligne, const QString &quoi)
{
    return Refuser(ImageHex::Refus::Endommage, QStringLiteral("ligne %1 : %2").arg(ligne).arg(quoi));
}

// Returns nothing unless the text is an even count of hex digits, so a stray character or a half
// pair refuses the line before any conversion happens.
std::optional<QByteArray> Octets(const QByteArray &chiffres)
{
    if (chiffres.size() % 2 != 0)
        return std::nullopt;
    for (const char c : chiffres) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    return QByteArray::fromHex(chiffres);
}

} // namespace

ImageHex LireImageHex(const QByteArray &texte, int limite)
{
    QByteArray octets;
    int base = 0;
    bool fin = false;
    // Trimming each piece accepts CRLF endings as well. Blank lines are skipped, and lines after
    // the end record are never read.
    const QList<QByteArray> lignes = texte.split('\n');
    for (int i = 0; i < lignes.size() && !fin; ++i) {
        const int numero = i + 1;
        const QByteArray ligne = lignes[i].trimmed();
        if (ligne.isEmpty())
            continue;
        if (!ligne.startsWith(':'))
            return Endommage(numero, QStringLiteral("elle ne commence pas par « : »."));
        const std::optional<QByteArray> enregistrement = Octets(ligne.mid(1));
        if (!enregistrement)
            return Endommage(numero, QStringLiteral("elle contient autre chose que des chiffres hexadécimaux par paires."));
        const QByteArray &r = *enregistrement;
        if (r.size() < OctetsEntete + 1)
            return Endommage(numero, QStringLiteral("elle est trop courte pour un enregistrement."));
        const int longueur = static_cast<quint8>(r[0]);
        // ":0100000000FF" decodes to six bytes, 4 + 1 + 1, which matches its length byte of 1.
        if (r.size() != OctetsEntete + longueur + 1)
            return Endommage(numero, QStringLiteral("elle annonce %1 octets de données et en porte %2.")
                                         .arg(longueur)
                                         .arg(r.size() - OctetsEntete - 1));
        // The checksum is the eight-bit two's complement of the sum of all the other bytes: for
        // that record the sum is 1, so 0xFF is expected.
        quint8 somme = 0;
        for (qsizetype k = 0; k + 1 < r.size(); ++k)
            somme += static_cast<quint8>(r[k]);
        const quint8 attendue = static_cast<quint8>(-somme);
        const quint8 lue = static_cast<quint8>(r.back());
        if (lue != attendue)
            return Endommage(numero, QStringLiteral("sa somme de contrôle est fausse (%1 lue, %2 attendue).")
                                         .arg(Hexa(lue), Hexa(attendue)));
        const int adresse = static_cast<quint8>(r[1]) << 8 | static_cast<quint8>(r[2]);
        const int type = static_cast<quint8>(r[3]);
        const QByteArray donnees = r.mid(OctetsEntete, longueur);
        switch (type) {
        case Donnees: {
            // Computed in 64 bits so the sum cannot wrap before the limit check. A record ending
            // exactly at limite passes, since its last byte is limite - 1.
            const qint64 debut = static_cast<qint64>(base) + adresse;
            const qint64 bout = debut + longueur;
            if (bout > limite)
                return Refuser(ImageHex::Refus::TropGrande,
                               QStringLiteral("l'image va jusqu'à l'adresse %1 (ligne %2) : elle déborde sur le "
                                              "chargeur d'amorçage de la carte, qui commence à %3. Seuls %4 octets "
                                              "sont libres pour le micrologiciel.")
                                   .arg(Hexa(static_cast<int>(bout - 1), 4))
                                   .arg(numero)
                                   .arg(Hexa(limite, 4))
                                   .arg(limite));
            // Gaps are filled with 0xFF and records overwrite in place, so records may come in any
            // order and a later one wins. For example, a first record of 16 bytes at 0x0100 makes
            // the image 0x110 bytes long, with its first 0x100 bytes set to 0xFF.
            if (octets.size() < bout)
                octets.append(static_cast<qsizetype>(bout) - octets.size(), static_cast<char>(0xFF));
            octets.replace(static_cast<qsizetype>(debut), longueur, donnees);
            break;
        }
        case FinDeFichier:
            fin = true;
            break;
        case SegmentEtendu:
        case LineaireEtendue:
            if (longueur != 2)
                return Endommage(numero, QStringLiteral("son adresse étendue n'a pas deux octets."));
            // A segment address is shifted by 4 and a linear one by 16. So 0x0001 gives a base of
            // 0x10 or 0x10000; the second is already past DebutChargeur, so any data after it
            // refuses the image.
            base = (static_cast<quint8>(donnees[0]) << 8 | static_cast<quint8>(donnees[1]))
                   << (type == SegmentEtendu ? 4 : 16);
            break;
        case DebutSegment:
        case DebutLineaire:
            break;
        default:
            return Endommage(numero, QStringLiteral("son type d'enregistrement %1 est inconnu.").arg(Hexa(type)));
        }
    }
    if (!fin)
        return Refuser(ImageHex::Refus::Endommage,
                       QStringLiteral("il s'arrête avant son enregistrement de fin : il est tronqué."));
    // A text made only of non-data records, or of empty data records, leaves nothing to write.
    if (octets.isEmpty())
        return Refuser(ImageHex::Refus::Vide, QStringLiteral("il ne contient aucun octet à écrire."));
    ImageHex image;
    image.octets = octets;
    return image;
}

// A file that cannot be opened is refused with its full path and the system's reason. A parse
// refusal instead gets the bare file name, worded as not fitting for TropGrande and as damaged for
// both Endommage and Vide.
ImageHex LireFichierHex(const QString &chemin, int limite)
{
    const QString nom = QFileInfo(chemin).fileName();
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return Refuser(ImageHex::Refus::Endommage,
                       QStringLiteral("Le fichier du micrologiciel %1 ne peut pas être lu : %2.")
                           .arg(chemin, fichier.errorString()));
    ImageHex image = LireImageHex(fichier.readAll(), limite);
    if (!image.Valide())
        image.erreur = (image.refus == ImageHex::Refus::TropGrande
                            ? QStringLiteral("Le fichier %1 ne tient pas sur la carte : %2")
                            : QStringLiteral("Le fichier %1 est endommagé : %2"))
                           .arg(nom, image.erreur);
    return image;
}
