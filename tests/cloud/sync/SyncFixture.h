#pragma once

#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapSyncService.h"
#include "model/EstruturaDeDados.h"
#include "tools/cloudsim/CloudSimulator.h"

#include <QEventLoop>
#include <QList>
#include <QPair>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// One logged service call: its operation and its parameters in the operation's order.
struct LoggedCall
{
    QString operation;
    QList<QPair<QString, QString>> parameters;
    QString value(const QString &name) const;
};

// The demo-seeded cloud simulator on 127.0.0.1 (ephemeral port, on a thread of its own,
// since service calls block the calling thread), an account client pointing at it, the
// upload service logged in as the demo user (id 5), and an account database holding the
// demo user's stored central 1 under link 1 (listed as after a login).
class SyncFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // OP=KIND[:N], as the simulator's --fault option.
    void addFault(const QString &rule);
    void clearFaults();
    // The account client's limit for a whole call (a time-out raises).
    void setClientTimeout(std::chrono::milliseconds timeout);
    // Every service call logged since the start of the test, or only those of one
    // operation, in order.
    QList<LoggedCall> calls(const QString &operation = {}) const;

    std::unique_ptr<SoapClient> HTTPRIO1;
    std::unique_ptr<SoapSyncService> service;
    TBancoDados db{SessionDefaults{5, 0}};
    TCentral *C = nullptr;
    Tusercentrallocal *link1 = nullptr; // the demo user's link to C

private:
    // The simulator lives on a thread of its own with an event loop. The threads meet
    // only through a promise, a mutex, a queued quit and the join, which ThreadSanitizer
    // can see.
    void runSimulator(std::promise<QString> &started);
    std::thread m_thread;
    QEventLoop *m_loop = nullptr;
    std::mutex m_handOver;
    cloudsim::CloudSimulator *m_simulator = nullptr;
    std::shared_ptr<HttpClient> m_http;
};
