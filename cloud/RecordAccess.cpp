/*
 * Hands a function to the pump's thread and blocks until it has run, rethrowing its exception in
 * the caller; drain runs the queued jobs one after another on the pump's thread.
 */
#include "cloud/RecordAccess.h"

#include <QMetaObject>
#include <QThread>

void RecordPump::run(const std::function<void()> &f)
{
    if (QThread::currentThread() == thread()) {
        f();
        return;
    }
    // The job lives on this stack frame and stays valid because the caller waits here until drain
    // marks it done.
    Job job{&f};
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(&job);
    }
    QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
    std::unique_lock lock(m_mutex);
    m_ran.wait(lock, [&] { return job.done; });
    if (job.raised)
        std::rethrow_exception(job.raised);
}

void RecordPump::drain()
{
    for (;;) {
        Job *job = nullptr;
        {
            const std::lock_guard lock(m_mutex);
            if (m_jobs.empty())
                return;
            job = m_jobs.front();
            m_jobs.pop_front();
        }
        try {
            (*job->f)();
        } catch (...) {
            job->raised = std::current_exception();
        }
        const std::lock_guard lock(m_mutex);
        job->done = true;
        m_ran.notify_all();
    }
}
