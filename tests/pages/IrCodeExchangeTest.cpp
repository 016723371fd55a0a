/*
 * Drives IrCodeExchange against the fixture's recorded link and pacer. Storing a code sends its
 * data datagrams and then a store command to the central of the code's own blaster, and the pacer
 * records the pauses. Answers from the link reach only the receiver of the latest store. Codes
 * that fail the checks, or that have no blaster, are refused with IrCodeErrorResult and nothing is
 * sent. DeferredPacer holds timed steps so a test can check that the steps of a destroyed or
 * restarted exchange send nothing.
 */
#include "PagesFixture.h"

#include "lan/TcpConnectionHost.h"
#include "lan/ir/IrCodeText.h"
#include "pages/ir/IrCodeExchange.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Keeps each answer the exchange passes on, in arrival order, so tests can check which receiver
// heard what.
struct RecordingReceiver final : IrStoreAnswerReceiver
{
    void receiveIrStoreAnswer(int result) override { results.append(result); }
    QList<int> results;
};

// Keeps every timed step until the test runs it.
class DeferredPacer final : public Pacer
{
public:
    // A plain pause is only recorded; nothing is deferred.
    void wait(int ms) override { waits.append(ms); }
    void later(int ms, std::function<void()> fn) override
    {
        waits.append(ms);
        // The step is held instead of run, so a store stops after its first datagram until runAll.
        pending.append(std::move(fn));
    }
    void runAll()
    {
        // Runs the steps first in, first out; a step that schedules another lengthens the list, so
        // the loop goes on until none is left.
        while (!pending.isEmpty())
            pending.takeFirst()();
    }
    QList<int> waits;
    QList<std::function<void()>> pending;
};

// A plain code of 76 words (A = 0x22, B = 0x02): three data datagrams.
QString necCode()
{
    // Four header words and 72 repeats of one word make the 76 words.
    QStringList words{u"0000"_s, u"006D"_s, u"0022"_s, u"0002"_s};
    for (int i = 0; i < 72; ++i)
        words.append(u"0015"_s);
    return words.join(u' ');
}

class IrCodeExchangeTest : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        // Every datagram and command below must carry this address and the index 3, seen as
        // CENTRAL%3.
        showroom()->IP = u"10.0.0.9"_s;
        showroom()->indice = 3;
        blaster = db.addIrBlaster(showroom());
        // Appears in the test command as MAC%519, the decimal value of 0x0207.
        blaster->mac = 0x0207;
        code = db.addIrCode(db.addIrChannel(blaster));
        code->key = 5;
        code->codigo = necCode();
        // Makes the code and its blaster and central the current selection; the stores below that
        // name no code send this one.
        session.current_central = showroom();
        session.current_iav = blaster;
        session.current_ir = code;
    }

    QList<QByteArray> sentBytes() const
    {
        QList<QByteArray> bytes;
        // Checks that each datagram went to the showroom's address and returns only the payloads,
        // in send order.
        for (const auto &[datagram, ip] : link.datagrams) {
            EXPECT_EQ(ip, u"10.0.0.9"_s);
            bytes.append(datagram);
        }
        return bytes;
    }

    Tiavs *blaster = nullptr;
    Tiavsirs *code = nullptr;
    RecordingReceiver receiver;
};

} // namespace

TEST_F(IrCodeExchangeTest, StoresTheCodeAndPassesOnTheAnswer)
{
    PageServices s = services();
    IrCodeExchange exchange(s);
    EXPECT_TRUE(exchange.ProcessaIRCentral(receiver));
    const QList<QByteArray> sent = sentBytes();
    ASSERT_EQ(sent.size(), 4);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(sent[n].left(4), QByteArray("\x09\x00\x08", 3) + char(n));
    EXPECT_EQ(sent[3], QByteArray("\x0B\x52\x05\x07\x02", 5));
    EXPECT_EQ(pacer.waits(), (QList<int>{200, 200, 200, 500}));
    // Nothing reaches the receiver until the link answers; after that, each answer is passed on as
    // it comes.
    EXPECT_TRUE(receiver.results.isEmpty());

    emit link.irStoreAnswered(1);
    emit link.irStoreAnswered(0);
    EXPECT_EQ(receiver.results, (QList<int>{1, 0}));
}

TEST_F(IrCodeExchangeTest, CodeFailingTheChecksIsNotSent)
{
    PageServices s = services();
    IrCodeExchange exchange(s);
    // One word too many, and a short code: both are refused before anything is sent.
    for (const QString &bad : {necCode() + u" 0015"_s, u"0000 006D 0000 0001 0015 "_s}) {
        code->codigo = bad;
        receiver.results.clear();
        EXPECT_FALSE(exchange.ProcessaIRCentral(receiver));
        // The refusal still reaches the receiver once per attempt, as the error result.
        EXPECT_EQ(receiver.results, QList<int>{IrCodeErrorResult});
    }
    // A code outside any remote control has no blaster to go to.
    Tiavsirs loose;
    loose.codigo = necCode();
    receiver.results.clear();
    EXPECT_FALSE(exchange.ProcessaIRCentral(&loose, receiver));
    EXPECT_EQ(receiver.results, QList<int>{IrCodeErrorResult});
    EXPECT_TRUE(link.datagrams.isEmpty());
}

// The dialog of a code and the re-send worker run while the user browses on: the code is
// stored and tested on its own blaster at that blaster's central, not on the selection.
TEST_F(IrCodeExchangeTest, StoresAndTestsOnTheCodesOwnBlasterWhateverIsSelected)
{
    TCentral *other = db.addCentral();
    other->IP = u"10.0.0.77"_s;
    other->indice = 7;
    session.current_central = other;
    session.current_iav = db.addIrBlaster(other);
    session.current_iav->mac = 0x0901;
    PageServices s = services();
    IrCodeExchange exchange(s);
    ASSERT_TRUE(exchange.ProcessaIRCentral(receiver));
    const QList<QByteArray> sent = sentBytes();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[3], QByteArray("\x0B\x52\x05\x07\x02", 5));

    exchange.TestaIR();
    EXPECT_EQ(link.commands, QStringList{u"CENTRAL%3 SEND ID%4 MAC%519 IRCODE%5@10.0.0.9"_s});
}

TEST_F(IrCodeExchangeTest, AnswersReachOnlyTheLastStoringPartyWhileItWaits)
{
    PageServices s = services();
    // Both exchanges share the link, so only the receiver of the later store gets the answer.
    IrCodeExchange first(s), second(s);
    RecordingReceiver other;
    first.ProcessaIRCentral(receiver);
    second.ProcessaIRCentral(other);
    emit link.irStoreAnswered(1);
    EXPECT_TRUE(receiver.results.isEmpty());
    EXPECT_EQ(other.results, QList<int>{1});

    // After forget, later answers no longer reach that receiver.
    second.forget(other);
    emit link.irStoreAnswered(2);
    EXPECT_EQ(other.results, QList<int>{1});
}

TEST_F(IrCodeExchangeTest, SendingErrorEndsTheStore)
{
    PageServices s = services();
    IrCodeExchange exchange(s);
    int failures = 0;
    QObject::connect(&exchange, &IrCodeExchange::sendFailed, [&failures] { ++failures; });
    // The first datagram fails, so no pause is taken and neither another datagram nor the store
    // command follows.
    link.datagramsFail = true;
    exchange.ProcessaIRCentral(receiver);
    EXPECT_EQ(link.datagrams.size(), 1); // the first chunk only, no store command
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(pacer.waits().isEmpty());
}

TEST_F(IrCodeExchangeTest, PendingStepsStopWhenTheExchangeGoesOrStartsAgain)
{
    DeferredPacer deferred;
    const PageServices base = services();
    // The same services with the deferring pacer, so every timed step waits for runAll.
    PageServices s{base.session, base.link, base.ui, deferred, base.state, base.sync, base.trace};
    {
        IrCodeExchange exchange(s);
        exchange.ProcessaIRCentral(receiver);
        EXPECT_EQ(link.datagrams.size(), 1);
    }
    // The exchange is destroyed before its held steps run, and they send nothing more.
    deferred.runAll();
    EXPECT_EQ(link.datagrams.size(), 1);

    IrCodeExchange exchange(s);
    exchange.ProcessaIRCentral(receiver);
    // The restart sends the second store's first datagram at once; the first store's held steps
    // must then do nothing.
    exchange.ProcessaIRCentral(receiver);
    deferred.runAll();
    // One chunk of the first store, then the whole second one.
    EXPECT_EQ(link.datagrams.size(), 1 + 1 + 4);
}

TEST_F(IrCodeExchangeTest, LearningAndTesting)
{
    PageServices s = services();
    IrCodeExchange exchange(s);
    QStringList events;
    QObject::connect(&exchange, &IrCodeExchange::codeLearnt,
                     [&events](const QString &c) { events.append(u"learnt "_s + c); });
    QObject::connect(&exchange, &IrCodeExchange::captureFailed,
                     [&events] { events.append(u"failed"_s); });
    // Learning sends the capture command; the link's learnt and failed signals come back out as
    // the exchange's own signals, in order.
    exchange.startLearning();
    emit link.irCodeLearnt(u"0000 006D"_s);
    emit link.irCaptureFailed();
    EXPECT_EQ(events, (QStringList{u"learnt 0000 006D"_s, u"failed"_s}));

    exchange.TestaIR();
    EXPECT_EQ(link.commands, (QStringList{u"CAPTURE IR@10.0.0.9"_s,
                                          u"CENTRAL%3 SEND ID%4 MAC%519 IRCODE%5@10.0.0.9"_s}));
}
