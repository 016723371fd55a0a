/*
 * Runs queued jobs on m_width worker threads that share one mutex-guarded queue, counters and
 * condition variable. run() starts the workers, reports progress on its own thread when asked, and
 * joins them all. Each worker takes jobs from the front, counting them as running, and returns
 * once the queue is empty and nothing runs. The first failure is recorded and the queue emptied,
 * so the remaining workers drain out.
 */
#include "cloud/CallPool.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

// A width below 1 becomes 1, so run() always starts at least one worker; for example CallPool(0)
// runs on one thread.
CallPool::CallPool(int width) : m_width(std::max(width, 1)) {}

void CallPool::add(Job job)
{
    std::lock_guard lock(m_mutex);
    if (m_error)
        return;
    m_jobs.push_back(std::move(job));
    ++m_added;
    m_changed.notify_all();
}

std::optional<QString> CallPool::run(const Progress &progress)
{
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(m_width));
    for (int i = 0; i < m_width; ++i)
        threads.emplace_back([this] { work(); });
    if (progress) {
        std::unique_lock lock(m_mutex);
        int shown = -1;
        for (;;) {
            // Because shown starts at -1 while m_finished starts at 0, the first wait returns at
            // once, giving an initial progress(0, added) report.
            m_changed.wait(
                lock, [&] { return m_finished != shown || (m_jobs.empty() && m_running == 0); });
            const bool over = m_jobs.empty() && m_running == 0;
            shown = m_finished;
            const int added = m_added;
            // The lock is dropped around the callback so the workers are not held up while
            // progress runs.
            lock.unlock();
            progress(shown, added);
            lock.lock();
            // The end is decided before the callback runs, so the last call reports the final
            // counts exactly once.
            if (over)
                break;
        }
    }
    for (std::thread &thread : threads)
        thread.join();
    return m_error;
}

void CallPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // With no job queued and none running, nothing can add another: the pass is over.
        m_changed.wait(lock, [this] { return !m_jobs.empty() || m_running == 0; });
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_running;
        lock.unlock();
        std::optional<QString> failure;
        try {
            job(*this);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            failure = QStringLiteral("unknown error");
        }
        // Releasing the job outside the lock lets its captures run their destructors without
        // blocking other workers.
        job = nullptr; // its captures go before the pass can end
        lock.lock();
        // Only the first failure is kept; failures of jobs still running after it are dropped.
        if (failure && !m_error) {
            m_error = failure;
            m_jobs.clear();
        }
        --m_running;
        ++m_finished;
        m_changed.notify_all();
    }
}
