#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

// Hands work from any thread to the thread this object lives on. The work goes into a
// queue under a mutex of its own, and the owning thread is woken by a queued call of a
// slot without arguments, which then takes the work out under the same mutex. So the
// ordering between the threads is explicit: whatever the handing thread did before is
// seen by the work, and whatever a waited-for work did is seen by that thread afterwards.
// (ThreadSanitizer can check this; it cannot see into Qt's own event queue.) The owning
// thread must keep processing events. Work still queued when the object goes is dropped.
class ThreadHandOff : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Queues work and returns at once; on the owning thread it still runs later, after
    // the current event, like a queued call.
    void post(std::function<void()> work);

    // Runs work on the owning thread and waits for it; an exception it raises is raised
    // again here. Directly when called on that thread.
    void run(const std::function<void()> &work);

    // The same, but gives up once stop is set while the work has not begun, so that a
    // thread shutting down never waits forever for a thread that is itself waiting for
    // it. Once begun, the work is waited for (it may use the caller's data). Returns
    // whether the work ran.
    bool run(const std::function<void()> &work, const std::atomic<bool> &stop);

private slots:
    void drain();

private:
    struct Waiter
    {
        bool running = false;
        bool done = false;
        std::exception_ptr raised;
    };
    struct Job
    {
        std::function<void()> work;
        Waiter *waiter = nullptr; // the thread waiting for it, if any
    };

    void enqueue(Job job);

    std::mutex m_mutex;
    std::condition_variable m_ran;
    std::deque<Job> m_jobs;
};
