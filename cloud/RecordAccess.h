#pragma once

#include "model/RecordSync.h"
#include "model/SyncService.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

// Runs jobs handed over by other threads on the thread it lives on (the main thread).
// The hand-over goes through a mutex of its own and a queued call of a slot without
// arguments, so that the ordering between the threads is explicit: whatever the handing
// thread did before is seen by the job, and whatever the job did is seen by that thread
// afterwards. (ThreadSanitizer can check this; it cannot see into Qt's own queue.)
class RecordPump : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Runs f on this object's thread and waits for it; an exception f raises is raised
    // again here. Directly when called on that thread.
    void run(const std::function<void()> &f);

private slots:
    void drain();

private:
    struct Job
    {
        const std::function<void()> *f;
        bool done = false;
        std::exception_ptr raised;
    };
    std::mutex m_mutex;
    std::condition_variable m_ran;
    std::deque<Job *> m_jobs;
};

// Where an upload sweep touches records. By default on the calling thread. Given a pump,
// every touch of a record, a table or the window runs on the pump's thread (the main
// thread) and the calling thread makes only the service calls: this is how the
// background sweep stays apart from the main thread, which may go on reading and
// changing the same records between two touches without any lock. The pump's thread
// must keep processing events while the sweep runs.
class RecordAccess
{
public:
    // Raised by run() when the sweep was asked to stop.
    struct Stopped
    {};

    RecordAccess() = default;
    RecordAccess(RecordPump *pump, const std::atomic<bool> *stop) : m_pump(pump), m_stop(stop) {}

    // Runs f where records may be touched and waits for it.
    void run(const std::function<void()> &f) const
    {
        if (m_stop && m_stop->load())
            throw Stopped{};
        if (m_pump)
            m_pump->run(f);
        else
            f();
    }

    // Uploads one record: directly with `sync`, or in three parts (bookkeeping before and
    // after through the pump, the call on this thread).
    template <class R>
    int upload(R *record, SyncService &service) const
    {
        if (!m_pump)
            return record->sync(&service);
        SyncRequest request;
        run([&] { request = beginSync(*record); });
        const int answer = service.call(request.operation, request.args);
        run([&] { finishSync(*record, request, answer); });
        return answer;
    }

private:
    RecordPump *m_pump = nullptr; // outlives every sweep that uses it
    const std::atomic<bool> *m_stop = nullptr;
};
