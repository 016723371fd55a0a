/*
 * Exercises LanCameraLink against a QUdpSocket on loopback that stands in for a camera. The
 * fixture aims the link's broadcasts at that socket and gives the link a free loopback port for
 * answers. Tests check the byte counts the send methods return, that the listener is closed before
 * the first request and open after it, and that well-formed answers arrive as parsed CameraAnswer
 * values on the link's thread. Malformed answers are counted and explained, and sends that cannot
 * go out return failure values.
 */
#include "lan/LanCameraLink.h"

#include "model/CameraRecords.h"
#include "tests/support/EventLoopWaits.h"

#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A camera on loopback that receives the link's requests, and the link listening for
// answers on another loopback port.
struct CameraLinkFixture : ::testing::Test
{
    // The broadcast address is loopback, so the link's broadcast reaches only the fake camera. The
    // listen port is chosen free before the link exists, and the link then listens on exactly that
    // port.
    void SetUp() override
    {
        ASSERT_TRUE(camera.bind(QHostAddress::LocalHost, 0));
        endpoints.broadcastAddress = u"127.0.0.1"_s;
        endpoints.cameraPort = camera.localPort();
        endpoints.cameraListenAddress = QHostAddress::LocalHost;
        endpoints.cameraListenPort = freePort(QHostAddress::LocalHost);
        link = std::make_unique<LanCameraLink>(endpoints);
        // The slot runs in the link's context, so onMainThread records whether each answer was
        // delivered on the link's own thread.
        QObject::connect(link.get(), &CameraLink::cameraAnswered, link.get(),
                         [this](const CameraAnswer &answer) {
                             answers << answer;
                             onMainThread = QThread::currentThread() == link->thread();
                         });
    }

    // Returns an empty array when nothing arrives within waitUntil's wait, so a missing request
    // fails the comparison instead of blocking.
    QByteArray received()
    {
        if (!waitUntil([this] { return camera.hasPendingDatagrams(); }))
            return {};
        return camera.receiveDatagram().data();
    }

    void answer(const QByteArray &bytes)
    {
        camera.writeDatagram(bytes, QHostAddress::LocalHost, endpoints.cameraListenPort);
    }

    // Builds an answer as 20 zero bytes followed by the text, zero-padded or cut to size bytes.
    // The first test delivers a 436-byte answer and drops a 437-byte one.
    static QByteArray answerDatagram(const QByteArray &text, int size = 436)
    {
        QByteArray bytes(20, '\0');
        bytes += text;
        bytes.resize(size, '\0');
        return bytes;
    }

    QUdpSocket camera;
    LanEndpoints endpoints;
    std::unique_ptr<LanCameraLink> link;
    QList<CameraAnswer> answers;
    bool onMainThread = false;
};

const QByteArray kAnswer =
    R"({"Name":"Portao","NetWork.NetCommon":{"GateWay":"0x0101A8C0","HostIP":"0x0A01A8C0",
    "HostName":"cam","HttpPort":80,"MAC":"00:12:41:a2:3c:01","MaxBps":0,"MonMode":"TCP",
    "SSLPort":8443,"Submask":"0x00FFFFFF","TCPMaxConn":10,"TransferPlan":"Quality",
    "UseHSDownLoad":false},"Ret":100,"SessionID":"0x1"})";

TEST_F(CameraLinkFixture, ListensFromTheFirstSearchAndHandsAnswersToTheMainThread)
{
    EXPECT_FALSE(link->listenerOpen());
    // A search request is 20 bytes, and sending it opens the listener.
    EXPECT_EQ(link->DoSendReconhecerCamera(), 20);
    EXPECT_EQ(received(), QByteArray::fromHex("FF00000000000000000000000000FA0500000000"));
    EXPECT_TRUE(link->listenerOpen());
    EXPECT_EQ(link->listenerPort(), endpoints.cameraListenPort);

    // Of the three answers, the 437-byte one and the non-JSON one are counted as dropped and only
    // the last is delivered. lastDropReason keeps the most recent drop, the non-JSON answer.
    answer(answerDatagram(kAnswer, 437));
    answer(answerDatagram("not JSON"));
    answer(answerDatagram(kAnswer));
    ASSERT_TRUE(waitUntil([this] { return answers.size() == 1 && link->droppedAnswers() == 2; }));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(answers.first().HostIP, u"192.168.1.10"_s);
    EXPECT_EQ(link->lastDropReason(), u"camera answer is not a JSON object"_s);
}

// The link's own request heard back on its port (as its broadcasts are on a real LAN) is
// neither an answer nor junk; a stranger's datagram after it is counted as junk.
TEST_F(CameraLinkFixture, OwnRequestHeardBackIsIgnored)
{
    // With cameraPort equal to the listen port, the link hears its own 20-byte request. That
    // request must be neither delivered nor counted, so only the junk datagram brings
    // droppedAnswers to 1.
    LanEndpoints selfHearing = endpoints;
    selfHearing.cameraListenPort = freePort(QHostAddress::LocalHost);
    selfHearing.cameraPort = selfHearing.cameraListenPort;
    LanCameraLink self(selfHearing);
    int heard = 0;
    QObject::connect(&self, &CameraLink::cameraAnswered, &self, [&] { ++heard; });

    EXPECT_EQ(self.DoSendReconhecerCamera(), 20);
    camera.writeDatagram(answerDatagram("junk"), QHostAddress::LocalHost,
                         selfHearing.cameraListenPort);
    ASSERT_TRUE(waitUntil([&] { return self.droppedAnswers() >= 1; }));
    // Waits 200 ms on a condition that never holds, giving a late count of the echoed request time
    // to show up before the count is checked.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(self.droppedAnswers(), 1);
    EXPECT_EQ(heard, 0);
}

TEST_F(CameraLinkFixture, ChangeRequestAnswersItsLengthAndKeepsListening)
{
    // This local record hides the fixture's camera socket, which is why the socket is reached
    // below as this->camera.
    TCameraJSONRecognized camera;
    camera.NetWorkNetCommon.GateWay = u"10.0.0.1"_s;
    camera.NetWorkNetCommon.HostIP = u"10.0.0.9"_s;
    camera.NetWorkNetCommon.Submask = u"255.0.0.0"_s;
    // The request is the 20-byte header plus the record's NetWorkNetCommon text, and
    // DoSendModificarCamera returns that length.
    const int length = int(20 + camera.NetWorkNetCommon.toString().size());
    EXPECT_EQ(link->DoSendModificarCamera(camera), length);
    const QByteArray request = received();
    EXPECT_EQ(request.size(), length);
    // Checks only bytes 14 and 15 of the request's header.
    EXPECT_EQ(request.mid(14, 2), QByteArray::fromHex("FC05"));
    EXPECT_TRUE(link->listenerOpen());

    // An address that cannot be written in the cameras' form: nothing goes out.
    camera.NetWorkNetCommon.HostIP = u"10.0.0"_s;
    // A three-part HostIP cannot be written, so the call returns 0 and leaves the record's field
    // as it was.
    EXPECT_EQ(link->DoSendModificarCamera(camera), 0);
    // The pause gives a stray datagram time to arrive before the check that none did.
    QThread::msleep(50);
    EXPECT_FALSE(camera.NetWorkNetCommon.HostIP.isEmpty());
    EXPECT_FALSE(this->camera.hasPendingDatagrams());
}

TEST_F(CameraLinkFixture, FailedSendsAnswerTheirFailureValues)
{
    endpoints.broadcastAddress = u"nowhere"_s;
    // An unresolvable broadcast address makes the search return 0, leaves the listener closed and
    // sets lastError.
    LanCameraLink failing(endpoints, {});
    EXPECT_EQ(failing.DoSendReconhecerCamera(), 0);
    EXPECT_FALSE(failing.listenerOpen());
    EXPECT_FALSE(failing.lastError().isEmpty());

    TCameraJSONRecognized camera;
    camera.NetWorkNetCommon.GateWay = u"10.0.0.1"_s;
    camera.NetWorkNetCommon.HostIP = u"10.0.0.9"_s;
    camera.NetWorkNetCommon.Submask = u"255.0.0.0"_s;
    // A change request that fails to send returns its would-be length negated.
    EXPECT_EQ(failing.DoSendModificarCamera(camera),
              -int(20 + camera.NetWorkNetCommon.toString().size()));

    // A listener port that cannot be had fails the request too, though it went out.
    QUdpSocket taken;
    // Another socket holds the listen port, so the link cannot open its listener, and the search
    // returns 0 although its datagram was sent.
    ASSERT_TRUE(taken.bind(QHostAddress::LocalHost, 0));
    LanEndpoints busy = this->endpoints;
    busy.broadcastAddress = u"127.0.0.1"_s;
    busy.cameraListenPort = taken.localPort();
    LanCameraLink blocked(busy, {});
    EXPECT_EQ(blocked.DoSendReconhecerCamera(), 0);
    EXPECT_FALSE(blocked.listenerOpen());
}

} // namespace
