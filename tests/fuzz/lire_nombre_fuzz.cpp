// libFuzzer target on the numeric reading of a text. Besides surviving every
// input, the reading must keep its properties: never NaN, 0 for a text with
// no digit, "." as the point whatever the locale, blanks ignored wherever
// they stand, and the same number as the C library reads from the same
// plain decimal text.
#include "core/mesure/nombres.h"

#include <QLocale>
#include <QString>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Echec(const char *propriete, const QString &texte, double lu)
{
    std::fprintf(stderr, "%s: \"%s\" read as %.17g\n", propriete, texte.toUtf8().constData(), lu);
    std::abort();
}

bool EstBlanc(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

QString SansBlancs(const QString &texte)
{
    QString reste;
    for (const QChar c : texte)
        if (!EstBlanc(c))
            reste += c;
    return reste;
}

bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

bool AucunChiffre(const QString &texte)
{
    for (const QChar c : texte) {
        if (EstChiffre(c))
            return false;
        // After "&H", letters a..f are digits too.
        if (c == u'&')
            return false;
    }
    return true;
}

// The longest prefix of the form [sign] digits [. digits] [e [sign] digits]
// with at least one digit before the exponent, or "" when there is none;
// `autreExposant` tells whether the mantissa is followed by another exponent
// letter ("d"), which this oracle leaves alone.
std::string PrefixeDecimal(const QString &texte, bool &autreExposant)
{
    const std::string s = texte.toStdString();
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t chiffres = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++chiffres;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++chiffres;
    }
    if (chiffres == 0)
        return {};
    autreExposant = i < s.size() && (s[i] == 'd' || s[i] == 'D');
    std::size_t fin = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t debutExposant = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j;
        if (j > debutExposant)
            fin = j;
    }
    return s.substr(0, fin);
}

bool MemeLecture(double attendu, double lu)
{
    if (attendu == lu)
        return true;
    // Below the normal range the C library keeps a subnormal; 0 is as good.
    return std::fabs(attendu) < DBL_MIN && lu == 0;
}

void VerifierDifferentiel(const QString &texte, double lu)
{
    const QString reste = SansBlancs(texte);
    if (reste.startsWith(u'&'))
        return;
    bool autreExposant = false;
    const std::string prefixe = PrefixeDecimal(reste, autreExposant);
    if (prefixe.empty() || autreExposant)
        return;
    // The process runs in the "C" locale, whose point is ".".
    const double attendu = std::strtod(prefixe.c_str(), nullptr);
    if (!MemeLecture(attendu, lu))
        Echec("differs from the C library", texte, lu);
}

QString Texte(const uint8_t *donnees, size_t taille)
{
    if (taille == 0)
        return {};
    const char *octets = reinterpret_cast<const char *>(donnees + 1);
    const auto longueur = static_cast<qsizetype>(taille - 1);
    // The first byte picks the decoding, so control characters and
    // non-ASCII text are both reached.
    return donnees[0] & 1 ? QString::fromUtf8(octets, longueur) : QString::fromLatin1(octets, longueur);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    const QString texte = Texte(donnees, taille);
    const double lu = LireNombre(texte);

    if (std::isnan(lu))
        Echec("NaN", texte, lu);
    if (AucunChiffre(texte) && lu != 0)
        Echec("no digit but not 0", texte, lu);

    const double luFrancais = [&] {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const double valeur = LireNombre(texte);
        QLocale::setDefault(QLocale::c());
        return valeur;
    }();
    if (luFrancais != lu)
        Echec("depends on the locale", texte, luFrancais);

    const qsizetype position = taille > 0 ? donnees[0] % (texte.size() + 1) : 0;
    QString avecBlanc = texte;
    avecBlanc.insert(position, u' ');
    if (LireNombre(avecBlanc) != lu)
        Echec("a blank changed the reading", avecBlanc, LireNombre(avecBlanc));

    VerifierDifferentiel(texte, lu);
    return 0;
}
