#pragma once

#include "app/ThreadHandOff.h"
#include "lan/transfer/TransferWorkers.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Clock;
class Pacer;
class TCentral;
class TDispositivos;
class TEnviarConfiguracoes;
class TransferTransport;
class UserInteraction;

// The main window's side of the configuration transfer: starts one worker per central
// that connects to receive its configuration, shows their status texts, and keeps the
// device that waits for its own output configuration. Lives on the main thread, which
// owns the account database; several centrals may be in transfer at once.
class ConfigurationTransfer : public QObject, public TransferWorkers
{
    Q_OBJECT

public:
    // Where one worker sends and waits.
    struct Channel
    {
        TransferTransport &transport;
        Pacer &pacer;
    };

    struct Services
    {
        // Where every worker sends and waits, unless channelFor gives a central its own.
        TransferTransport &transport;
        Pacer &pacer;
        UserInteraction &ui; // the status texts (TextoGeral)
        int limit_channel_mvx = 0;
        // A test seam: a test or the benchmark gives each central its own channel (to
        // record it) instead of the shared one; unset in the program.
        std::function<Channel(TCentral *)> channelFor{};
        // Where the devices page keeps the device registered last; unset where no page
        // registers devices (kivoctl's transfer, tests), the dispositivoReconhecimento
        // member below is used.
        TDispositivos **dispositivoReconhecimento = nullptr;
        // Run the workers on threads of their own; off, a worker runs to its end inside
        // startWorker (the dry run).
        bool threaded = true;
    };

    // clock gives the local time of the workers' clock messages.
    ConfigurationTransfer(Services services, const Clock &clock, QObject *parent = nullptr);
    // Stops the workers still running and waits for them.
    ~ConfigurationTransfer() override;

    // Starts the worker of a central that has just connected.
    void startWorker(TCentral *central) override;
    // Whether a worker started on its own thread for the central has not yet been seen to
    // finish.
    bool writingConfiguration(const TCentral *central) const override;

    // Waits, keeping the main thread's events running, until no worker runs; false after
    // ms milliseconds.
    bool waitForWorkers(int ms);
    int runningWorkers() const { return int(m_workers.size()); }

    // The worker started last, while it runs.
    TEnviarConfiguracoes *objEnviarConfiguracoes = nullptr;
    // The device registered last, waiting for its own output configuration.
    TDispositivos *dispositivoReconhecimento = nullptr;

signals:
    // A worker starts: on its own thread it already counts as running.
    void workerStarted(TCentral *central);
    // A worker ended and no longer counts as running.
    void workerFinished(TCentral *central);

private:
    void finished(TEnviarConfiguracoes *worker);

    Services m_services;
    const Clock &m_clock;
    ThreadHandOff m_mainThread{this}; // the workers' calls to this thread
    std::vector<std::unique_ptr<TEnviarConfiguracoes>> m_workers;
};
