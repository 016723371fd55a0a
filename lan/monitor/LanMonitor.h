#pragma once

#include "lan/monitor/MonitorEntry.h"

#include <QHash>

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class ThreadHandOff;

// Records what the LAN link sends and receives while someone watches: a monitor window, a
// capture of kivoctl. The link's sockets call record() from their own threads (listener
// threads, connection threads, transfer workers, the firmware sender); while nobody has
// subscribed, recording() is false and a hook costs one relaxed atomic load.
//
// What is recorded goes into a bounded ring (the last `capacity` entries, and no more
// than `byteBudget` bytes of payload), so memory stays flat whatever the traffic, and to
// every subscriber that asked for batches: entries are collected per subscriber and
// handed to the subscriber's thread in one call per batch, never one call per datagram.
// Under a flood a slow subscriber gets fewer, larger batches; past `capacity` entries
// waiting for it, the oldest are dropped.
class LanMonitor
{
public:
    static constexpr std::size_t DefaultCapacity = 100'000;
    static constexpr qsizetype DefaultByteBudget = 64 * 1024 * 1024;
    // Centrals remembered by address for naming the entries.
    static constexpr int MaxCentrals = 4096;

    using BatchHandler = std::function<void(std::vector<MonitorEntry> batch)>;

    // Recording stays on while at least one subscription lives. Destroy it on the thread
    // that subscribed (its batches are delivered there), before the monitor.
    class Subscription
    {
    public:
        ~Subscription();
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;

    private:
        friend class LanMonitor;
        struct Subscriber;
        Subscription(LanMonitor &monitor, std::shared_ptr<Subscriber> subscriber);

        LanMonitor &m_monitor;
        std::shared_ptr<Subscriber> m_subscriber;
    };

    explicit LanMonitor(std::size_t capacity = DefaultCapacity,
                        qsizetype byteBudget = DefaultByteBudget);
    ~LanMonitor();
    LanMonitor(const LanMonitor &) = delete;
    LanMonitor &operator=(const LanMonitor &) = delete;

    // The monitor of this process, which the LAN link's sockets record to.
    static LanMonitor &process();

    bool recording() const { return m_recording.load(std::memory_order_relaxed); }

    // Stamps the entry with its number and time and, for the centrals' link, the central
    // at its peer address; a discovery answer received teaches the monitor that central.
    // Nothing happens while recording() is false.
    void record(MonitorEntry entry);
    // The same for several entries at once, in their order, under one lock.
    void record(std::vector<MonitorEntry> entries);

    // Turns recording on. With a handler, batches of new entries are delivered on the
    // calling thread, which must run an event loop; without one, the entries are only
    // kept in the ring (a capture file reads them from there at the end).
    [[nodiscard]] std::unique_ptr<Subscription> subscribe(BatchHandler onBatch = {});

    // Everything in the ring, oldest first.
    std::vector<MonitorEntry> snapshot() const;
    // Empties the ring (the numbering goes on).
    void clear();
    // Entries that left the ring to make room since the last clear().
    quint64 evicted() const;

    // Names the central at address in the entries recorded from now on. The link calls it
    // for every discovery answer, so a monitor opened later still knows the centrals.
    void noteCentral(quint32 address, const QString &mac, const QString &name);

private:
    using Subscriber = Subscription::Subscriber;
    struct Central
    {
        QString mac;
        QString name;
    };

    void unsubscribe(const std::shared_ptr<Subscriber> &subscriber);
    void deliver(Subscriber &subscriber);
    // The central that a received discovery answer names.
    static std::optional<Central> discoveryAnswerOf(const MonitorEntry &entry);
    void noteCentralLocked(quint32 address, const QString &mac, const QString &name);

    const std::size_t m_capacity;
    const qsizetype m_byteBudget;
    std::atomic<bool> m_recording{false};

    mutable std::mutex m_mutex; // guards everything below
    int m_subscriptions = 0;
    std::vector<std::shared_ptr<Subscriber>> m_subscribers; // those with a handler
    std::deque<MonitorEntry> m_ring;
    qsizetype m_ringBytes = 0;
    quint64 m_evicted = 0;
    quint64 m_nextNumber = 1;
    QHash<quint32, Central> m_centrals;
};
