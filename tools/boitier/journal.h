#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

// One line per DAC byte: seconds with microseconds, then the decimal value.
// Flushed per line so that a test can poll the file.
class Journal {
public:
    // Empty on success, otherwise what went wrong.
    QString Ouvrir(const QString &chemin);
    void Noter(std::chrono::nanoseconds instant, std::uint8_t octet);

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> m_fichier{nullptr, &std::fclose};
};
