/*
 * Tests kivoctl's camera commands against a camera simulator and, for adding cameras, the account
 * service simulator. SetUp picks two loopback ports, starts the camera simulator on them and waits
 * for its readiness line on stderr. Every test runs kivoctl through the fixture's kivoctl helper,
 * which appends the broadcast and port options that point it at the simulator. TearDown stops
 * whichever simulators are still running. The tests cover search, set-address and its errors, add
 * (a second add files nothing new) and capture files.
 */
#include "tests/support/EventLoopWaits.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/KivoctlRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Lower-case MAC; set-address is given it upper-cased, so kivoctl must match MACs regardless of
// case.
const QString kFirst = u"00:12:41:a2:3c:01"_s;
const QString kSecond = u"00:12:41:a2:3c:02"_s;
// The demo user "kivo"'s central.
const QString kShowroom = u"00-1A-2B-3C-4D-7A"_s;

// Two simulated cameras on 127.0.0.2 and 127.0.0.3 (the second answering twice) that hear
// requests on 127.0.0.1, the account service simulator, and kivoctl pointed at them.
class KivoctlCamerasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary directory may fail to be created; the simulator's output file lives in it.
        ASSERT_TRUE(m_dir.isValid());
        // Both probes stay bound until both ports are known, so the two differ.
        QUdpSocket cameraProbe;
        QUdpSocket answerProbe;
        ASSERT_TRUE(cameraProbe.bind(QHostAddress::LocalHost, 0));
        ASSERT_TRUE(answerProbe.bind(QHostAddress::LocalHost, 0));
        m_cameraPort = cameraProbe.localPort();
        m_answerPort = answerProbe.localPort();
        cameraProbe.close();
        answerProbe.close();
        // The simulator's stdout goes to cameras.jsonl in the temporary directory and is not read
        // by these tests.
        m_cameras.setStandardOutputFile(m_dir.filePath(u"cameras.jsonl"_s));
        m_cameras.start(TestPaths::buildDir() + u"/tools/camerasim/kivo-camerasim"_s,
                        {u"--camera"_s, kFirst + u",Portao,127.0.0.2"_s, u"--camera"_s,
                         kSecond + u",Garagem,127.0.0.3"_s, u"--twice"_s, kSecond, u"--listen"_s,
                         u"127.0.0.1"_s, u"--port"_s, QString::number(m_cameraPort),
                         u"--answer-port"_s, QString::number(m_answerPort)});
        ASSERT_TRUE(m_cameras.waitForStarted(5000));
        // "cameras ready" comes once every socket is bound.
        m_cameras.setReadChannel(QProcess::StandardError);
        ASSERT_TRUE(m_cameras.waitForReadyRead(5000));
    }

    void TearDown() override
    {
        // m_cloud is only started by startCloud, so in most tests it is NotRunning and is skipped.
        for (QProcess *p : {&m_cameras, &m_cloud}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            // If terminate is not obeyed within 3 s the process is killed, then waited for again.
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(3000);
        }
    }

    void startCloud()
    {
        m_cloud.start(TestPaths::buildDir() + u"/tools/cloudsim/kivo-cloudsim"_s,
                      {u"--listen"_s, u"127.0.0.1:0"_s, u"--db"_s, u":memory:"_s, u"--seed"_s,
                       TestPaths::dataDir() + u"/seed/demo.json"_s});
        // The account service simulator's first stdout line names the address it bound, since it
        // listens on port 0.
        ASSERT_TRUE(m_cloud.waitForReadyRead(10000));
        const QString banner = QString::fromUtf8(m_cloud.readLine()).trimmed();
        ASSERT_TRUE(banner.startsWith(u"listening on "_s)) << banner.toStdString();
        m_server = banner.mid(13);
    }

    // With account set, --server goes before the command and --user/--password after it; the
    // camera options always follow the command, and --listen-port takes a port from freePort on
    // every run.
    ToolRun kivoctl(const QStringList &command, bool account = false)
    {
        QStringList args;
        if (account)
            args << u"--server"_s << m_server;
        args += command;
        args += {u"--broadcast"_s,          u"127.0.0.1"_s,
                 u"--camera-port"_s,        QString::number(m_cameraPort),
                 u"--camera-listen-port"_s, QString::number(m_answerPort),
                 u"--listen-port"_s,        QString::number(freePort(QHostAddress::LocalHost))};
        if (account)
            args += {u"--user"_s, u"kivo"_s, u"--password"_s, u"kivo1234"_s};
        return runKivoctl(args);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_cameras;
    QProcess m_cloud;
    QString m_server;
    quint16 m_cameraPort = 0;
    quint16 m_answerPort = 0;
};

TEST_F(KivoctlCamerasTest, SearchPrintsEveryAnswerAndSetAddressMovesACamera)
{
    ToolRun run = kivoctl({u"cameras"_s, u"search"_s, u"--wait"_s, u"800"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Three answers, not two: the second camera's duplicate answer is printed too.
    ASSERT_EQ(run.json["cameras"].size(), 3u) << run.json.dump();
    QStringList hosts;
    for (const auto &answer : run.json["cameras"])
        hosts << QString::fromStdString(answer["NetWork.NetCommon"]["HostIP"].get<std::string>());
    hosts.sort();
    EXPECT_EQ(hosts, (QStringList{u"127.0.0.2"_s, u"127.0.0.3"_s, u"127.0.0.3"_s}));

    // The MAC is passed upper-cased while the simulator knows it in lower case.
    run = kivoctl({u"cameras"_s, u"set-address"_s, u"--camera"_s, kFirst.toUpper(), u"--ip"_s,
                   u"127.0.0.9"_s, u"--wait"_s, u"2000"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.json["from"], "127.0.0.2");
    // The returned record carries the camera's stream URL rebuilt with the new address.
    EXPECT_EQ(run.json["record"]["URL"],
              "rtsp://127.0.0.9:554/user=admin&password=&channel=1&stream=0.sdp");

    run = kivoctl({u"cameras"_s, u"search"_s, u"--wait"_s, u"800"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    bool moved = false;
    for (const auto &answer : run.json["cameras"])
        moved = moved || answer["NetWork.NetCommon"]["HostIP"] == "127.0.0.9";
    EXPECT_TRUE(moved) << run.json.dump();
}

TEST_F(KivoctlCamerasTest, SetAddressFailsClearly)
{
    const struct
    {
        QStringList args;
        const char *error;
    } cases[] = {
        {{u"--camera"_s, kFirst, u"--ip"_s, u"127.0.0"_s}, "is not a dotted IPv4 address"},
        {{u"--camera"_s, kFirst, u"--ip"_s, u"127.0.0.9"_s, u"--broadcast"_s, u"nowhere"_s},
         "could not be sent"},
        {{u"--camera"_s, u"00:00:00:00:00:00"_s, u"--ip"_s, u"127.0.0.9"_s, u"--wait"_s, u"300"_s},
         "did not answer the search"},
    };
    for (const auto &c : cases) {
        // An option's first occurrence counts: the case's own come before the test's.
        ToolRun run = kivoctl(QStringList{u"cameras"_s, u"set-address"_s} + c.args);
        // The expected error text doubles as the failure message, naming the case.
        EXPECT_NE(run.exitCode, 0) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

TEST_F(KivoctlCamerasTest, AddFilesTheCamerasUnderTheCentralOnce)
{
    // ASSERTs inside startCloud only return from it, so this stops the test if one of them failed.
    ASSERT_NO_FATAL_FAILURE(startCloud());
    ToolRun run =
        kivoctl({u"cameras"_s, u"add"_s, u"--central"_s, kShowroom, u"--wait"_s, u"800"_s}, true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Three answers arrive but only two cameras are filed: the duplicate answer of the second
    // camera is not added twice.
    ASSERT_EQ(run.json["added"].size(), 2u) << run.json.dump();
    for (const auto &camera : run.json["added"]) {
        EXPECT_GT(camera["id"].get<int>(), 0);
        EXPECT_EQ(camera["URL"].get<std::string>().rfind("rtsp://127.0.0.", 0), 0u);
    }

    // The account now holds them: a second search adds nothing.
    run = kivoctl({u"cameras"_s, u"add"_s, u"--central"_s, kShowroom, u"--wait"_s, u"800"_s}, true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.json["added"].size(), 0u);
    // The second run still lists both cameras it found while adding none.
    EXPECT_EQ(run.json["cameras"].size(), 2u);
}

// --capture writes what the command exchanged, decoded, also when the command fails.
TEST_F(KivoctlCamerasTest, CaptureHoldsTheExchangeEvenAfterAFailure)
{
    QTemporaryDir dir;
    const QString search = dir.filePath(u"search.pcapng"_s);
    ToolRun run =
        kivoctl({u"--capture"_s, search, u"cameras"_s, u"search"_s, u"--wait"_s, u"800"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Four packets fit one search request plus the three answers.
    EXPECT_NE(run.err.find("capture: 4 packets written to"), std::string::npos) << run.err;
    QFile file(search);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A pcapng file begins with the section header block type bytes 0A 0D 0D 0A.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("0A0D0D0A")));
    EXPECT_EQ(bytes.count("camera-search"), 1);
    EXPECT_EQ(bytes.count("camera-answer: name=Garagem, mac=00:12:41:a2:3c:02"), 2);

    const QString failed = dir.filePath(u"failed.pcapng"_s);
    run = kivoctl({u"--capture"_s, failed, u"cameras"_s, u"set-address"_s, u"--camera"_s,
                   u"00:12:41:A2:3C:99"_s, u"--ip"_s, u"127.0.0.9"_s, u"--wait"_s, u"500"_s});
    EXPECT_NE(run.exitCode, 0);
    QFile afterFailure(failed);
    ASSERT_TRUE(afterFailure.open(QIODevice::ReadOnly));
    // The set-address for an unknown MAC fails, yet the file still holds the three answers its
    // search received.
    EXPECT_EQ(afterFailure.readAll().count("camera-answer: "), 3);
}

} // namespace
