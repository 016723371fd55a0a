#include "tools/camerasim/CameraSimulator.h"
#include "lan/CameraProtocol.h"
#include "model/CameraRecords.h"
#include "tests/support/EventLoopWaits.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kFirst = u"00:12:41:a2:3c:01"_s;
const QString kSecond = u"00:12:41:a2:3c:02"_s;

// Cameras on 127.0.0.2 and 127.0.0.3 whose shared "broadcast" socket is 127.0.0.1, and a
// program socket they answer to.
class CameraSimulatorTest : public ::testing::Test
{
protected:
    // The adjust callback runs after the defaults are set and before the simulator starts, so it
    // can change or drop cameras.
    void start(const std::function<void(CameraSimOptions &)> &adjust = {})
    {
        // Port 0 lets the system choose; that port becomes answerPort, where cameras send replies.
        ASSERT_TRUE(program.bind(QHostAddress::LocalHost, 0));
        CameraSimOptions options;
        // The second camera's entry carries two extra fields after its address.
        options.cameras = {*parseCamera(kFirst + u",Portao,127.0.0.2"_s),
                           *parseCamera(kSecond + u",Garagem,127.0.0.3,admin,segredo"_s)};
        options.broadcastListen = QHostAddress(QHostAddress::LocalHost);
        options.cameraPort = freePort(QHostAddress::LocalHost);
        options.answerPort = program.localPort();
        if (adjust)
            adjust(options);
        // Saved so request can reach the camera port after the options object is gone.
        port = options.cameraPort;
        simulator = std::make_unique<CameraSimulator>(options, nullptr);
        QString error;
        ASSERT_TRUE(simulator->start(&error)) << error.toStdString();
    }

    void request(const QByteArray &bytes)
    {
        program.writeDatagram(bytes, QHostAddress::LocalHost, port);
    }

    // The datagrams that reach the program within ms.
    QList<QNetworkDatagram> answers(int count, int ms = 2000)
    {
        QList<QNetworkDatagram> got;
        waitUntil(
            [&] {
                // Drains every pending datagram each poll, so replies arriving together are all
                // counted.
                while (program.hasPendingDatagrams())
                    got << program.receiveDatagram();
                return got.size() >= count;
            },
            ms);
        // May hold fewer than count when time runs out; callers assert the size.
        return got;
    }

    QUdpSocket program;
    quint16 port = 0;
    std::unique_ptr<CameraSimulator> simulator;
};

TEST_F(CameraSimulatorTest, EveryCameraAnswersTheSearchFromItsOwnAddress)
{
    // twice makes the second camera answer each search two times, giving three answers in total.
    start([](CameraSimOptions &o) { o.cameras[1].twice = true; });
    request(CameraProtocol::searchRequest());
    const QList<QNetworkDatagram> got = answers(3);
    ASSERT_EQ(got.size(), 3);
    QStringList from;
    for (const QNetworkDatagram &d : got) {
        const auto answer = CameraProtocol::readAnswer(d.data());
        ASSERT_TRUE(answer);
        from << answer->MAC + u"@"_s + d.senderAddress().toString() + u"="_s + answer->HostIP;
    }
    // Sorted because the order in which the two cameras answer is not fixed.
    from.sort();
    EXPECT_EQ(from,
              (QStringList{kFirst + u"@127.0.0.2=127.0.0.2"_s, kSecond + u"@127.0.0.3=127.0.0.3"_s,
                           kSecond + u"@127.0.0.3=127.0.0.3"_s}));
    // Every packet is a JSON line: two searches in, three answers out.
    int in = 0;
    int out = 0;
    for (const QString &line : simulator->lines()) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        in += o[u"direction"_s] == u"in"_s && o[u"kind"_s] == u"search"_s;
        out += o[u"direction"_s] == u"out"_s && o[u"kind"_s] == u"answer"_s;
    }
    EXPECT_EQ(in, 2);
    EXPECT_EQ(out, 3);
}

TEST_F(CameraSimulatorTest, ALateCameraAnswersAfterItsDelay)
{
    start([](CameraSimOptions &o) {
        o.cameras.removeLast();
        // Only the first camera remains, answering 300 ms after the search.
        o.cameras[0].lateMs = 300;
    });
    QElapsedTimer timer;
    timer.start();
    request(CameraProtocol::searchRequest());
    ASSERT_EQ(answers(1).size(), 1);
    // The 250 ms bound sits below the 300 ms delay to allow for timer coarseness.
    EXPECT_GE(timer.elapsed(), 250);
}

TEST_F(CameraSimulatorTest, MalformedAnswersAreDroppedByTheProgramsReader)
{
    for (const char *kind : {"short", "long", "text", "type", "address"}) {
        // Closed so start can bind it again; each round also replaces the simulator.
        program.close();
        start([kind](CameraSimOptions &o) {
            o.cameras.removeLast();
            o.cameras[0].malformed = *parseMalformed(QLatin1StringView(kind));
        });
        request(CameraProtocol::searchRequest());
        const QList<QNetworkDatagram> got = answers(1);
        ASSERT_EQ(got.size(), 1) << kind;
        // The program's reader returns nothing for each kind of malformed answer.
        EXPECT_FALSE(CameraProtocol::readAnswer(got.first().data())) << kind;
    }
}

TEST_F(CameraSimulatorTest, AValidChangeMovesTheCameraAndAMalformedOneIsRejected)
{
    start();
    TCameraJSONRecognized camera;
    TCameraJSONNetWorkNetCommon &net = camera.NetWorkNetCommon;
    // The change still applies with the MAC in upper case, so matching ignores case.
    net.mac = kFirst.toUpper();
    net.GateWay = u"127.0.0.1"_s;
    net.HostIP = u"127.0.0.9"_s;
    net.Submask = u"255.0.0.0"_s;
    net.HostName = u"portao"_s;
    net.TCPPort = 554;
    net.UDPPort = 34569;
    const QByteArray change = CameraProtocol::changeRequest(camera);

    QByteArray wrongSize = change;
    // Overwrites one header byte; the log check below expects a size rejection for this request.
    wrongSize[16] = 0x3F;
    QByteArray cut = change;
    // Dropping the last three bytes leaves the text without its end.
    cut.chop(3);
    // All three bad requests are sent before the valid one, and each must show up in the log as
    // rejected.
    for (const QByteArray &bad : {wrongSize, cut, change.left(20)})
        request(bad);
    request(change);
    // Waits for the applied line, by which time the earlier requests have been logged too.
    ASSERT_TRUE(waitUntil([this] {
        return simulator->lines().join(u'\n').contains(u"applied: now at 127.0.0.9"_s);
    }));
    const QString log = simulator->lines().join(u'\n');
    EXPECT_TRUE(log.contains(u"rejected: size field is not 318"_s));
    EXPECT_TRUE(log.contains(u"rejected: text does not end"_s));
    EXPECT_TRUE(log.contains(u"for another camera"_s));

    request(CameraProtocol::searchRequest());
    const QList<QNetworkDatagram> got = answers(2);
    ASSERT_EQ(got.size(), 2);
    for (const QNetworkDatagram &d : got) {
        const auto answer = CameraProtocol::readAnswer(d.data());
        ASSERT_TRUE(answer);
        // Only the camera that moved is checked; the other keeps its address.
        if (answer->MAC != kFirst)
            continue;
        // The answer now comes from the new address as well as naming it.
        EXPECT_EQ(d.senderAddress().toString(), u"127.0.0.9"_s);
        EXPECT_EQ(answer->HostIP, u"127.0.0.9"_s);
        EXPECT_EQ(answer->Submask, u"255.0.0.0"_s);
        EXPECT_EQ(answer->HostName, u"portao"_s);
    }
}

} // namespace
