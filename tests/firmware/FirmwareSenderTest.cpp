/*
 * Runs TEnvioFirmware, the thread that sends an image line by line, with a VirtualPacer that
 * records the waits instead of sleeping. In paced mode the sender waits after each line. In
 * acknowledged mode it waits for acknowledge() and stops on a refusal, a time-out or a cancel.
 * Each test collects the datagrams from the send callback, plus the progress, imageSent and failed
 * signals, in a Record. It reads a snapshot of that Record only after the thread has ended.
 */
#include "firmware/FirmwareImage.h"
#include "firmware/TEnvioFirmware.h"
#include "tests/support/VirtualPacer.h"

#include <QMutex>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

QStringList image(int lines)
{
    return QStringList(lines, u"S1050000AABB95"_s);
}

// What the sender did, written from its thread and read after it ended. Reads go through
// the lock too: the join in QThread::wait is invisible to ThreadSanitizer.
struct Record
{
    // This snapshot is taken under the lock, so assertions never read a field the sender thread
    // might still be writing.
    struct Copy
    {
        QList<QByteArray> datagrams;
        QList<int> positions;
        int lastPercent;
        bool imageSent;
        int failedLine;
        QString failReason;
    };
    Copy get()
    {
        QMutexLocker lock(&mutex);
        return {datagrams, positions, lastPercent, imageSent, failedLine, failReason};
    }

    QMutex mutex;
    QList<QByteArray> datagrams;
    QList<int> positions;
    int lastPercent = -1;
    bool imageSent = false;
    int failedLine = -1;
    QString failReason;

    // The connections are direct, so the lambdas run on the sender's thread; that is why each one
    // takes the mutex.
    void watch(TEnvioFirmware &sender)
    {
        QObject::connect(
            &sender, &TEnvioFirmware::progress, &sender,
            [this](int position, int, int percent) {
                QMutexLocker lock(&mutex);
                positions.append(position);
                lastPercent = percent;
            },
            Qt::DirectConnection);
        QObject::connect(
            &sender, &TEnvioFirmware::imageSent, &sender,
            [this] {
                QMutexLocker lock(&mutex);
                imageSent = true;
            },
            Qt::DirectConnection);
        QObject::connect(
            &sender, &TEnvioFirmware::failed, &sender,
            [this](int line, const QString &reason) {
                QMutexLocker lock(&mutex);
                failedLine = line;
                failReason = reason;
            },
            Qt::DirectConnection);
    }
    // This is called from the send callback, which also runs on the sender's thread.
    void sent(const QByteArray &datagram)
    {
        QMutexLocker lock(&mutex);
        datagrams.append(datagram);
    }
};

TEST(FirmwareSender, PacedModeWaitsAfterEveryLineThenSendsTheEnd)
{
    Record record;
    VirtualPacer pacer;
    TEnvioFirmware sender(
        image(3), u"10.0.0.2"_s, [&](const QByteArray &d) { record.sent(d); }, false, pacer);
    record.watch(sender);
    sender.start();
    ASSERT_TRUE(sender.wait(5000));
    const auto r = record.get();
    ASSERT_EQ(r.datagrams.size(), 4);
    EXPECT_EQ(r.datagrams.at(2), firmwareLineDatagram(2, u"S1050000AABB95"_s));
    EXPECT_EQ(r.datagrams.at(3), firmwareEndDatagram(3));
    // There are three waits of 200 for the three lines, then one of 150 for the end.
    EXPECT_EQ(pacer.waits(), (QList<int>{200, 200, 200, 150}));
    EXPECT_EQ(r.positions, (QList<int>{1, 2, 3}));
    EXPECT_EQ(r.lastPercent, 100);
    EXPECT_TRUE(r.imageSent);
    EXPECT_EQ(r.failedLine, -1);
}

// The central answers from inside the send, before the sender waits: the answer must be
// kept, or every line would run into the time-out.
TEST(FirmwareSender, AcknowledgementBeforeTheWaitIsNotLost)
{
    Record record;
    VirtualPacer pacer;
    // This is set as soon as the sender exists; the callback runs only after start, so it never
    // sees null.
    TEnvioFirmware *self = nullptr;
    TEnvioFirmware sender(
        image(50), u"10.0.0.2"_s,
        [&](const QByteArray &d) {
            record.sent(d);
            // Byte 2 is 02 only in line datagrams, so only lines are acknowledged, and 0 accepts
            // them.
            if (d.at(2) == 0x02)
                self->acknowledge(0);
        },
        true, pacer, 60000);
    self = &sender;
    record.watch(sender);
    sender.start();
    ASSERT_TRUE(sender.wait(10000));
    const auto r = record.get();
    // This counts the 50 lines plus the end datagram.
    EXPECT_EQ(r.datagrams.size(), 51);
    EXPECT_TRUE(r.imageSent);
    // Acknowledged lines are not paced; only the 150 for the end remains.
    EXPECT_EQ(pacer.waits(), QList<int>{150});
}

// A central on another thread answers each line after a short while; line 10 is refused.
TEST(FirmwareSender, NegativeAcknowledgementStopsWithoutTheEnd)
{
    Record record;
    VirtualPacer pacer;
    std::atomic<int> pending{-1};
    TEnvioFirmware sender(
        image(30), u"10.0.0.2"_s,
        [&](const QByteArray &d) {
            record.sent(d);
            // Bytes 3 and 4 hold the line number, low byte first.
            pending = quint8(d.at(3)) | quint8(d.at(4)) << 8;
        },
        true, pacer, 60000);
    record.watch(sender);
    std::atomic<bool> done{false};
    std::thread central([&] {
        while (!done) {
            const int line = pending.exchange(-1);
            if (line >= 0)
                sender.acknowledge(line == 10 ? 1 : 0);
            std::this_thread::yield();
        }
    });
    sender.start();
    const bool ended = sender.wait(10000);
    // The central thread is stopped and joined before the assertion, so an early return cannot
    // destroy a joinable std::thread.
    done = true;
    central.join();
    ASSERT_TRUE(ended);
    const auto r = record.get();
    EXPECT_EQ(r.datagrams.size(), 11);
    EXPECT_EQ(r.failedLine, 10);
    EXPECT_EQ(r.failReason, u"refused"_s);
    EXPECT_FALSE(r.imageSent);
    EXPECT_EQ(r.positions.last(), 30);
    EXPECT_EQ(r.lastPercent, 100);
}

TEST(FirmwareSender, SilenceIsATimeOutAndALateAnswerChangesNothing)
{
    Record record;
    VirtualPacer pacer;
    TEnvioFirmware sender(
        image(5), u"10.0.0.2"_s, [&](const QByteArray &d) { record.sent(d); }, true, pacer, 30);
    record.watch(sender);
    sender.start();
    ASSERT_TRUE(sender.wait(5000));
    // An answer after the thread has ended must not alter the recorded result.
    sender.acknowledge(0);
    const auto r = record.get();
    EXPECT_EQ(r.datagrams.size(), 1);
    EXPECT_EQ(r.failedLine, 0);
    EXPECT_EQ(r.failReason, u"timeout"_s);
    EXPECT_FALSE(r.imageSent);
}

TEST(FirmwareSender, CancelEndsAWaitingTransferQuietly)
{
    Record record;
    VirtualPacer pacer;
    auto sender = std::make_unique<TEnvioFirmware>(
        image(5), u"10.0.0.2"_s, [&](const QByteArray &d) { record.sent(d); }, true, pacer, 60000);
    record.watch(*sender);
    sender->start();
    // This spins until the first line is sent, holding the lock only while checking, so the cancel
    // reaches a sender that has started the transfer.
    while (true) {
        QMutexLocker lock(&record.mutex);
        if (!record.datagrams.isEmpty())
            break;
        lock.unlock();
        std::this_thread::yield();
    }
    sender.reset(); // cancels and joins
    const auto r = record.get();
    EXPECT_EQ(r.datagrams.size(), 1);
    // A cancel emits no failure.
    EXPECT_EQ(r.failedLine, -1);
    EXPECT_FALSE(r.imageSent);
}

} // namespace
