#include "lan/monitor/CaptureFile.h"
#include "lan/monitor/MonitorDecoder.h"
#include "tests/lan/monitor/MonitorCases.h"
#include "tests/support/SanitizerBuild.h"
#include "tests/support/TestPaths.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MonitorCases;

// The Wireshark dissector shipped with the program reads every case of the decoder's
// table as the program does: its summary of each packet equals the program's decoding,
// which the capture file carries as the packet's comment. Only why a camera's answer is
// refused differs (the dissector has no JSON reader of its own): the kind is the same.
TEST(Dissector, ReadsEveryKindAsTheProgramDoes)
{
    // Starting a process while the suite's other threads run breaks ThreadSanitizer's
    // view of every later test; the normal and address-checked builds run this one.
    if (kThreadSanitizer)
        GTEST_SKIP() << "starts tshark, which ThreadSanitizer does not allow";
    const QString tshark = QStandardPaths::findExecutable(u"tshark"_s);
    if (tshark.isEmpty())
        GTEST_SKIP() << "tshark is not installed";
    std::vector<MonitorEntry> entries;
    qint64 time = 1'700'000'000'000'000;
    for (const Case &c : cases()) {
        MonitorEntry entry = entryOf(c, c.bytes);
        entry.timeUs = ++time;
        if (!entry.bytes.isEmpty()) // an empty datagram is no message to a dissector
            entries.push_back(entry);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"cases.pcapng"_s);
    ASSERT_TRUE(CaptureFile::write(path, entries, u"test"_s, nullptr));

    QProcess process;
    process.start(tshark,
                  {u"-n"_s, u"-r"_s, path, u"-X"_s,
                   u"lua_script:"_s + TestPaths::sourceDir() + u"/data/wireshark/kivo.lua"_s,
                   u"-T"_s, u"fields"_s, u"-E"_s, u"occurrence=f"_s, u"-e"_s, u"frame.comment"_s,
                   u"-e"_s, u"kivo.summary"_s});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    ASSERT_EQ(process.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(u"Lua"_s)) << errors.toStdString();
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(entries.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        ASSERT_EQ(fields.size(), 2) << lines[i].toStdString();
        if (fields[0].contains(u"problem="_s))
            EXPECT_EQ(fields[1].section(u':', 0, 0), fields[0].section(u':', 0, 0));
        else
            EXPECT_EQ(fields[1].toStdString(), fields[0].toStdString()) << "packet " << i + 1;
    }
}
