#include "lan/LanCentralLink.h"
#include "lan/Main_Form.h"
#include "lan/RfTableSender.h"
#include "lan/ir/IrConverterCall.h"
#include "lan/transfer/TransferWorkers.h"
#include "model/Session.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LoopbackEndpoints.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/TestPaths.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The computer's clock, for the link objects whose clock messages no test reads.
const SystemClock kSystemClock{};

namespace {

struct NoWorkers : TransferWorkers
{
    void startWorker(TCentral *) override {}
};

// The link over a TMainKivo on loopback; datagrams are handed to it as the listener would.
struct IrLink : ::testing::Test
{
    void SetUp() override
    {
        setIrConverterLibraryPath(TestPaths::buildDir() + u"/irconv/libirconv.so"_s);
        // Nothing is sent to the centrals' port in these tests.
        kivo = std::make_unique<TMainKivo>(loopbackEndpoints(9), ui, kSystemClock);
        link = std::make_unique<LanCentralLink>(*kivo, session, workers, noRfTables);
        QObject::connect(link.get(), &CentralLink::irCodeLearnt,
                         [this](const QString &code) { learnt.append(code); });
        QObject::connect(link.get(), &CentralLink::irStoreAnswered,
                         [this](int r) { answers.append(r); });
    }
    void TearDown() override { setIrConverterLibraryPath({}); }

    void receive(const QByteArray &datagram) { kivo->UDPServerUDPRead(datagram, u"10.0.0.9"_s); }

    RecordingUserInteraction ui;
    Session session;
    NoWorkers workers;
    NoRfTableSender noRfTables;
    std::unique_ptr<TMainKivo> kivo;
    std::unique_ptr<LanCentralLink> link;
    QStringList learnt;
    QList<int> answers;
};

// A report header with its marker, then durations low byte first.
QByteArray report(quint8 marker, const QList<quint16> &durations)
{
    QByteArray bytes("\x6F\x00\xC7", 3);
    bytes.append(char(marker));
    for (const quint16 d : durations)
        bytes.append(char(d & 0xFF)).append(char(d >> 8));
    return bytes;
}

} // namespace

TEST_F(IrLink, LearntCodeReachesThePagesAfterTheDatagram)
{
    receive(report(0x80, {100, 200, 100, 200}));
    receive(report(0x01, {100, 400, 100, 200}));
    EXPECT_TRUE(learnt.isEmpty());
    QCoreApplication::processEvents();
    // Both parts make one signal of four marks and four spaces.
    ASSERT_EQ(learnt.size(), 1);
    EXPECT_TRUE(learnt[0].startsWith(u"0000 006D 0004 0000 001E 003D 001E 003D 001E 007A"_s))
        << learnt[0].toStdString();
    EXPECT_TRUE(learnt[0].endsWith(u" 01FF"_s));
    EXPECT_EQ(link->CodigoData().size(), 16);

    // A complete report converts on its own and keeps the first part.
    receive(report(0x00, {100, 200}));
    QCoreApplication::processEvents();
    EXPECT_EQ(learnt.value(1), u"0000 006D 0001 0000 001E 01FF"_s);
    EXPECT_EQ(link->CodigoData().size(), 16);
}

TEST_F(IrLink, MissingConverterShowsTheFixedTextAndGivesNoCode)
{
    setIrConverterLibraryPath(u"/nonexistent/libuniir.so"_s);
    receive(report(0x00, {100, 200, 100, 200}));
    QCoreApplication::processEvents();
    EXPECT_EQ(learnt, QStringList{QString()});
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, u"M_AV_MSG_BIBLIOTECANAOENCONTRADA"_s);
}

TEST_F(IrLink, StoreAnswerIsPassedOnAfterTheDatagram)
{
    receive(QByteArray("\x0B\x00\x85\x01", 4));
    receive(QByteArray("\x0B\x00\x85\x09", 4));
    EXPECT_TRUE(answers.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, (QList<int>{1, 9}));
}

TEST_F(IrLink, DatagramThatCannotBeSentIsReported)
{
    int failures = 0;
    QObject::connect(link.get(), &CentralLink::datagramSendFailed, [&failures] { ++failures; });
    link->sendDatagram(QByteArray("\x09\x00\x08\x00", 4), QString());
    EXPECT_EQ(failures, 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
}
