#include "tests/support/LargeAccountSeed.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using namespace Qt::StringLiterals;

namespace {

// kivoctl's account dump of every central, with the given number of service calls a
// download may have under way at once (the program folder's Sistema.ncs sets it).
struct Dump
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Dump dumpWithConnections(const QString &base, int connections)
{
    QTemporaryDir programDir;
    QFile settings(programDir.filePath(u"Sistema.ncs"_s));
    if (!settings.open(QIODevice::WriteOnly))
        return {};
    settings.write("[SIST]\r\ncloud_connections=" + QByteArray::number(connections) + "\r\n");
    settings.close();

    QProcess process;
    process.start(TestPaths::programDir() + u"/kivoctl"_s,
                  {u"--program-dir"_s, programDir.path(), u"--server"_s, base, u"account"_s,
                   u"dump"_s, u"--user"_s, u"bench"_s, u"--password"_s, u"bench1234"_s,
                   u"--centrals"_s, u"all"_s});
    process.waitForFinished(240000);
    Dump dump;
    dump.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    dump.out = process.readAllStandardOutput();
    dump.err = process.readAllStandardError();
    return dump;
}

} // namespace

// The large generated account downloaded one table at a time and many tables at a time
// gives the same dump, byte for byte: the same records, in the same order, under the same
// parents.
TEST(KivoctlConcurrentDump, SerialAndConcurrentDownloadsDumpTheSameAccount)
{
    QTemporaryDir folder;
    const QString seedPath = folder.filePath(u"large.json"_s);
    {
        std::ofstream seed(seedPath.toStdString());
        seed << large_account::largeSeed(
                    (TestPaths::dataDir() + u"/seed/demo.json"_s).toStdString())
                    .dump();
    }
    QProcess cloud;
    cloud.start(TestPaths::buildDir() + u"/tools/cloudsim/kivo-cloudsim"_s,
                {u"--listen"_s, u"127.0.0.1:0"_s, u"--db"_s, u":memory:"_s, u"--seed"_s, seedPath});
    QByteArray banner;
    while (!banner.contains('\n') && cloud.waitForReadyRead(20000))
        banner += cloud.readAllStandardOutput();
    const auto match = QRegularExpression(u"(http://\\S+/)"_s).match(QString::fromUtf8(banner));
    ASSERT_TRUE(match.hasMatch()) << banner.toStdString();
    const QString base = match.captured(1);

    const Dump serial = dumpWithConnections(base, 1);
    const Dump concurrent = dumpWithConnections(base, 8);
    cloud.kill();
    cloud.waitForFinished(5000);

    ASSERT_EQ(serial.exitCode, 0) << serial.err.right(2000).toStdString();
    ASSERT_EQ(concurrent.exitCode, 0) << concurrent.err.right(2000).toStdString();
    EXPECT_GT(serial.out.count("\"mac\""),
              large_account::centralCount * large_account::devicesPerCentral);
    EXPECT_TRUE(serial.out == concurrent.out);
    // Progress of the centrals on stderr.
    EXPECT_TRUE(concurrent.err.contains("downloading centrals"))
        << concurrent.err.right(500).toStdString();
}
