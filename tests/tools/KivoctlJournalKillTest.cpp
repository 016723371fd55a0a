#include "tests/support/EventLoopWaits.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/CloudSimProcess.h"
#include "tests/tools/KivoctlRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

const QString kCentralIp = u"127.0.0.2"_s;
const QString kNewMac = u"00-1A-2B-3C-4D-99"_s;

// A fresh account service (every answer held 40 ms, as a distant server) and a simulated
// central on loopback, with the central attached to the "kivo" account.
class Lab
{
public:
    Lab()
    {
        m_centralPort = freePort(QHostAddress(kCentralIp));
        m_programPort = freePort(QHostAddress::LocalHost);
        m_tcpPort = freePort(QHostAddress::LocalHost);
        m_central.start(TestPaths::buildDir() + u"/tools/centralsim/kivo-centralsim"_s,
                        {u"--central"_s, kNewMac + u",Nova,V2.01,"_s + kCentralIp, u"--listen"_s,
                         u"none"_s, u"--port"_s, QString::number(m_centralPort),
                         u"--program-port"_s, QString::number(m_programPort), u"--tcp-port"_s,
                         QString::number(m_tcpPort)});
        m_central.waitForStarted(5000);
        QThread::msleep(300); // the central binds its socket
        attached = run({u"centrals"_s, u"attach"_s, u"--wait"_s, u"800"_s}).exitCode == 0;
    }
    ~Lab()
    {
        m_central.kill();
        m_central.waitForFinished(3000);
    }

    QStringList args(const QStringList &command) const
    {
        return QStringList{u"--server"_s, m_server} + command +
               QStringList{u"--user"_s,         u"kivo"_s,
                           u"--password"_s,     u"kivo1234"_s,
                           u"--broadcast"_s,    kCentralIp,
                           u"--central-port"_s, QString::number(m_centralPort),
                           u"--listen-port"_s,  QString::number(m_programPort),
                           u"--tcp-port"_s,     QString::number(m_tcpPort)};
    }
    ToolRun run(const QStringList &command) const { return runKivoctl(args(command)); }
    // A command that does not go on the LAN.
    ToolRun account(const QStringList &command) const
    {
        return runKivoctl(QStringList{u"--server"_s, m_server} + command +
                          QStringList{u"--user"_s, u"kivo"_s, u"--password"_s, u"kivo1234"_s});
    }

    // Every load of the central's devices as (device name, channel, equipment type, name),
    // with how many rows hold it.
    std::map<std::tuple<std::string, int, int, std::string>, int> loads() const
    {
        std::map<std::tuple<std::string, int, int, std::string>, int> all;
        const ToolRun dump = account({u"account"_s, u"dump"_s, u"--centrals"_s, kNewMac});
        if (dump.exitCode != 0)
            return all;
        for (const Json &c : dump.json["lcentrais"]) {
            if (c["mac"] != kNewMac.toStdString())
                continue;
            for (const Json &d : c["ldispositivos"])
                for (const Json &l : d["lcargas"])
                    ++all[{d["nome"].get<std::string>(), l["canal"].get<int>(),
                           l["tipo_equipamento_mvx"].get<int>(), l["nome"].get<std::string>()}];
        }
        return all;
    }

    bool attached = false;

private:
    CloudSimProcess m_cloud{TestPaths::dataDir() + u"/seed/demo.json"_s,
                            {u"--delay-ms"_s, u"40"_s}};
    QProcess m_central;
    const QString m_server = m_cloud.base;
    quint16 m_centralPort = 0;
    quint16 m_programPort = 0;
    quint16 m_tcpPort = 0;
};

const QStringList kEdit{u"radio"_s,      u"add-many"_s, u"--central"_s,     kNewMac,
                        u"--curtains"_s, u"3"_s,        u"--lamps"_s,       u"3"_s,
                        u"--plugs"_s,    u"2"_s,        u"--controllers"_s, u"2"_s};

} // namespace

// kivoctl adds radio channels to a new central and uploads them while the service answers
// slowly, and is killed (SIGKILL) at points spread over its run: before, during and after
// the inserts. Each time the account is resumed as an installer would: `pending upload`
// when changes wait in the journal, else the command again when nothing of it was made.
// The account always ends as after the same edit without a kill: no lost channel and no
// duplicate row.
TEST(KivoctlJournalKill, AKilledUploadIsResumedWithoutLossOrDuplicates)
{
    std::map<std::tuple<std::string, int, int, std::string>, int> expected;
    qint64 runMs = 0;
    {
        Lab lab;
        ASSERT_TRUE(lab.attached);
        QElapsedTimer clock;
        clock.start();
        const ToolRun edit = lab.run(kEdit);
        runMs = clock.elapsed();
        ASSERT_EQ(edit.exitCode, 0) << edit.err;
        expected = lab.loads();
        ASSERT_FALSE(expected.empty());
    }
    constexpr int points = 8;
    int resumed = 0; // kills that left changes in the journal
    const auto killAndResume = [&](qint64 killAt) {
        SCOPED_TRACE(killAt);
        Lab lab;
        ASSERT_TRUE(lab.attached);
        QProcess edit;
        edit.start(TestPaths::programDir() + u"/kivoctl"_s, lab.args(kEdit));
        ASSERT_TRUE(edit.waitForStarted(5000));
        if (!edit.waitForFinished(int(killAt))) {
            edit.kill();
            edit.waitForFinished(5000);
        }
        const ToolRun pending = lab.account({u"pending"_s, u"list"_s});
        ASSERT_EQ(pending.exitCode, 0) << pending.err;
        if (!pending.json["changes"].empty()) {
            ++resumed;
            const ToolRun resumed = lab.account({u"pending"_s, u"upload"_s});
            ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
        } else if (lab.loads() != expected) {
            ASSERT_EQ(lab.run(kEdit).exitCode, 0);
        }
        EXPECT_EQ(lab.loads(), expected);
        EXPECT_TRUE(lab.account({u"pending"_s, u"list"_s}).json["changes"].empty());
    };
    for (int k = 0; k < points; ++k)
        killAndResume(runMs * (k + 1) / (points + 1));
    // On a loaded machine every kill may miss the uploads' window; the points between the
    // first ones are tried then, so that the journal's resume is exercised at least once.
    for (int k = 0; k <= points && resumed == 0; ++k)
        killAndResume(runMs * (2 * k + 1) / (2 * (points + 1)));
    EXPECT_GT(resumed, 0);
}

namespace {

// How many rows of each table the account dump of kivo holds, per central (by name and
// MAC), with the links: ids left out, so that two accounts with the same copies match and
// a row made twice or lost shows.
std::map<std::string, std::size_t> tableCounts(const Json &dump)
{
    std::map<std::string, std::size_t> counts;
    const auto walk = [&counts](const auto &self, const Json &j, const std::string &at) -> void {
        if (j.is_array()) {
            counts[at] += j.size();
            for (const Json &row : j)
                self(self, row, at);
        } else if (j.is_object()) {
            const std::string here =
                j.contains("mac") && j.contains("ldispositivos")
                    ? at + "/" + j["nome"].get<std::string>() + " " + j["mac"].get<std::string>()
                    : at;
            for (const auto &[key, value] : j.items()) {
                if (value.is_array() && key != "user_central_local_ref")
                    self(self, value, here + "/" + key);
            }
        }
    };
    walk(walk, dump, "");
    return counts;
}

} // namespace

// `account import` copies the seed's account "origem" into kivo's while the service
// answers slowly, and is killed (SIGKILL) at points spread over its download and upload.
// Each time the installer goes on with `pending upload` when the import waits in the
// journal, else runs the import again (it was killed before uploading anything). The
// account always ends as after an import that was never killed.
TEST(KivoctlJournalKill, AKilledImportGoesOnWithPendingUpload)
{
    const QStringList importArgs{u"account"_s, u"import"_s,          u"--from-user"_s,
                                 u"origem"_s,  u"--from-password"_s, u"origem1234"_s};
    const QStringList dumpArgs{u"account"_s, u"dump"_s, u"--centrals"_s, u"all"_s};
    const auto account = [](const QString &server, const QStringList &command) {
        return runKivoctl(QStringList{u"--server"_s, server} + command +
                          QStringList{u"--user"_s, u"kivo"_s, u"--password"_s, u"kivo1234"_s});
    };
    std::map<std::string, std::size_t> expected;
    qint64 runMs = 0;
    {
        CloudSimProcess cloud(TestPaths::dataDir() + u"/seed/demo.json"_s,
                              {u"--delay-ms"_s, u"40"_s});
        QElapsedTimer clock;
        clock.start();
        const ToolRun import = account(cloud.base, importArgs);
        runMs = clock.elapsed();
        ASSERT_EQ(import.exitCode, 0) << import.err;
        const ToolRun dump = account(cloud.base, dumpArgs);
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        expected = tableCounts(dump.json);
    }
    constexpr int points = 6;
    int resumed = 0;
    for (int k = 0; k < points; ++k) {
        const qint64 killAt = runMs * (k + 1) / (points + 1);
        SCOPED_TRACE(killAt);
        CloudSimProcess cloud(TestPaths::dataDir() + u"/seed/demo.json"_s,
                              {u"--delay-ms"_s, u"40"_s});
        QProcess import;
        import.start(TestPaths::programDir() + u"/kivoctl"_s,
                     QStringList{u"--server"_s, cloud.base} + importArgs +
                         QStringList{u"--user"_s, u"kivo"_s, u"--password"_s, u"kivo1234"_s});
        ASSERT_TRUE(import.waitForStarted(5000));
        if (!import.waitForFinished(int(killAt))) {
            import.kill();
            import.waitForFinished(5000);
        }
        const ToolRun pending = account(cloud.base, {u"pending"_s, u"list"_s});
        ASSERT_EQ(pending.exitCode, 0) << pending.err;
        if (!pending.json["imports"].empty()) {
            ++resumed;
            const ToolRun upload = account(cloud.base, {u"pending"_s, u"upload"_s});
            ASSERT_EQ(upload.exitCode, 0) << upload.err;
            EXPECT_EQ(upload.json["imports_finished"], 1);
        } else if (tableCounts(account(cloud.base, dumpArgs).json) != expected) {
            ASSERT_EQ(account(cloud.base, importArgs).exitCode, 0);
        }
        EXPECT_EQ(tableCounts(account(cloud.base, dumpArgs).json), expected);
        EXPECT_TRUE(account(cloud.base, {u"pending"_s, u"list"_s}).json["imports"].empty());
    }
    EXPECT_GT(resumed, 0);
}
