#pragma once

#include "tools/cloudsim/CloudSimulator.h"

#include <QHostAddress>
#include <QObject>
#include <QThread>

#include <functional>

// The cloud simulator on loopback, on a thread of its own, so that the test thread can
// make blocking calls to it. Header only: the support library does not link the simulator.
class CloudSimulatorThread
{
public:
    // Starts the simulator on an ephemeral port; false, with the reason in error, when it
    // could not.
    bool start(const cloudsim::SimulatorOptions &options, QString *error)
    {
        m_thread.start();
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        bool started = false;
        QMetaObject::invokeMethod(
            m_context,
            [&] {
                m_simulator = new cloudsim::CloudSimulator;
                started = m_simulator->start(options, QHostAddress::LocalHost, 0, error);
                m_base = m_simulator->baseUrl();
            },
            Qt::BlockingQueuedConnection);
        return started;
    }

    // Deletes the simulator on its thread and ends the thread.
    void stop()
    {
        if (!m_context)
            return;
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                delete m_simulator;
                m_simulator = nullptr;
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        delete m_context;
        m_context = nullptr;
    }

    // Runs f with the simulator on the simulator's thread and waits for it.
    void run(const std::function<void(cloudsim::CloudSimulator &)> &f)
    {
        QMetaObject::invokeMethod(
            m_context,
            [&] {
                if (m_simulator)
                    f(*m_simulator);
            },
            Qt::BlockingQueuedConnection);
    }

    cloudsim::CloudSimulator *simulator() const { return m_simulator; }
    QString baseUrl() const { return m_base; }

private:
    QThread m_thread;
    QObject *m_context = nullptr;
    cloudsim::CloudSimulator *m_simulator = nullptr;
    QString m_base;
};
