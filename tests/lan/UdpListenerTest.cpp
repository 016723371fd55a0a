#include "lan/UdpListener.h"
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
    UdpListener listener(&owner, 900, [&](const QByteArray &datagram, const QString &source) {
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
