/*
 * Checks that the LAN transport classes write what they send and receive into a LanMonitor. The
 * UDP sender and listener, and the TCP connection server, are each handed the monitor and driven
 * over real loopback sockets. Each test subscribes, pumps the event loop with waitUntil until the
 * traffic has landed, then compares the decoded summaries of the snapshot and the endpoint fields
 * of chosen entries.
 */
#include "lan/LanFraming.h"
#include "lan/TcpConnectionServer.h"
#include "lan/UdpListener.h"
#include "lan/UdpSender.h"
#include "lan/monitor/LanMonitor.h"
#include "lan/monitor/MonitorDecoder.h"
#include "tests/support/EventLoopWaits.h"

#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 Loopback = 0x7F000001;

// Reduces each entry to its one-line decoded summary, so a whole recorded sequence compares as one
// string list.
QStringList summaries(const std::vector<MonitorEntry> &entries)
{
    QStringList out;
    for (const MonitorEntry &entry : entries)
        out << MonitorDecoder::decode(entry).summary();
    return out;
}

} // namespace

// The sender records what leaves, with both ends; the listener records what other hosts
// send, but not the program's own datagrams heard back; nothing while nobody watches.
TEST(MonitorHooks, UdpSenderAndListenerRecordBothWays)
{
    LanMonitor monitor;
    QObject owner;
    UdpSender sender(MonitorLink::Central, monitor);
    QList<QByteArray> handled;
    UdpListener listener(&owner, 900, sender,
                         [&](const QByteArray &datagram, const QString &) { handled << datagram; });
    // Port 0 lets the system pick a free port, which is read back later through listener.port().
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost, 0));
    QUdpSocket central;
    ASSERT_TRUE(central.bind(QHostAddress::LocalHost, 0));

    // Sent before subscribe(), and absent from the expected snapshot.
    sender.send("REGISTER DEVICE", u"127.0.0.1"_s, central.localPort()); // not watched
    auto subscription = monitor.subscribe();
    sender.send("REGISTER MVX", u"127.0.0.1"_s, central.localPort());
    sender.send("CAPTURE IR", u"127.0.0.1"_s, listener.port()); // heard back: own
    central.writeDatagram("REGISTER MVX OK", QHostAddress::LocalHost, listener.port());
    // Only the central's datagram is expected at the handler, so the count of 1 marks its arrival.
    ASSERT_TRUE(waitUntil([&] { return handled.size() == 1; }));
    // The predicate is never true, so this only keeps the event loop running for 100 ms, letting
    // any late entry land before the snapshot.
    waitUntil([] { return false; }, 100);

    const auto entries = monitor.snapshot();
    EXPECT_EQ(summaries(entries),
              (QStringList{u"command: text=REGISTER MVX"_s, u"command: text=CAPTURE IR"_s,
                           u"register-mvx-answer: ok=yes, text=REGISTER MVX OK"_s}));
    // Checked before entries[0] and entries[2] are read, so a short list fails here instead of
    // indexing past the end.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].local, (MonitorEndpoint{Loopback, sender.localPort()}));
    EXPECT_EQ(entries[0].peer, (MonitorEndpoint{Loopback, central.localPort()}));
    EXPECT_EQ(entries[2].direction, MonitorDirection::Received);
    EXPECT_EQ(entries[2].local, (MonitorEndpoint{Loopback, listener.port()}));
    EXPECT_EQ(entries[2].peer, (MonitorEndpoint{Loopback, central.localPort()}));
}

// The TCP server records each message written and each line the central sends, the last
// one also without its LF when the connection closes.
TEST(MonitorHooks, TcpConnectionsRecordMessagesAndLines)
{
    LanMonitor monitor;
    auto subscription = monitor.subscribe();
    std::atomic<int> connected{0}, closed{0};
    TcpConnectionServer server(
        {[&](const QString &) { ++connected; }, [&](const QString &) { ++closed; }}, 5000, monitor);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket central;
    central.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(central.waitForConnected(3000));
    ASSERT_TRUE(waitUntil([&] { return connected == 1; }));
    // Read while connected, before the disconnect further down.
    const quint16 centralPort = central.localPort();

    // An empty result counts as success.
    EXPECT_TRUE(server.writeToPeer(u"127.0.0.1"_s, LanFraming::tcpText(u"EXITCONFIG"_s)).isEmpty());
    // One whole line plus the start of the next: READY is recorded without its CR LF, while BY
    // stays held until its LF arrives.
    central.write("READY\r\nBY");
    central.flush();
    // Two entries at this point: the command that was written and READY.
    ASSERT_TRUE(waitUntil([&] { return monitor.snapshot().size() == 2; }));
    // Completes BYE and leaves LAST with no LF, which is recorded only once the close is seen.
    central.write("E\nLAST");
    central.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));

    const auto entries = monitor.snapshot();
    EXPECT_EQ(summaries(entries),
              (QStringList{u"command: text=EXITCONFIG"_s, u"central-line: text=READY"_s,
                           u"central-line: text=BYE"_s, u"central-line: text=LAST"_s}));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].transport, MonitorTransport::Tcp);
    EXPECT_EQ(entries[0].local, (MonitorEndpoint{Loopback, server.port()}));
    EXPECT_EQ(entries[0].peer, (MonitorEndpoint{Loopback, centralPort}));
}
