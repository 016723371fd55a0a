#include "ui/controls/EventLoopPacer.h"

#include <QEventLoop>
#include <QTimer>

void EventLoopPacer::wait(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void EventLoopPacer::later(int ms, std::function<void()> fn)
{
    QTimer::singleShot(ms, &m_timers, std::move(fn));
}
