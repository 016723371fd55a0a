#include "lan/UdpListener.h"
#include "lan/UdpSender.h"
#include "tests/support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

using namespace Qt::StringLiterals;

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

// A handler that opens a nested event loop (a paced wait, a message box) does not have the
// next datagram handled inside it: that one waits until the first handler has returned,
// on either listener of the thread.
TEST(UdpListener, ADatagramArrivingDuringAHandlersNestedLoopIsHandledAfterIt)
{
    QObject owner;
    UdpSender ownSender;
    QStringList log;
    QUdpSocket peer;
    std::unique_ptr<UdpListener> second;
    const auto handler = [&](const QByteArray &datagram, const QString &) {
        log << u"begin "_s + QString::fromLatin1(datagram);
        if (datagram == "1") {
            peer.writeDatagram("2", QHostAddress::LocalHost, second->port());
            peer.writeDatagram("3", QHostAddress::LocalHost, second->port());
            QEventLoop nested;
            QTimer::singleShot(300, &nested, &QEventLoop::quit);
            nested.exec();
        }
        log << u"end "_s + QString::fromLatin1(datagram);
    };
    UdpListener first(&owner, 900, ownSender, handler);
    second = std::make_unique<UdpListener>(&owner, 900, ownSender, handler);
    ASSERT_TRUE(first.open(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(second->open(QHostAddress::LocalHost, 0));

    peer.writeDatagram("1", QHostAddress::LocalHost, first.port());
    ASSERT_TRUE(waitUntil([&] { return log.size() == 6; }, 5000))
        << log.join(u", "_s).toStdString();
    EXPECT_EQ(log, QStringList({u"begin 1"_s, u"end 1"_s, u"begin 2"_s, u"end 2"_s, u"begin 3"_s,
                                u"end 3"_s}));
}
