/*
 * Writes and reads the numbers the windows show: bit boxes, locale-aware value text, status-line
 * forms and parsing. LireNombre strips blanks and handles the &H and &O prefixes through
 * LireEntierBase. Otherwise it copies the recognised sign, digits, point and exponent into a plain
 * string for std::from_chars. When that result is out of range, OrdreDeGrandeur decides whether it
 * becomes zero or an infinity.
 */
#include "core/mesure/nombres.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

std::array<QString, 8> RemplirBits(int valeur)
{
    std::array<QString, 8> bits;
    int reste = valeur;
    // Subtracting the weights from the top bit down leaves each box set exactly when its bit is:
    // 153 sets boxes 7, 4, 3 and 0.
    for (int i = 7; i >= 0; --i) {
        const int poids = 1 << i;
        if (reste >= poids) {
            bits[i] = QStringLiteral("1");
            reste -= poids;
        } else {
            bits[i] = QStringLiteral("0");
        }
    }
    return bits;
}

QString LibelleBits(int nbBits)
{
    return nbBits == 1 ? QStringLiteral(" bit") : QStringLiteral(" bits");
}

long ArrondiPair(double x)
{
    // lrint follows the current rounding mode, to nearest with ties to even by default: 2.5 gives
    // 2, 3.5 gives 4.
    return std::lrint(x);
}

QString TexteNombre(float nombre, const QLocale &locale)
{
    QLocale sansGroupes = locale;
    sansGroupes.setNumberOptions(QLocale::OmitGroupSeparator);
    // Seven significant digits in 'g' form roughly match a float's precision and drop trailing
    // zeros, so 2.5f reads 2,5 in a French locale.
    return sansGroupes.toString(static_cast<double>(nombre), 'g', 7);
}

QString TexteNombre(int nombre)
{
    return QString::number(nombre);
}

QString FormeNombre(double nombre)
{
    // The digits come from the magnitude so that the sign can be set by hand: 0.25 becomes ".25",
    // then " .25", and -0.25 becomes "-.25".
    QString chiffres = QString::number(std::fabs(nombre), 'g', 15);
    if (chiffres.startsWith(QLatin1String("0.")))
        chiffres.remove(0, 1);
    return (nombre < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + chiffres;
}

namespace {

bool EstBlanc(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

double LireEntierBase(const std::string &s, std::size_t debut, int base)
{
    double valeur = 0;
    // Reading stops at the first character that is not a digit of the base: "&H1G" gives 1 and
    // "&O18" gives 1. The value is built in a double, so a long run of digits grows large instead
    // of wrapping.
    for (std::size_t i = debut; i < s.size(); ++i) {
        const char c = s[i];
        int chiffre;
        if (c >= '0' && c <= '9')
            chiffre = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            chiffre = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            chiffre = c - 'A' + 10;
        else
            break;
        if (chiffre >= base)
            break;
        valeur = valeur * base + chiffre;
    }
    return valeur;
}

std::size_t SauterChiffres(const std::string &s, std::size_t i)
{
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    return i;
}

// The power of ten of the first significant digit of a number text such as
// "-0.00012e-5"; tells a number too large for a double from one too small,
// whether the size comes from the exponent or from the digits alone.
long long OrdreDeGrandeur(const std::string &nombre)
{
    // A find that fails returns npos, which is clamped to the length, so a text with no exponent
    // or no point has its mark at the end.
    const std::size_t finMantisse = std::min(nombre.find('e'), nombre.size());
    const std::size_t point = std::min(nombre.find('.'), finMantisse);
    const std::size_t premier = nombre.find_first_of("123456789");
    if (premier >= finMantisse)
        return 0;
    // Example "-0.00012e-5": the point is at 2 and the first nonzero digit at 6, so the order is
    // -(6 − 2) = -4, and the exponent then brings it to -9. "12300" has no point, so 5 − 0 − 1 =
    // 4.
    long long ordre = premier < point ? static_cast<long long>(point - premier) - 1
                                      : -static_cast<long long>(premier - point);
    if (finMantisse == nombre.size())
        return ordre;
    std::size_t i = finMantisse + 1;
    const bool negatif = i < nombre.size() && nombre[i] == '-';
    if (i < nombre.size() && (nombre[i] == '-' || nombre[i] == '+'))
        ++i;
    // Far beyond any double, and far from overflowing the sum.
    constexpr long long Plafond = 1000000;
    long long exposant = 0;
    // Stopping at Plafond keeps the accumulation from overflowing, however many exponent digits
    // follow.
    for (; i < nombre.size() && exposant < Plafond; ++i)
        exposant = exposant * 10 + (nombre[i] - '0');
    return ordre + (negatif ? -exposant : exposant);
}

} // namespace

double LireNombre(const QString &texte)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(texte.size()));
    for (const QChar c : texte) {
        if (EstBlanc(c))
            continue;
        // Non-ASCII characters become 0x7F, which matches no digit, sign or exponent letter, so
        // they end the number.
        s.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x7f');
    }

    // A lone "&", or "&" followed by anything but H or O, reads 0.
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'h' || s[1] == 'H')
            return LireEntierBase(s, 2, 16);
        if (s[1] == 'o' || s[1] == 'O')
            return LireEntierBase(s, 2, 8);
        return 0;
    }

    // Copy the recognised number only, so the conversion never sees "inf" or
    // "nan"; from_chars always reads "." as the point, whatever the locale.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t debutChiffres = i;
    i = SauterChiffres(s, i);
    bool chiffresVus = i > debutChiffres;
    if (i < s.size() && s[i] == '.') {
        const std::size_t apresPoint = SauterChiffres(s, i + 1);
        chiffresVus = chiffresVus || apresPoint > i + 1;
        i = apresPoint;
    }
    // A sign or point with no digit on either side is no number, so "+", "." and "-." read 0.
    if (!chiffresVus)
        return 0;
    // from_chars takes "-" but not "+".
    std::string nombre = s[0] == '+' ? s.substr(1, i - 1) : s.substr(0, i);
    // D is taken as an exponent mark and rewritten as e. A mark with no digits after it is
    // dropped, so "2e" and "2e+" both read 2.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t finExposant = SauterChiffres(s, j);
        if (finExposant > j)
            nombre += 'e' + s.substr(i + 1, finExposant - i - 1);
    }
    double valeur = 0;
    const auto erreur = std::from_chars(nombre.data(), nombre.data() + nombre.size(), valeur);
    // from_chars leaves valeur untouched when out of range, so the sign and size decide: "1e-400"
    // has order -400 and reads 0, and "-1e400" reads minus infinity.
    if (erreur.ec == std::errc::result_out_of_range) {
        if (OrdreDeGrandeur(nombre) < 0)
            return 0;
        const double infini = std::numeric_limits<double>::infinity();
        return nombre[0] == '-' ? -infini : infini;
    }
    return valeur;
}

