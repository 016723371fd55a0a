/*
 * Fans recorded LAN traffic out to a bounded ring and to per-subscriber queues, all under one
 * mutex, and hands each queue to its subscriber's thread through a ThreadHandOff. record stamps
 * and names the entries, appends them, and posts at most one delivery per subscriber until that
 * delivery runs. deliver swaps the queue out under the lock and calls the handler without it.
 * Posted callbacks hold the subscriber only weakly, so a subscription ended before its delivery
 * runs leaves the callback doing nothing.
 */
#include "lan/monitor/LanMonitor.h"

#include "app/ThreadHandOff.h"
#include "lan/DatagramDispatch.h"

#include <algorithm>
#include <chrono>

struct LanMonitor::Subscription::Subscriber
{
    BatchHandler handler;
    // Lives on the subscriber's thread; null for a subscription without batches.
    ThreadHandOff *handOff = nullptr;
    // Guarded by the monitor's lock.
    std::vector<MonitorEntry> pending;
    // Set while a delivery is posted and not yet run, so a burst of records posts once rather than
    // once per batch.
    bool posted = false;
    // Subscriber's thread only: a batch is being handed over right now.
    bool delivering = false;
};

LanMonitor::Subscription::Subscription(LanMonitor &monitor, std::shared_ptr<Subscriber> subscriber)
    : m_monitor(monitor), m_subscriber(std::move(subscriber))
{}

LanMonitor::Subscription::~Subscription()
{
    m_monitor.unsubscribe(m_subscriber);
    if (ThreadHandOff *handOff = m_subscriber->handOff) {
        // Batches still queued go with it. Inside a delivery (a handler that closes its
        // own window) the hand-off is still running and goes once it has returned.
        if (m_subscriber->delivering)
            handOff->deleteLater();
        else
            delete handOff;
    }
}

LanMonitor::LanMonitor(std::size_t capacity, qsizetype byteBudget)
    : m_capacity(capacity), m_byteBudget(byteBudget)
{}

LanMonitor::~LanMonitor() = default;

LanMonitor &LanMonitor::process()
{
    static LanMonitor monitor;
    return monitor;
}

std::unique_ptr<LanMonitor::Subscription> LanMonitor::subscribe(BatchHandler onBatch)
{
    auto subscriber = std::make_shared<Subscriber>();
    if (onBatch) {
        subscriber->handler = std::move(onBatch);
        // Created on the subscribing thread, which is where deliveries then run.
        subscriber->handOff = new ThreadHandOff;
    }
    {
        const std::lock_guard lock(m_mutex);
        // A subscription without a handler only keeps recording on; it gets no queue.
        if (subscriber->handOff)
            m_subscribers.push_back(subscriber);
        ++m_subscriptions;
        m_recording.store(true, std::memory_order_relaxed);
    }
    return std::unique_ptr<Subscription>(new Subscription(*this, std::move(subscriber)));
}

void LanMonitor::unsubscribe(const std::shared_ptr<Subscriber> &subscriber)
{
    const std::lock_guard lock(m_mutex);
    std::erase(m_subscribers, subscriber);
    if (--m_subscriptions == 0)
        m_recording.store(false, std::memory_order_relaxed);
}

void LanMonitor::record(MonitorEntry entry)
{
    if (!recording())
        return;
    std::vector<MonitorEntry> entries;
    entries.push_back(std::move(entry));
    record(std::move(entries));
}

void LanMonitor::record(std::vector<MonitorEntry> entries)
{
    if (!recording() || entries.empty())
        return;
    const qint64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // Discovery answers are read before the lock is taken: the lock is held only for
    // the bookkeeping, once per batch.
    std::vector<std::optional<Central>> learnt(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        learnt[i] = discoveryAnswerOf(entries[i]);

    const std::lock_guard lock(m_mutex);
    // Recording may have been turned off after the unlocked recording() check, so the count is
    // checked again under the lock.
    if (m_subscriptions == 0)
        return;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        MonitorEntry &entry = entries[i];
        entry.timeUs = now;
        // Numbers go on across clear() and are given to entries of every link.
        entry.number = m_nextNumber++;
        if (entry.link != MonitorLink::Central)
            continue;
        // The central is learnt before the lookup below, so the discovery answer that names a
        // central is itself tagged with it.
        if (learnt[i])
            noteCentralLocked(entry.peer.address, learnt[i]->mac, learnt[i]->name);
        const auto central = m_centrals.constFind(entry.peer.address);
        if (central != m_centrals.cend()) {
            entry.centralMac = central->mac;
            entry.centralName = central->name;
        }
    }

    for (const auto &subscriber : m_subscribers) {
        auto &pending = subscriber->pending;
        pending.insert(pending.end(), entries.begin(), entries.end());
        // A subscriber that does not keep up loses its oldest entries, a quarter of the
        // queue at a time, so the cost per entry stays constant.
        if (pending.size() > m_capacity)
            pending.erase(pending.begin(),
                          pending.begin() + qsizetype(pending.size() - std::max<std::size_t>(
                                                                           m_capacity * 3 / 4, 1)));
        if (!subscriber->posted) {
            subscriber->posted = true;
            // Only a weak pointer to the subscriber is captured: if the subscription ended
            // meanwhile, lock() fails and nothing is delivered.
            subscriber->handOff->post([this, weak = std::weak_ptr<Subscriber>(subscriber)] {
                if (const auto alive = weak.lock())
                    deliver(*alive);
            });
        }
    }

    for (MonitorEntry &entry : entries) {
        m_ringBytes += entry.bytes.size();
        m_ring.push_back(std::move(entry));
    }
    // Eviction runs from the oldest entry until both the count and the byte budget hold; an entry
    // whose payload alone exceeds the budget leaves the ring empty.
    while (!m_ring.empty() && (m_ring.size() > m_capacity || m_ringBytes > m_byteBudget)) {
        m_ringBytes -= m_ring.front().bytes.size();
        m_ring.pop_front();
        ++m_evicted;
    }
}

void LanMonitor::deliver(Subscriber &subscriber)
{
    std::vector<MonitorEntry> batch;
    {
        const std::lock_guard lock(m_mutex);
        // Swapping empties the queue, and clearing posted lets the next record post again; entries
        // arriving while the handler runs go to a fresh delivery.
        batch.swap(subscriber.pending);
        subscriber.posted = false;
    }
    if (batch.empty())
        return;
    // The caller holds the subscriber, so it outlives a handler that ends the subscription.
    subscriber.delivering = true;
    // delivering is reset on both paths, so an exception from the handler reaches the caller with
    // the flag cleared.
    try {
        subscriber.handler(std::move(batch));
    } catch (...) {
        subscriber.delivering = false;
        throw;
    }
    subscriber.delivering = false;
}

std::optional<LanMonitor::Central> LanMonitor::discoveryAnswerOf(const MonitorEntry &entry)
{
    // A test of length and first byte keeps full classification off most entries.
    const bool shaped = entry.bytes.size() == 43 && quint8(entry.bytes.at(0)) == 0x6F;
    if (!shaped || entry.link != MonitorLink::Central ||
        entry.direction != MonitorDirection::Received || entry.transport != MonitorTransport::Udp)
        return std::nullopt;
    const ReceivedDatagram received = DatagramDispatch::classify(entry.bytes);
    if (const auto *answer = std::get_if<DiscoveryAnswer>(&received.message))
        return Central{answer->mac, answer->nome};
    return std::nullopt;
}

void LanMonitor::noteCentral(quint32 address, const QString &mac, const QString &name)
{
    const std::lock_guard lock(m_mutex);
    noteCentralLocked(address, mac, name);
}

void LanMonitor::noteCentralLocked(quint32 address, const QString &mac, const QString &name)
{
    // Once MaxCentrals addresses are known, new ones are ignored but known ones are still updated.
    if (m_centrals.size() >= MaxCentrals && !m_centrals.contains(address))
        return;
    m_centrals.insert(address, {mac, name});
}

std::vector<MonitorEntry> LanMonitor::snapshot() const
{
    const std::lock_guard lock(m_mutex);
    return {m_ring.begin(), m_ring.end()};
}

void LanMonitor::clear()
{
    const std::lock_guard lock(m_mutex);
    m_ring.clear();
    m_ringBytes = 0;
    m_evicted = 0;
}

quint64 LanMonitor::evicted() const
{
    const std::lock_guard lock(m_mutex);
    return m_evicted;
}
