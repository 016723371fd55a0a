#include "ui/controls/EventLoopPacer.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

void EventLoopPacer::wait(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void EventLoopPacer::waitTakingInput(int ms, const std::function<bool()> &stop)
{
    const QWindow *modal = QGuiApplication::modalWindow();
    if (!modal || modal->modality() != Qt::ApplicationModal) {
        wait(ms);
        return;
    }
    if (ms <= 0 || stop())
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    // Checked each time the loop has handled what was pending, so that a press of
    // CANCELAR ends the wait at once rather than at its end.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, [&loop, &stop] {
                         if (stop())
                             loop.quit();
                     });
    loop.exec(QEventLoop::AllEvents);
}

void EventLoopPacer::later(int ms, std::function<void()> fn)
{
    QTimer::singleShot(ms, &m_timers, std::move(fn));
}
