/*
 * Each test starts the account service simulator and a central simulator as child processes on
 * loopback, then drives kivoctl against both and checks its JSON output and the simulators'
 * JSON-lines logs. SetUp learns the service's address from its first stdout line, picks the ports
 * and hands the same numbers to the central and to kivoctl. TearDown stops both processes. The
 * device and radio commands name the central by kNewMac, so each test attaches it first.
 */
#include "tests/support/EventLoopWaits.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/KivoctlRun.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A simulated central on 127.0.0.2, unicast only.
const QString kCentralIp = u"127.0.0.2"_s;
// The MAC the simulated central announces; the tests pick it out of kivoctl's list of centrals by
// this value.
const QString kNewMac = u"00-1A-2B-3C-4D-99"_s;

// The account service simulator and one simulated central on loopback; kivoctl pointed at
// both.
class KivoctlPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Port 0 lets the simulator pick its own port, which it then prints; the database lives in
        // memory, so each test starts from the seed.
        m_cloud.start(TestPaths::buildDir() + u"/tools/cloudsim/kivo-cloudsim"_s,
                      {u"--listen"_s, u"127.0.0.1:0"_s, u"--db"_s, u":memory:"_s, u"--seed"_s,
                       TestPaths::dataDir() + u"/seed/demo.json"_s, u"--log"_s, cloudLog()});
        // Blocks until the simulator writes something, which is expected to be its banner.
        ASSERT_TRUE(m_cloud.waitForReadyRead(10000));
        const QString banner = QString::fromUtf8(m_cloud.readLine()).trimmed();
        ASSERT_TRUE(banner.startsWith(u"listening on "_s)) << banner.toStdString();
        m_server = banner.mid(13);

        // The ports are chosen here so the central simulator and the kivoctl helper can be given
        // the same numbers.
        m_centralPort = freePort(QHostAddress(kCentralIp));
        m_programPort = freePort(QHostAddress::LocalHost);
        m_tcpPort = freePort(QHostAddress::LocalHost);
        m_central.setStandardOutputFile(centralLog());
        m_central.start(TestPaths::buildDir() + u"/tools/centralsim/kivo-centralsim"_s,
                        {u"--central"_s, kNewMac + u",Nova,V2.01,"_s + kCentralIp, u"--listen"_s,
                         u"none"_s, u"--port"_s, QString::number(m_centralPort),
                         u"--program-port"_s, QString::number(m_programPort), u"--tcp-port"_s,
                         QString::number(m_tcpPort), u"--register"_s, u"20,1,1"_s});
        ASSERT_TRUE(m_central.waitForStarted(5000));
        // waitForStarted only says the process launched; without the pause kivoctl could speak
        // before the central's socket is bound.
        QThread::msleep(300); // the central binds its socket
    }

    void TearDown() override
    {
        // terminate asks each process to stop; kill follows after 3 s, and the last wait lets the
        // killed process be reaped.
        for (QProcess *p : {&m_central, &m_cloud}) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(3000);
        }
    }

    // Puts --server before the command and the login and network options after it; --broadcast is
    // aimed at the central's own address, since it listens on unicast only.
    ToolRun kivoctl(const QStringList &command)
    {
        QStringList args = {u"--server"_s, m_server};
        args += command;
        args += {u"--user"_s,         u"kivo"_s,
                 u"--password"_s,     u"kivo1234"_s,
                 u"--broadcast"_s,    kCentralIp,
                 u"--central-port"_s, QString::number(m_centralPort),
                 u"--listen-port"_s,  QString::number(m_programPort),
                 u"--tcp-port"_s,     QString::number(m_tcpPort)};
        return runKivoctl(args);
    }

    QString cloudLog() const { return m_dir.filePath(u"cloud.jsonl"_s); }
    QString centralLog() const { return m_dir.filePath(u"central.jsonl"_s); }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // An unreadable log gives an empty array, so the contains() checks fail instead of the
        // test stopping.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    // Declared first, so it is destroyed last, after both processes.
    QTemporaryDir m_dir;
    QProcess m_cloud;
    QProcess m_central;
    QString m_server;
    quint16 m_centralPort = 0;
    quint16 m_programPort = 0;
    quint16 m_tcpPort = 0;
};

TEST_F(KivoctlPagesTest, AttachesTheNewCentralThenRegistersADevice)
{
    ToolRun run = kivoctl({u"centrals"_s, u"attach"_s, u"--wait"_s, u"800"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::ordered_json attached;
    // The seeded account already has other centrals, so the new one is found by its MAC.
    for (const auto &central : run.json["centrals"]) {
        if (central["mac"] == kNewMac.toStdString())
            attached = central;
    }
    ASSERT_FALSE(attached.is_null()) << run.json.dump();
    EXPECT_GT(attached["id"].get<int>(), 0);
    EXPECT_EQ(attached["IP"], kCentralIp.toStdString());
    ASSERT_EQ(attached["ldispositivos"].size(), 2u); // radio motors and the built-in IR blaster
    EXPECT_EQ(attached["ldispositivos"][0]["tipo"], 10);
    EXPECT_EQ(attached["liavs"].size(), 1u);

    // A second pass matches the central instead of attaching it again.
    run = kivoctl({u"centrals"_s, u"attach"_s, u"--wait"_s, u"800"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int copies = 0;
    for (const auto &central : run.json["centrals"])
        copies += central["mac"] == kNewMac.toStdString() ? 1 : 0;
    EXPECT_EQ(copies, 1);

    run = kivoctl({u"devices"_s, u"register"_s, u"--central"_s, kNewMac});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.json["devices"].size(), 1u);
    const auto &plug = run.json["devices"][0];
    EXPECT_EQ(plug["mac"], 20);
    EXPECT_EQ(plug["nome"], "Plug On Off");
    EXPECT_GT(plug["id"].get<int>(), 0);
    ASSERT_EQ(plug["lcargas"].size(), 1u);
    EXPECT_GT(plug["lcargas"][0]["id"].get<int>(), 0);

    // The central's log holds the commands kivoctl sent it, and the service's log holds the calls
    // it received.
    const QByteArray central = read(centralLog());
    EXPECT_TRUE(central.contains("REGISTER DEVICE"));
    EXPECT_TRUE(central.contains("GET CONFIG DATA TCP"));
    EXPECT_TRUE(read(cloudLog()).contains("sync_charge"));
}

TEST_F(KivoctlPagesTest, PairsTestsAndUnpairsARadioChannel)
{
    ASSERT_EQ(kivoctl({u"centrals"_s, u"attach"_s, u"--wait"_s, u"800"_s}).exitCode, 0);

    ToolRun run = kivoctl({u"radio"_s, u"pair"_s, u"--central"_s, kNewMac, u"--type"_s, u"lamp"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.json["channels"].size(), 1u) << run.json.dump();
    const auto &lamp = run.json["channels"][0];
    EXPECT_EQ(lamp["canal"], 1);
    EXPECT_EQ(lamp["tipo_equipamento_mvx"], 33);
    EXPECT_GT(lamp["id"].get<int>(), 0); // uploaded

    run = kivoctl({u"radio"_s, u"test"_s, u"--central"_s, kNewMac, u"--channel"_s, u"1"_s,
                   u"--command"_s, u"down"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = kivoctl({u"radio"_s, u"unpair"_s, u"--central"_s, kNewMac, u"--channel"_s, u"1"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.json["channels"].empty()) << run.json.dump();
    run = kivoctl({u"radio"_s, u"list"_s, u"--central"_s, kNewMac});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.json["channels"].empty()) << run.json.dump();

    // The central heard the pairing, the test, then the unpairing with its movement test.
    QStringList radio;
    QList<QDateTime> times;
    // Each log line is one JSON object; parsing without exceptions turns a blank or partial line
    // into a discarded value, which is_object() then skips.
    for (const QByteArray &line : read(centralLog()).split('\n')) {
        const auto j = nlohmann::json::parse(line.toStdString(), nullptr, false);
        if (!j.is_object() || !j.contains("text"))
            continue;
        const QString text = QString::fromStdString(j["text"].get<std::string>());
        if (text.startsWith(u"MVX"_s)) {
            radio << text;
            times << QDateTime::fromString(QString::fromStdString(j["time"]), Qt::ISODateWithMs);
        }
    }
    // Three messages for pairing, testing and unpairing, followed by the six movement test
    // messages the unpairing sends.
    QStringList expected{u"MVXMOTOR MAC%1 "_s, u"MVXTEST ID%10 MAC%1 CHAN%1 = %251 "_s,
                         u"MVXMOTOR MAC%1 "_s};
    for (const char *c : {"250", "252", "251", "250", "252", "251"})
        expected << u"MVXTEST ID%10 MAC%1 CHAN%1 = %"_s + QLatin1String(c) + u" "_s;
    ASSERT_EQ(radio, expected);
    // radio holds 9 entries, and the six movement messages are entries 3 to 8; i from 3 to 7
    // checks each of their five gaps is at least 1450 ms.
    for (int i = 3; i < 8; ++i)
        EXPECT_GE(times[i].msecsTo(times[i + 1]), 1450) << i;

    // More than the transmitter holds: nothing is created.
    run = kivoctl({u"radio"_s, u"add-many"_s, u"--central"_s, kNewMac, u"--curtains"_s, u"10"_s,
                   u"--plugs"_s, u"7"_s});
    // The refused request must leave no channel behind, which the count of 3 below confirms.
    EXPECT_NE(run.exitCode, 0);
    run = kivoctl({u"radio"_s, u"add-many"_s, u"--central"_s, kNewMac, u"--curtains"_s, u"2"_s,
                   u"--plugs"_s, u"1"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The earlier channel was unpaired, so exactly the 2 + 1 channels requested are present.
    ASSERT_EQ(run.json["channels"].size(), 3u) << run.json.dump();
    EXPECT_EQ(run.json["channels"][2]["tipo_equipamento_mvx"], 32);
}

} // namespace
