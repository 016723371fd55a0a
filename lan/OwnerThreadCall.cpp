#include "lan/OwnerThreadCall.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <memory>

namespace {

struct Completion
{
    QMutex mutex;
    QWaitCondition ran;
    bool running = false;
    bool done = false;
    bool abandoned = false;
};

} // namespace

bool runOnOwnerThread(QObject *context, const std::function<void()> &work,
                      const std::atomic<bool> &stop)
{
    if (QThread::currentThread() == context->thread()) {
        work();
        return true;
    }
    auto completion = std::make_shared<Completion>();
    QMetaObject::invokeMethod(
        context,
        [completion, work] {
            {
                QMutexLocker lock(&completion->mutex);
                if (completion->abandoned)
                    return;
                completion->running = true;
            }
            work();
            QMutexLocker lock(&completion->mutex);
            completion->done = true;
            completion->ran.wakeAll();
        },
        Qt::QueuedConnection);
    QMutexLocker lock(&completion->mutex);
    while (!completion->done) {
        // Once the work has begun it is waited for: it may use the caller's data.
        if (stop.load() && !completion->running) {
            completion->abandoned = true;
            return false;
        }
        completion->ran.wait(&completion->mutex, 20);
    }
    return true;
}
