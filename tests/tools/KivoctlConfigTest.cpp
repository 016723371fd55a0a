#include "tests/support/TestPaths.h"
#include "tests/tools/CloudSimProcess.h"
#include "tests/tools/KivoctlRun.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ToolRun kivoctl(const QString &base, const QStringList &arguments)
{
    return runKivoctl(QStringList{u"--server"_s, base, u"config"_s, u"send"_s} + arguments);
}

// The clock message carries the time of the run; everything else must match exactly.
nlohmann::json withoutClockTime(nlohmann::json list)
{
    for (auto &item : list) {
        if (item.contains("hex") && item["hex"].get<std::string>().rfind("0B 00 03", 0) == 0)
            item["hex"] = "0B 00 03 (time)";
    }
    return list;
}

// The local time a clock message carries, from its bytes in hexadecimal; the century is
// taken from `near`.
QDateTime clockTime(const std::string &hex, const QDateTime &near)
{
    const QByteArray b = QByteArray::fromHex(QByteArray::fromStdString(hex));
    if (b.size() != 11)
        return {};
    const int year = (near.date().year() & ~0xFF) | uchar(b[9]);
    return QDateTime(QDate(year, b[8], b[7]), QTime(b[5], b[4], b[3]));
}

} // namespace

TEST(KivoctlConfig, DryRunListsTheWholeTransferInWireOrder)
{
    CloudSimProcess cloud;
    ASSERT_FALSE(cloud.base.isEmpty());
    QDateTime before = QDateTime::currentDateTime();
    before = before.addMSecs(-before.time().msec());
    const ToolRun run =
        kivoctl(cloud.base, {u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s, u"--central"_s,
                             u"00-1a-2b-3c-4d-5e"_s, u"--dry-run"_s});
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto list = nlohmann::ordered_json::parse(run.out);
    ASSERT_TRUE(list.is_array());
    std::vector<std::string> texts;
    int total = 0;
    for (const auto &item : list) {
        EXPECT_TRUE(item["transport"] == "tcp" || item["transport"] == "udp") << item.dump();
        EXPECT_NE(item.contains("text"), item.contains("hex")) << item.dump();
        texts.push_back(item.value("text", std::string("#") + item.value("hex", std::string())));
        total += item["wait_ms"].get<int>();
    }
    // Load types first, then the connection request, the worker's sequence, the release.
    ASSERT_GE(texts.size(), 14u);
    EXPECT_EQ(texts.front().rfind("CENTRAL%10 SEND ID%", 0), 0u) << texts.front();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "GET CONFIG DATA TCP"), texts.end());
    EXPECT_EQ(texts.back(), "EXITCONFIG");
    EXPECT_EQ(texts[texts.size() - 2], "SAVECONFIG2FLASH");
    EXPECT_EQ(texts[texts.size() - 3], "IDCENTRAL: ID%10");
    EXPECT_GT(std::count_if(texts.begin(), texts.end(),
                            [](const std::string &t) { return t.rfind("CENA%", 0) == 0; }),
              0);
    // The fixed pauses of the sequence and of the page, and more for the records.
    EXPECT_GT(total, 31500 + 2000);
    // The preview's clock message shows the time of the preview, not a time half a
    // minute of pauses later.
    const auto clock = std::find_if(texts.begin(), texts.end(), [](const std::string &t) {
        return t.rfind("#0B 00 03", 0) == 0;
    });
    ASSERT_NE(clock, texts.end());
    const QDateTime shown = clockTime(clock->substr(1), before);
    EXPECT_TRUE(shown >= before && shown <= after)
        << clock->substr(1) << " not within " << before.toString(Qt::ISODate).toStdString()
        << " .. " << after.toString(Qt::ISODate).toStdString();
}

TEST(KivoctlConfig, UnknownCentralFails)
{
    CloudSimProcess cloud;
    ASSERT_FALSE(cloud.base.isEmpty());
    const ToolRun run =
        kivoctl(cloud.base, {u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s, u"--central"_s,
                             u"00-00-00-00-00-00"_s, u"--dry-run"_s});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("no central with MAC 00-00-00-00-00-00"), std::string::npos) << run.err;
}

// The dry run also works offline, from an account dump, and lists the same commands.
TEST(KivoctlConfig, DryRunFromAnAccountDumpMatchesTheOnlineOne)
{
    CloudSimProcess cloud;
    ASSERT_FALSE(cloud.base.isEmpty());
    const QStringList login{u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s};
    const ToolRun dump =
        runKivoctl(QStringList{u"--server"_s, cloud.base, u"account"_s, u"dump"_s} + login +
                   QStringList{u"--centrals"_s, u"00-1A-2B-3C-4D-6F"_s});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    QTemporaryDir folder;
    const QString file = folder.filePath(u"dump.json"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(dump.out));
    out.close();

    const ToolRun online = kivoctl(
        cloud.base, login + QStringList{u"--central"_s, u"00-1A-2B-3C-4D-6F"_s, u"--dry-run"_s});
    const ToolRun offline = runKivoctl({u"config"_s, u"send"_s, u"--from"_s, file, u"--central"_s,
                                        u"00-1a-2b-3c-4d-6f"_s, u"--dry-run"_s});
    ASSERT_EQ(online.exitCode, 0) << online.err;
    ASSERT_EQ(offline.exitCode, 0) << offline.err;
    const auto expected = withoutClockTime(nlohmann::json::parse(online.out));
    EXPECT_GT(expected.size(), 20u);
    EXPECT_EQ(withoutClockTime(nlohmann::json::parse(offline.out)), expected);
    // Without a terminal the progress comes as plain lines on stderr, ending at the
    // number of commands listed; stdout held only the JSON parsed above.
    const std::string end = "config send (dry run): " + std::to_string(expected.size()) + "/" +
                            std::to_string(expected.size()) + " (100%)\n";
    EXPECT_NE(offline.err.find(end), std::string::npos) << offline.err;
    EXPECT_NE(offline.err.find("(50%)"), std::string::npos) << offline.err;
    EXPECT_EQ(offline.err.find('\r'), std::string::npos);

    const ToolRun live = runKivoctl(
        {u"config"_s, u"send"_s, u"--from"_s, file, u"--central"_s, u"00-1A-2B-3C-4D-6F"_s});
    EXPECT_NE(live.exitCode, 0);
    EXPECT_NE(live.err.find("only with --dry-run"), std::string::npos) << live.err;
}
