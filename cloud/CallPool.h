#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

// Runs blocking jobs (service calls) on up to `width` threads of its own. A job may add
// further jobs, which run in the same pass. run() returns once every job has finished and
// every thread has ended, so nothing of the pool outlives it. The first job that throws
// stops the pass: jobs not yet started are dropped, the ones under way finish, and run()
// reports that first error.
class CallPool
{
public:
    using Job = std::function<void(CallPool &)>;

    explicit CallPool(int width);

    // Safe from any thread; ignored once a job has failed.
    void add(Job job);
    // Blocks the calling thread; the error text of the first failed job, if any. Meanwhile
    // `progress` runs on the calling thread with the jobs finished and the jobs added so
    // far, after each job that finished.
    using Progress = std::function<void(int finished, int added)>;
    std::optional<QString> run(const Progress &progress = {});

private:
    void work();

    int m_width;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    int m_running = 0;
    int m_added = 0;
    int m_finished = 0;
    std::optional<QString> m_error;
};
