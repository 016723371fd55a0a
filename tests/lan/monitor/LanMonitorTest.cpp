#include "lan/monitor/LanMonitor.h"
#include "tests/support/EventLoopWaits.h"

#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

MonitorEntry datagram(QByteArray bytes, quint32 peer = 0x0A573C0A,
                      MonitorDirection direction = MonitorDirection::Sent)
{
    MonitorEntry entry;
    entry.direction = direction;
    entry.peer = {peer, 8760};
    entry.bytes = std::move(bytes);
    return entry;
}

QByteArray discoveryAnswer(const QByteArray &name)
{
    QByteArray answer(43, ' ');
    answer[0] = char(0x6F);
    answer[1] = 0;
    const QByteArray mac = QByteArray::fromHex("001A2B3C4D5E");
    answer.replace(2, 6, mac);
    answer.replace(8, name.size(), name);
    answer.replace(34, 5, "V1.54");
    return answer;
}

} // namespace

// Nothing is kept while nobody watches; a subscription turns recording on for as long
// as it lives, and the numbering goes on across clear().
TEST(LanMonitor, RecordsOnlyWhileSubscribed)
{
    LanMonitor monitor;
    monitor.record(datagram("before"));
    EXPECT_FALSE(monitor.recording());
    EXPECT_TRUE(monitor.snapshot().empty());

    auto first = monitor.subscribe();
    auto second = monitor.subscribe();
    EXPECT_TRUE(monitor.recording());
    monitor.record(datagram("one"));
    first.reset();
    EXPECT_TRUE(monitor.recording());
    monitor.record(datagram("two"));
    monitor.clear();
    monitor.record(datagram("three"));
    second.reset();
    EXPECT_FALSE(monitor.recording());
    monitor.record(datagram("after"));

    const auto kept = monitor.snapshot();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].bytes, "three");
    EXPECT_EQ(kept[0].number, 3u);
    EXPECT_GT(kept[0].timeUs, 0);
}

// The ring keeps the newest entries within its count and its bytes.
TEST(LanMonitor, RingIsBoundedByCountAndBytes)
{
    LanMonitor byCount(3, 1 << 20);
    LanMonitor byBytes(100, 25);
    auto a = byCount.subscribe();
    auto b = byBytes.subscribe();
    for (int i = 0; i < 10; ++i) {
        byCount.record(datagram(QByteArray::number(i)));
        byBytes.record(datagram(QByteArray(10, char('0' + i))));
    }
    auto numbers = [](const std::vector<MonitorEntry> &entries) {
        QList<quint64> out;
        for (const MonitorEntry &entry : entries)
            out << entry.number;
        return out;
    };
    EXPECT_EQ(numbers(byCount.snapshot()), (QList<quint64>{8, 9, 10}));
    EXPECT_EQ(byCount.evicted(), 7u);
    EXPECT_EQ(numbers(byBytes.snapshot()), (QList<quint64>{9, 10}));
}

// Entries recorded on other threads reach the subscriber's thread in order, all of them,
// in far fewer calls than entries.
TEST(LanMonitor, BatchesReachTheSubscribersThread)
{
    LanMonitor monitor;
    std::vector<MonitorEntry> received;
    int calls = 0;
    bool onOwnThread = true;
    const QThread *own = QThread::currentThread();
    auto subscription = monitor.subscribe([&](std::vector<MonitorEntry> batch) {
        ++calls;
        onOwnThread &= QThread::currentThread() == own;
        for (MonitorEntry &entry : batch)
            received.push_back(std::move(entry));
    });
    constexpr int PerThread = 5000;
    std::vector<std::thread> senders;
    for (int t = 0; t < 2; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i)
                monitor.record(datagram(QByteArray::number(t * PerThread + i)));
        });
    for (auto &sender : senders)
        sender.join();

    ASSERT_TRUE(waitUntil([&] { return received.size() == 2 * PerThread; }));
    EXPECT_LT(calls, 100);
    EXPECT_TRUE(onOwnThread);
    for (size_t i = 0; i < received.size(); ++i)
        ASSERT_EQ(received[i].number, i + 1);
}

// A handler may end its own subscription (a monitor window closed from inside).
TEST(LanMonitor, HandlerMayEndItsSubscription)
{
    LanMonitor monitor;
    std::unique_ptr<LanMonitor::Subscription> subscription;
    int calls = 0;
    subscription = monitor.subscribe([&](std::vector<MonitorEntry>) {
        ++calls;
        subscription.reset();
    });
    monitor.record(datagram("a"));
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    monitor.record(datagram("b"));
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(monitor.recording());
}

// A central's discovery answer names the entries exchanged with its address afterwards;
// the link also names centrals it heard before the monitor opened.
TEST(LanMonitor, NamesCentralsByAddress)
{
    LanMonitor monitor;
    auto subscription = monitor.subscribe();
    const quint32 sala = 0x0A573C0A, quarto = 0x0A573C0B;
    monitor.record(datagram("REGISTER DEVICE", sala));
    monitor.record(datagram(discoveryAnswer("Sala"), sala, MonitorDirection::Received));
    monitor.record(datagram("REGISTER DEVICE", sala));
    monitor.noteCentral(quarto, u"00-1A-2B-3C-4D-6F"_s, u"Quarto"_s);
    monitor.record(datagram("REGISTER DEVICE", quarto));
    // A stray answer on the cameras' link names nothing.
    MonitorEntry camera = datagram(discoveryAnswer("Junk"), 0x0A573C1E, MonitorDirection::Received);
    camera.link = MonitorLink::Camera;
    monitor.record(camera);

    const auto kept = monitor.snapshot();
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_TRUE(kept[0].centralMac.isEmpty());
    EXPECT_EQ(kept[1].centralName, u"Sala"_s);
    EXPECT_EQ(kept[2].centralMac, u"00-1A-2B-3C-4D-5E"_s);
    EXPECT_EQ(kept[2].centralName, u"Sala"_s);
    EXPECT_EQ(kept[3].centralName, u"Quarto"_s);
    EXPECT_TRUE(kept[4].centralName.isEmpty());
}
