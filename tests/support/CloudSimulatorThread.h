#pragma once

#include "tools/cloudsim/CloudSimulator.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The cloud simulator on loopback, on a thread of its own, so that the test thread can
// make blocking calls to it. Work reaches that thread only through a standard lock that
// its event loop looks at every millisecond, so that ThreadSanitizer sees every hand-over
// (Qt's event queue is hidden from it). Header only: the support library does not link
// the simulator.
class CloudSimulatorThread
{
public:
    ~CloudSimulatorThread() { stop(); }

    // Starts the simulator on an ephemeral port; false, with the reason in error, when it
    // could not.
    bool start(const cloudsim::SimulatorOptions &options, QString *error)
    {
        // A simulator started again after stop() begins afresh.
        stop();
        std::unique_lock lock(m_mutex);
        m_stopping = false;
        m_started = false;
        m_listening = false;
        m_finished = false;
        m_thread = std::thread([this, options, error] { serve(options, error); });
        m_changed.wait(lock, [this] { return m_started; });
        return m_listening;
    }

    // Deletes the simulator on its thread and ends the thread.
    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_stopping = true;
        m_thread.join();
    }

    // Runs f with the simulator on the simulator's thread and waits for it.
    void run(const std::function<void(cloudsim::CloudSimulator &)> &f)
    {
        std::unique_lock lock(m_mutex);
        const quint64 ticket = ++m_submitted;
        m_tasks.push_back(f);
        m_changed.wait(lock, [&] { return m_done >= ticket || m_finished; });
    }

    cloudsim::CloudSimulator *simulator() const { return m_simulator; }
    QString baseUrl() const
    {
        std::lock_guard lock(m_mutex);
        return m_base;
    }

private:
    void serve(const cloudsim::SimulatorOptions &options, QString *error)
    {
        QEventLoop loop;
        cloudsim::CloudSimulator simulator;
        const bool listening = simulator.start(options, QHostAddress::LocalHost, 0, error);
        {
            std::lock_guard lock(m_mutex);
            m_simulator = &simulator;
            m_base = simulator.baseUrl();
            m_listening = listening;
            m_started = true;
            m_changed.notify_all();
        }
        if (!listening) {
            finish();
            return;
        }
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop, &simulator] {
            runPending(simulator);
            if (m_stopping)
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        runPending(simulator);
        finish();
    }

    void finish()
    {
        std::lock_guard lock(m_mutex);
        m_simulator = nullptr;
        m_finished = true;
        m_changed.notify_all();
    }

    void runPending(cloudsim::CloudSimulator &simulator)
    {
        std::unique_lock lock(m_mutex);
        while (!m_tasks.empty()) {
            const std::function<void(cloudsim::CloudSimulator &)> task = m_tasks.front();
            m_tasks.pop_front();
            lock.unlock();
            task(simulator);
            lock.lock();
            ++m_done;
            m_changed.notify_all();
        }
    }

    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_listening = false;
    bool m_finished = false; // the thread no longer runs tasks
    std::deque<std::function<void(cloudsim::CloudSimulator &)>> m_tasks;
    quint64 m_submitted = 0;
    quint64 m_done = 0;
    cloudsim::CloudSimulator *m_simulator = nullptr;
    QString m_base;
};
