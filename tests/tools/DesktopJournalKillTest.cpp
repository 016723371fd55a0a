#include "tests/support/SanitizerBuild.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/CloudSimProcess.h"
#include "tests/tools/KivoctlRun.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kEditSteps = 12; // the driver's last step that edits

QString driverPath()
{
    return TestPaths::buildDir() + u"/tests/journal_edit_driver"_s;
}

// One run of the desktop program's driver: what it printed and how it ended.
struct DriverRun
{
    QString out;
    int exitCode = -1; // -1: killed or crashed
    qint64 editMs = 0; // from "edits begin" to the end of the run

    bool printed(const QString &line) const { return out.split(u'\n').contains(line); }
    // The last edit step that was in the journal when the run ended.
    int journaled() const
    {
        int last = 0;
        for (const auto &m :
             QRegularExpression(u"^journaled (\\d+)$"_s, QRegularExpression::MultilineOption)
                 .globalMatch(out))
            last = std::max(last, m.captured(1).toInt());
        return last;
    }
};

// The record lines of an account dump, each with the names of the records it is under
// and its fields, without the ids (new rows get other ids on every run) and with how many
// rows hold it: two equal dumps are the same account, a duplicate row counts twice.
void recordLines(const Json &node, const std::string &path, std::map<std::string, int> &lines)
{
    if (node.is_array()) {
        for (const Json &row : node)
            recordLines(row, path, lines);
        return;
    }
    if (!node.is_object())
        return;
    Json fields = Json::object();
    std::string name;
    for (const auto &[key, value] : node.items()) {
        const bool id = key == "id" || key.ends_with("_id") || key.ends_with("_temp");
        if (!id && !value.is_array())
            fields[key] = value;
        if (key == "nome" || key == "mac")
            name += value.dump();
    }
    ++lines[path + " " + fields.dump()];
    for (const auto &[key, value] : node.items()) {
        if (value.is_array())
            recordLines(value, path + "/" + key + "[" + name + "]", lines);
    }
}

// A fresh account service seeded with the demo accounts, answering every call 25 ms late
// as a distant server would, with `faults` injected; and a user data folder for the
// desktop program that lives as long as the lab.
class Lab
{
public:
    explicit Lab(const QStringList &faults)
        : m_cloud(TestPaths::dataDir() + u"/seed/demo.json"_s, [&faults] {
              QStringList options{u"--delay-ms"_s, u"25"_s};
              for (const QString &fault : faults)
                  options << u"--fault"_s << fault;
              return options;
          }())
    {}

    // Runs the driver; with `killAt`, SIGKILLs it that many ms after its edits began.
    DriverRun drive(const QStringList &arguments, std::optional<qint64> killAt = {}) const
    {
        QProcess process;
        process.start(driverPath(), arguments + QStringList{u"--server"_s, m_cloud.base,
                                                            u"--folder"_s, m_folder.path()});
        DriverRun run;
        if (!process.waitForStarted(5000))
            return run;
        QElapsedTimer editing;
        QDeadlineTimer deadline(90000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            process.waitForReadyRead(5);
            run.out += QString::fromUtf8(process.readAllStandardOutput());
            if (!editing.isValid() && run.printed(u"edits begin"_s))
                editing.start();
            if (killAt && editing.isValid() && editing.elapsed() >= *killAt) {
                process.kill();
                break;
            }
        }
        if (process.state() != QProcess::NotRunning)
            process.kill();
        process.waitForFinished(5000);
        run.out += QString::fromUtf8(process.readAllStandardOutput());
        run.editMs = editing.isValid() ? editing.elapsed() : 0;
        if (process.exitStatus() == QProcess::NormalExit)
            run.exitCode = process.exitCode();
        return run;
    }

    std::map<std::string, int> account() const
    {
        std::map<std::string, int> lines;
        const ToolRun dump = runKivoctl({u"--server"_s, m_cloud.base, u"account"_s, u"dump"_s,
                                         u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s});
        if (dump.exitCode == 0)
            recordLines(dump.json["lcentrais"], "", lines);
        return lines;
    }

    bool started() const { return !m_cloud.base.isEmpty(); }

private:
    CloudSimProcess m_cloud;
    QTemporaryDir m_folder;
};

// What is in one account and not in the other, line by line.
std::string difference(const std::map<std::string, int> &got,
                       const std::map<std::string, int> &expected)
{
    std::string text;
    for (const auto &[line, n] : got) {
        const auto it = expected.find(line);
        if (it == expected.end() || it->second != n)
            text += "got " + std::to_string(n) + "x " + line + "\n";
    }
    for (const auto &[line, n] : expected) {
        if (!got.contains(line))
            text += "missing " + line + "\n";
    }
    return text;
}

} // namespace

// The desktop program (its assembled window, offscreen) makes a fixed script of edits on
// the demo account: new devices with their loads, renames, deletions, radio channels, IR
// codes and a camera, uploaded by its SYNC button while the service answers slowly and
// with injected faults. It is killed (SIGKILL) at points spread over its edits and uploads,
// then started again: it answers "upload now" to the pending-changes question and makes
// the edits it had not yet journaled again, as a user would make what the window had not
// shown done; changes an injected fault kept back are uploaded at the next starts. The account
// always ends as after the same edits without faults or kills: no lost edit and no duplicate row.
TEST(DesktopJournalKill, AKilledProgramResumesWithoutLossOrDuplicates)
{
    if (kThreadSanitizer)
        GTEST_SKIP() << "starts processes";
    if (!QFileInfo::exists(driverPath()))
        GTEST_SKIP() << "built without the desktop program";
    std::map<std::string, int> expected;
    qint64 editMs = 0;
    {
        Lab lab({});
        ASSERT_TRUE(lab.started());
        const DriverRun edit = lab.drive({u"edit"_s});
        ASSERT_EQ(edit.exitCode, 0) << edit.out.toStdString();
        ASSERT_EQ(edit.journaled(), kEditSteps);
        editMs = edit.editMs;
        expected = lab.account();
        ASSERT_FALSE(expected.empty());
    }
    // Faults the service injects, one set per kill point in turn: a refused insert, a
    // failed call, an unreadable answer, and an insert made whose answer comes after the
    // program stopped waiting.
    const QList<QStringList> faults{
        {},
        {u"sync_device=zero:2"_s},
        {u"sync_charge=http-500:3"_s, u"sync_keypad_key=malformed:2"_s},
        {u"sync_device=delay-3500:4"_s},
        {u"sync_iav_ir=soap-fault:1"_s, u"sync_charge=zero:9"_s},
    };
    constexpr int points = 20;
    int resumed = 0; // kills after which the program had changes to resume
    for (int k = 0; k < points; ++k) {
        const qint64 killAt = editMs * (k + 1) / (points + 1);
        SCOPED_TRACE("kill at " + std::to_string(killAt) + " ms");
        Lab lab(faults[k % faults.size()]);
        ASSERT_TRUE(lab.started());
        const DriverRun killed = lab.drive({u"edit"_s}, killAt);
        // Started again: "upload now", then the edits the window had not shown done.
        const DriverRun again =
            lab.drive({u"edit"_s, u"--from"_s, QString::number(killed.journaled() + 1)});
        ASSERT_NE(again.exitCode, 1) << again.out.toStdString();
        bool asked = again.printed(u"question"_s);
        int left = again.exitCode;
        // What an injected fault kept back waits for the next start.
        for (int attempt = 0; attempt < 3 && left != 0; ++attempt) {
            const DriverRun resume = lab.drive({u"resume"_s});
            ASSERT_NE(resume.exitCode, 1) << resume.out.toStdString();
            asked = asked || resume.printed(u"question"_s);
            left = resume.exitCode;
        }
        resumed += asked ? 1 : 0;
        EXPECT_EQ(left, 0);
        const std::map<std::string, int> got = lab.account();
        EXPECT_TRUE(got == expected) << difference(got, expected);
    }
    EXPECT_GT(resumed, 0);
}
