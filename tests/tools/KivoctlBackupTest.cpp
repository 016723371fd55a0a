/*
 * Tests kivoctl's backup commands (save, show, diff and list) against a cloud simulator started
 * for each test, with backups written into a temporary program folder. SetUp starts the simulator
 * on a free loopback port and reads the address from its first output line. kivoctl() adds the
 * folder and that address to every call, and save() backs up the demo account with one chosen
 * central. The test saves, renames a device through a raw SOAP call, saves again, and checks that
 * the diff and list show exactly that change. It also checks that a file that is not a backup is
 * refused.
 */
#include "tests/support/TestPaths.h"
#include "tests/tools/KivoctlRun.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The cloud simulator with the demo accounts on 127.0.0.1, and an empty program folder
// that receives the backups.
class KivoctlBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_cloud.start(TestPaths::buildDir() + u"/tools/cloudsim/kivo-cloudsim"_s,
                      {u"--listen"_s, u"127.0.0.1:0"_s, u"--db"_s, u":memory:"_s, u"--seed"_s,
                       TestPaths::dataDir() + u"/seed/demo.json"_s});
        // Without a first output line within 10 s the test stops here, so no command runs against
        // an empty server address.
        ASSERT_TRUE(m_cloud.waitForReadyRead(10000));
        const QString banner = QString::fromUtf8(m_cloud.readLine()).trimmed();
        ASSERT_TRUE(banner.startsWith(u"listening on "_s)) << banner.toStdString();
        // Skips the 13 characters of "listening on " and keeps the address that follows.
        m_server = banner.mid(13);
    }

    void TearDown() override
    {
        m_cloud.terminate();
        // A simulator that ignores terminate is killed after 3 s, so no process outlives the test.
        if (!m_cloud.waitForFinished(3000))
            m_cloud.kill();
    }

    ToolRun kivoctl(const QStringList &args)
    {
        return runKivoctl(
            QStringList{u"--program-dir"_s, m_folder.path(), u"--server"_s, m_server} + args);
    }

    ToolRun save()
    {
        // Only this central's devices are downloaded; show then reports 0 devices for the other
        // one.
        return kivoctl({u"backup"_s, u"save"_s, u"--user"_s, u"demo"_s, u"--password"_s,
                        u"demo1234"_s, u"--centrals"_s, u"00-1A-2B-3C-4D-5E"_s});
    }

    QTemporaryDir m_folder;
    QProcess m_cloud;
    QString m_server;
};

TEST_F(KivoctlBackupTest, SaveShowAndDiffAfterARename)
{
    const ToolRun first = save();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const QString firstPath = QString::fromStdString(first.json["path"].get<std::string>());
    // Backups go into the program folder under "backups/demo", where the user name comes from the
    // save.
    EXPECT_TRUE(firstPath.startsWith(m_folder.filePath(u"backups/demo"_s)))
        << firstPath.toStdString();
    EXPECT_TRUE(firstPath.endsWith(u".celoraonesettings"_s));

    const ToolRun shown = kivoctl({u"backup"_s, u"show"_s, firstPath});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.json["user"], "demo");
    ASSERT_EQ(shown.json["centrals"].size(), 2u);
    EXPECT_EQ(shown.json["centrals"][0]["devices"], 7);
    EXPECT_EQ(shown.json["centrals"][1]["devices"], 0) << "not chosen, not downloaded";

    // The plug is renamed in the account; a backup taken a second later shows it.
    const ToolRun renamed =
        kivoctl({u"soap"_s, u"ACCOUNT"_s, u"sync_device"_s, u"3"_s, u"1"_s, u"3"_s,
                 u"Plug da sala"_s, u"1"_s, u"1"_s, u"10"_s, u"1"_s, u"1"_s, u"0"_s, u"2"_s});
    // The diff further down shows device 3 renamed from "Plug On Off" to "Plug da sala".
    ASSERT_EQ(renamed.exitCode, 0) << renamed.err;
    // The second save comes more than a second after the first, and the assertion below requires
    // its path to differ from the first's.
    QThread::msleep(1100);
    const ToolRun second = save();
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const QString secondPath = QString::fromStdString(second.json["path"].get<std::string>());
    ASSERT_NE(secondPath, firstPath);

    const ToolRun diff = kivoctl({u"backup"_s, u"diff"_s, firstPath, secondPath});
    ASSERT_EQ(diff.exitCode, 0) << diff.err;
    EXPECT_EQ(diff.json["added"], nlohmann::json::array());
    EXPECT_EQ(diff.json["removed"], nlohmann::json::array());
    // The rename must be the only difference: nothing added or removed, and one changed field.
    EXPECT_EQ(
        diff.json["changed"],
        nlohmann::ordered_json::parse(
            R"([{"kind":"device","id":"3","field":"name","from":"Plug On Off","to":"Plug da sala"}])"));

    const ToolRun list = kivoctl({u"backup"_s, u"list"_s});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    ASSERT_EQ(list.json["backups"].size(), 2u);
    // The list puts the first backup first and reports its 7 devices.
    EXPECT_EQ(list.json["backups"][0]["file"], firstPath.toStdString());
    EXPECT_EQ(list.json["backups"][0]["devices"], 7);

    // A foreign file is refused with one clear line.
    QFile foreign(m_folder.filePath(u"foreign.json"_s));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("{\"hello\": 1}");
    foreign.close();
    const ToolRun refused = kivoctl({u"backup"_s, u"show"_s, foreign.fileName()});
    EXPECT_NE(refused.exitCode, 0);
    // Valid JSON alone is not enough: a file without a backup's shape is refused with this phrase.
    EXPECT_NE(refused.err.find("not a backup of this program"), std::string::npos) << refused.err;
}

} // namespace
