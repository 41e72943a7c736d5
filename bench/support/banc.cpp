#include "support/banc.h"

#include "main_window/fenetre_menu.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

void PreparerBanc()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int numero = 1; numero <= 4; ++numero)
        DefinirPort(numero, QStringLiteral("/nonexistent/mivor-com%1").arg(numero));
    // An open port keeps a lock file that only closing removes.
    qAddPostRoutine([] {
        if (MenuCharge())
            Menu().MSComm1.Fermer();
    });
}

void DefinirPort(int numero, const QString &chemin)
{
    qputenv(QByteArray("MIVOR_COM" + QByteArray::number(numero)).constData(), chemin.toLocal8Bit());
}

bool AttendreQue(const std::function<bool()> &condition, int delaiMs)
{
    // The loop sleeps between events instead of spinning, which would steal
    // the processor from what is being measured; the timer bounds each sleep.
    QTimer reveil;
    reveil.start(5);
    const QDeadlineTimer limite(delaiMs);
    while (!condition() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}
