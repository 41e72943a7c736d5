/*
 * Writes each received DAC byte, with its instant, as one text line to a file opened once. Noter
 * does nothing until Ouvrir has succeeded.
 */
#include "journal.h"

#include <QFile>

#include <cerrno>
#include <cstring>

QString Journal::Ouvrir(const QString &chemin)
{
    m_fichier.reset(std::fopen(QFile::encodeName(chemin).constData(), "w"));
    if (!m_fichier)
        return QStringLiteral("%1: %2").arg(chemin, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

void Journal::Noter(std::chrono::nanoseconds instant, std::uint8_t octet)
{
    if (!m_fichier)
        return;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(instant).count();
    // An instant of 1 234 567 µs prints as 1.234567. The modulus with %06lld keeps the fraction at
    // six digits.
    std::fprintf(m_fichier.get(), "%lld.%06lld %u\n", static_cast<long long>(us / 1'000'000),
                 static_cast<long long>(us % 1'000'000), static_cast<unsigned>(octet));
    std::fflush(m_fichier.get());
}
