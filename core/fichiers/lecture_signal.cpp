/*
 * Reads a waveform back from text in one of two forms, stopping at the first fault with a message
 * naming its line. Lignes strips a byte order mark, '\r' endings and trailing blank lines; every
 * line is then checked to be text; the first line decides the form: a names line with ';' or ','
 * means the three-field table after a units line, anything else a plain column. LireRangees walks
 * the rows with the reader of that form, storing each value at its rank and requiring exactly
 * NombreEchantillons of them. LireFichierSignal bounds what it reads before handing the bytes
 * over.
 */
#include "core/fichiers/lecture_signal.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

namespace {

// Longer quotes are cut to 11 characters and an ellipsis: "123456789012345" shows as «
// 12345678901… ».
constexpr int LongueurCitation = 12;
const QString Illisible = QStringLiteral("Le fichier ne peut pas être lu.");
// Lines before the first row in the file form.
constexpr int LignesEnTete = 2;

// A failed reading: only the message is set, the values keep their default.
LectureSignal Erreur(const QString &texte)
{
    LectureSignal lecture;
    lecture.erreur = texte;
    return lecture;
}

// Prefixes the 1-based line number, as in "Ligne 4 : ligne vide.".
LectureSignal ErreurLigne(int ligne, const QString &texte)
{
    return Erreur(QStringLiteral("Ligne %1 : %2").arg(ligne).arg(texte));
}

QString Citation(const QString &texte)
{
    if (texte.size() <= LongueurCitation)
        return QStringLiteral("« %1 »").arg(texte);
    return QStringLiteral("« %1… »").arg(texte.left(LongueurCitation - 1));
}

// Text is UTF-8 with no control character but the tab.
bool EstTexte(const QByteArray &ligne)
{
    for (const char octet : ligne) {
        // Control bytes below 0x20 other than tab, and DEL, are refused; a '\r' left inside a line
        // after Lignes is refused too.
        const auto c = static_cast<unsigned char>(octet);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return false;
    }
    // A byte that is not UTF-8 comes back as another character.
    return QString::fromUtf8(ligne).toUtf8() == ligne;
}

// Why the field is not a value 0 to 255; empty when it is one.
QString ErreurValeur(const QString &champ, int &valeur)
{
    // The pattern comes first so "12abc" or "+5" get the not-a-whole-number message; toInt then
    // fails only on what overflows int, reported as out of range like -1 or 256.
    static const QRegularExpression entier(QStringLiteral("^-?[0-9]+$"));
    if (!entier.match(champ).hasMatch())
        return QStringLiteral("%1 n'est pas un nombre entier.").arg(Citation(champ));
    bool lu = false;
    valeur = champ.toInt(&lu);
    if (!lu || valeur < 0 || valeur > 255)
        return QStringLiteral("%1 est hors de 0 à 255.").arg(Citation(champ));
    return {};
}

bool EstNombre(const QString &champ)
{
    // An optional minus, digits and an optional decimal part after '.' or ','; "5." and "1e3" are
    // refused.
    static const QRegularExpression nombre(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    return nombre.match(champ).hasMatch();
}

// The lines up to the last one holding anything, without their line ends.
QList<QByteArray> Lignes(QByteArray texte)
{
    // Dropped so that the first line can match the names line exactly.
    if (texte.startsWith("\xEF\xBB\xBF"))
        texte.remove(0, 3);
    QList<QByteArray> lignes = texte.split('\n');
    for (QByteArray &ligne : lignes) {
        if (ligne.endsWith('\r'))
            ligne.chop(1);
    }
    // Only trailing lines of whitespace are dropped; blank lines earlier stay and LireRangees
    // reports them.
    while (!lignes.isEmpty() && lignes.last().trimmed().isEmpty())
        lignes.removeLast();
    return lignes;
}

// Why a row is not the rang-th value; empty when it is, with the value read.
using LireRangee = QString (*)(const QString &rangee, int rang, QChar separateur, int &valeur);

// Plain column: the whole trimmed line is the value; rank and separator are not used.
QString RangeeColonne(const QString &rangee, int, QChar, int &valeur)
{
    return ErreurValeur(rangee.trimmed(), valeur);
}

// Three fields: the rank, a value 0 to 255, and any number; "3;128;5,020" passes at rank 3 but
// gives "indice 4 attendu." at rank 4. The voltage is checked for form only, never against the
// value.
QString RangeeFichier(const QString &rangee, int rang, QChar separateur, int &valeur)
{
    const QStringList champs = rangee.split(separateur);
    if (champs.size() != 3)
        return QStringLiteral("3 champs attendus (i%1N%1U).").arg(separateur);
    if (champs[0].trimmed() != QString::number(rang))
        return QStringLiteral("indice %1 attendu.").arg(rang);
    const QString erreur = ErreurValeur(champs[1].trimmed(), valeur);
    if (!erreur.isEmpty())
        return erreur;
    if (!EstNombre(champs[2].trimmed()))
        return QStringLiteral("%1 n'est pas une tension.").arg(Citation(champs[2].trimmed()));
    return {};
}

LectureSignal LireRangees(const QList<QByteArray> &lignes, int premiere, QChar separateur, LireRangee lire)
{
    // rang counts rows from 1 after any header and places each value; numero is the line in the
    // file.
    LectureSignal lecture;
    for (int i = premiere; i < lignes.size(); ++i) {
        const int numero = i + 1;
        const int rang = i - premiere + 1;
        // Checked before parsing, so the message names the first extra line.
        if (rang > NombreEchantillons)
            return ErreurLigne(numero, QStringLiteral("plus de %1 valeurs.").arg(NombreEchantillons));
        const QString rangee = QString::fromUtf8(lignes[i]);
        if (rangee.trimmed().isEmpty())
            return ErreurLigne(numero, QStringLiteral("ligne vide."));
        int valeur = 0;
        const QString erreur = lire(rangee, rang, separateur, valeur);
        if (!erreur.isEmpty())
            return ErreurLigne(numero, erreur);
        lecture.valeurs[static_cast<std::size_t>(rang - 1)] = valeur;
    }
    const int lues = static_cast<int>(lignes.size()) - premiere;
    if (lues < NombreEchantillons) {
        const QString fin = QStringLiteral("fin du fichier après %1 valeurs sur %2.").arg(lues).arg(NombreEchantillons);
        return ErreurLigne(static_cast<int>(lignes.size()) + 1, fin);
    }
    return lecture;
}

// The separator of the names line "i;N;U" or "i,N,U"; none for a plain column.
QChar SeparateurEnTete(const QByteArray &ligne)
{
    for (const QChar separateur : {QLatin1Char(';'), QLatin1Char(',')}) {
        // Compared after trimming, so spaces around "i;N;U" pass but "i ; N ; U" does not.
        if (ligne.trimmed() == QStringLiteral("i%1N%1U").arg(separateur).toLatin1())
            return separateur;
    }
    // A null QChar marks the plain-column form.
    return {};
}

} // namespace

LectureSignal LireTexteSignal(const QByteArray &texte)
{
    const QList<QByteArray> lignes = Lignes(texte);
    if (lignes.isEmpty())
        return Erreur(QStringLiteral("Le fichier est vide."));
    // Every line is checked before any is parsed, so a binary file gets this message rather than a
    // value error.
    for (int i = 0; i < lignes.size(); ++i) {
        if (!EstTexte(lignes[i]))
            return ErreurLigne(i + 1, QStringLiteral("ce n'est pas du texte."));
    }
    const QChar separateur = SeparateurEnTete(lignes.first());
    if (separateur.isNull())
        return LireRangees(lignes, 0, separateur, RangeeColonne);
    const QString unites = QStringLiteral("%1%1V").arg(separateur);
    if (lignes.size() < LignesEnTete || lignes[1].trimmed() != unites.toLatin1())
        return ErreurLigne(2, QStringLiteral("unités %1 attendues.").arg(unites));
    return LireRangees(lignes, LignesEnTete, separateur, RangeeFichier);
}

LectureSignal LireFichierSignal(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return Erreur(Illisible);
    const QString tropGrand = QStringLiteral("Le fichier dépasse 1 Mio : ce n'est pas un signal.");
    // A file whose size is known to be too big is refused without reading.
    if (fichier.size() > TailleMaxSignal)
        return Erreur(tropGrand);
    // A device can report no size and never end.
    const QByteArray texte = fichier.read(TailleMaxSignal + 1);
    // Reading one byte past the limit tells a file of exactly TailleMaxSignal bytes from a larger
    // one.
    if (texte.size() > TailleMaxSignal)
        return Erreur(tropGrand);
    // Bytes read before an error are not parsed.
    if (fichier.error() != QFileDevice::NoError)
        return Erreur(Illisible);
    return LireTexteSignal(texte);
}
