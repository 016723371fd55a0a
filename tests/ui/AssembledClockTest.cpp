#include "lan/CentralCommands.h"
#include "lan/Main_Form.h"
#include "tests/support/FixedClock.h"
#include "tests/ui/LoopbackWindowTest.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class AssembledClockTest : public LoopbackWindowTest
{};

// The clock the program is assembled with is the one its clock messages read, not the
// computer's.
TEST_F(AssembledClockTest, ClockMessagesCarryTheAssembledClocksTime)
{
    const QDateTime at(QDate(2023, 1, 2), QTime(3, 4, 5));
    const FixedClock fixed(at);
    clock = &fixed;
    openWindow([](const LoopbackHttpServer::Request &) {
        return LoopbackHttpServer::Answer{500, "Server Error", "text/plain", "unused"};
    });
    QUdpSocket central;
    ASSERT_TRUE(central.bind(QHostAddress::LocalHost, program->kivo().endpoints().centralPort));

    program->kivo().DirectUDPSetTime(u"127.0.0.1"_s);

    // Trace lines reach the same port; only the clock message counts here.
    const QByteArray expected = CentralCommands::clockMessage(at);
    QByteArray clockMessage;
    const QDeadlineTimer deadline(3000);
    while (clockMessage.isEmpty() && !deadline.hasExpired()) {
        if (!central.waitForReadyRead(50))
            continue;
        while (central.hasPendingDatagrams()) {
            const QByteArray data = central.receiveDatagram().data();
            if (data.size() == expected.size() && data.left(3) == expected.left(3))
                clockMessage = data;
        }
    }
    EXPECT_EQ(clockMessage.toHex(' '), expected.toHex(' '));
}

} // namespace
