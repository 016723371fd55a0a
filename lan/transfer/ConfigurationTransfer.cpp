/*
 * Owns the workers of the centrals being served: startWorker() builds each worker's services and
 * runs the worker inline or on its own thread, and finished() removes a threaded worker once it
 * reports its end. workerStarted and workerFinished bracket every run. m_workers holds only
 * threaded workers, so writingConfiguration() and waitForWorkers() see only those.
 */
#include "lan/transfer/ConfigurationTransfer.h"

#include "app/Clock.h"
#include "app/UserInteraction.h"
#include "lan/transfer/TEnviarConfiguracoes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>

ConfigurationTransfer::ConfigurationTransfer(Services services, const Clock &clock, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_clock(clock)
{}

ConfigurationTransfer::~ConfigurationTransfer()
{
    // All workers are told to stop before any is waited for, so they wind down together rather
    // than one after another.
    for (const auto &worker : m_workers)
        worker->stop();
    for (const auto &worker : m_workers)
        worker->wait();
}

void ConfigurationTransfer::startWorker(TCentral *central)
{
    // Without channelFor, every worker shares the transport and pacer given to the constructor.
    const Channel channel = m_services.channelFor ? m_services.channelFor(central)
                                                  : Channel{m_services.transport, m_services.pacer};
    TransferServices services{
        .transport = channel.transport,
        .pacer = channel.pacer,
        // The worker hands its record reads, status texts and most sends to this thread
        // and waits for each; at shutdown a call that has not begun is given up.
        .uiContext = &m_mainThread,
        .TextoGeral = [&ui = m_services.ui](const QString &text) { ui.setStatusText(text); },
        .limit_channel_mvx = m_services.limit_channel_mvx,
        .dispositivoReconhecimento = m_services.dispositivoReconhecimento
                                         ? m_services.dispositivoReconhecimento
                                         : &dispositivoReconhecimento,
    };

    auto owned = std::make_unique<TEnviarConfiguracoes>(std::move(services), m_clock);
    TEnviarConfiguracoes *worker = owned.get();
    worker->setCentral(central);
    objEnviarConfiguracoes = worker;

    // Run inline, the worker finishes here, so objEnviarConfiguracoes points to it only while
    // Execute() runs.
    if (!m_services.threaded) {
        emit workerStarted(central);
        worker->Execute();
        objEnviarConfiguracoes = nullptr;
        emit workerFinished(central);
        return;
    }
    // The worker is kept before it starts, so its finished signal always finds it in m_workers.
    m_workers.push_back(std::move(owned));
    connect(worker, &TEnviarConfiguracoes::finished, this, [this, worker] { finished(worker); });
    emit workerStarted(central);
    worker->start();
}

bool ConfigurationTransfer::writingConfiguration(const TCentral *central) const
{
    return std::any_of(m_workers.begin(), m_workers.end(),
                       [central](const auto &w) { return w->getCentral() == central; });
}

void ConfigurationTransfer::finished(TEnviarConfiguracoes *worker)
{
    auto it = std::find_if(m_workers.begin(), m_workers.end(),
                           [worker](const auto &w) { return w.get() == worker; });
    if (it == m_workers.end())
        return;
    TCentral *central = worker->getCentral();
    // Waits for the worker to end before it is destroyed; done keeps it alive until after
    // workerFinished is emitted.
    worker->wait();
    std::unique_ptr<TEnviarConfiguracoes> done = std::move(*it);
    m_workers.erase(it);
    if (objEnviarConfiguracoes == worker)
        objEnviarConfiguracoes = nullptr;
    emit workerFinished(central);
}

bool ConfigurationTransfer::waitForWorkers(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!m_workers.empty()) {
        if (deadline.hasExpired())
            return false;
        // Processing events lets the finished handlers run and empty m_workers; each pass blocks
        // for at most 10 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
