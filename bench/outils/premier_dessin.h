#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

// Quits the program once the first window has been painted, writing how many
// ns have passed since MIVOR_LANCEMENT_NS, the launcher's monotonic clock
// reading when it started this process. What follows, teardown included, is
// not part of start-up.
class PremierDessin : public QObject {
public:
    static void Installer() { QCoreApplication::instance()->installEventFilter(new PremierDessin); }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Paint && !m_vu && objet->isWidgetType()) {
            m_vu = true;
            QTimer::singleShot(0, [] { Terminer(); });
        }
        return false;
    }

private:
    static void Terminer()
    {
        timespec maintenant{};
        clock_gettime(CLOCK_MONOTONIC, &maintenant);
        const long long ns = static_cast<long long>(maintenant.tv_sec) * 1000000000LL + maintenant.tv_nsec;
        const long long lancement = qEnvironmentVariable("MIVOR_LANCEMENT_NS").toLongLong();
        std::printf("%lld\n", ns - lancement);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    bool m_vu = false;
};
