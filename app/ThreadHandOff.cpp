#include "app/ThreadHandOff.h"

#include <QThread>

#include <chrono>

void ThreadHandOff::enqueue(Job job)
{
    const std::lock_guard lock(m_mutex);
    // One wake-up stands for the whole queue: a burst of work posts one event, not one
    // per item. It is queued by name, so the call's parts are made inside Qt and none of
    // its memory is shared between the threads in code the tool watches; and under the
    // lock, so that all of it comes before the owning thread takes the work (which may
    // end with this object's deletion).
    if (m_jobs.empty())
        QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
    m_jobs.push_back(std::move(job));
}

void ThreadHandOff::post(std::function<void()> work)
{
    enqueue({std::move(work), nullptr});
}

void ThreadHandOff::run(const std::function<void()> &work)
{
    if (QThread::currentThread() == thread()) {
        work();
        return;
    }
    Waiter waiter;
    enqueue({work, &waiter});
    std::unique_lock lock(m_mutex);
    m_ran.wait(lock, [&] { return waiter.done; });
    if (waiter.raised)
        std::rethrow_exception(waiter.raised);
}

bool ThreadHandOff::run(const std::function<void()> &work, const std::atomic<bool> &stop)
{
    if (QThread::currentThread() == thread()) {
        work();
        return true;
    }
    Waiter waiter;
    enqueue({work, &waiter});
    std::unique_lock lock(m_mutex);
    while (!waiter.done) {
        if (stop.load() && !waiter.running) {
            std::erase_if(m_jobs, [&](const Job &job) { return job.waiter == &waiter; });
            return false;
        }
        m_ran.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (waiter.raised)
        std::rethrow_exception(waiter.raised);
    return true;
}

void ThreadHandOff::drain()
{
    for (;;) {
        Job job;
        {
            const std::lock_guard lock(m_mutex);
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            if (job.waiter)
                job.waiter->running = true;
        }
        if (!job.waiter) {
            job.work();
            continue;
        }
        std::exception_ptr raised;
        try {
            job.work();
        } catch (...) {
            raised = std::current_exception();
        }
        const std::lock_guard lock(m_mutex);
        job.waiter->raised = raised;
        job.waiter->done = true;
        m_ran.notify_all();
    }
}
