#include "lan/UdpListener.h"
#include "lan/UdpSender.h"
#include "tests/support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <numeric>

// A burst that piles up while the owner's thread is busy is read in batches: every
// datagram is handled, on the owner's thread, in the order it was sent, each once.
TEST(UdpListener, BurstPiledUpWhileTheOwnerIsBusyIsHandledInOrder)
{
    QObject owner;
    QList<int> handled;
    bool allOnOwnerThread = true;
    UdpSender ownSender;
    UdpListener listener(&owner, 900, ownSender,
                         [&](const QByteArray &datagram, const QString &source) {
                             allOnOwnerThread &= QThread::currentThread() == owner.thread();
                             EXPECT_EQ(source, QStringLiteral("127.0.0.1"));
                             handled.append(datagram.toInt());
                         });
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost, 0)) << listener.errorString().toStdString();

    constexpr int Burst = 20 * UdpListener::MaxBatch + 7;
    QUdpSocket peer;
    for (int i = 0; i < Burst; ++i)
        peer.writeDatagram(QByteArray::number(i), QHostAddress::LocalHost, listener.port());
    QThread::msleep(100); // the owner does not process events meanwhile

    ASSERT_TRUE(waitUntil([&] { return handled.size() >= Burst; }, 10000)) << handled.size();
    QList<int> expected(Burst);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(handled, expected);
    EXPECT_TRUE(allOnOwnerThread);
}

// What the program sent itself comes back to its listener (its broadcasts do) and is
// never handed over; the same text from another socket of the same host is.
TEST(UdpListener, OwnDatagramsAreDropped)
{
    QObject owner;
    QList<QByteArray> handled;
    UdpSender ownSender;
    UdpListener listener(&owner, 900, ownSender,
                         [&](const QByteArray &datagram, const QString &) { handled << datagram; });
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost, 0)) << listener.errorString().toStdString();

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ownSender.send("DELETE ALL IR OK", QStringLiteral("127.0.0.1"), listener.port())
                        .isEmpty());
    EXPECT_NE(ownSender.localPort(), 0);
    QUdpSocket stranger;
    stranger.writeDatagram("DELETE ALL IR OK", QHostAddress::LocalHost, listener.port());

    ASSERT_TRUE(waitUntil([&] { return !handled.isEmpty(); }));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(handled, QList<QByteArray>{"DELETE ALL IR OK"});
}
