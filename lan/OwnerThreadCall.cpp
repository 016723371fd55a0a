/*
 * Runs work on context's thread and waits for it to finish. On the same thread it runs directly;
 * otherwise it queues a lambda and polls a shared Completion. The shared_ptr keeps the Completion
 * alive for whichever side finishes last.
 */
#include "lan/OwnerThreadCall.h"

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <memory>

namespace {

struct Completion
{
    std::mutex mutex;
    std::condition_variable ran;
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
                std::lock_guard lock(completion->mutex);
                // A call abandoned before it started returns without running work.
                if (completion->abandoned)
                    return;
                completion->running = true;
            }
            work();
            std::lock_guard lock(completion->mutex);
            completion->done = true;
            completion->ran.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(completion->mutex);
    while (!completion->done) {
        // Once the work has begun it is waited for: it may use the caller's data.
        if (stop.load() && !completion->running) {
            completion->abandoned = true;
            return false;
        }
        // The timed wait lets a raised stop flag be noticed within about 20 ms, without any
        // notify.
        completion->ran.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}
