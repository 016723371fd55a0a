/*
 * Implements the helpers shared by the whole-program benchmarks. copyProgramFolder walks every
 * file under the source tree and recreates it under the target, skipping paths that start with
 * kivo-config or kivoctl. loopbackStartupOptions fills StartupOptions so every LAN address is
 * loopback and every LAN port is either 0 or 9. statusMiB parses one field of /proc/self/status.
 */
#include "bench/OffscreenProgram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

void copyProgramFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = source.relativeFilePath(file);
        // A prefix test on the relative path, so it skips any file whose path starts with
        // kivo-config or kivoctl, including anything under a folder of that name.
        if (relative.startsWith(u"kivo-config"_s) || relative.startsWith(u"kivoctl"_s))
            continue;
        // The parent folders are created first because QFile::copy does not create them.
        QDir().mkpath(QFileInfo(QDir(to).filePath(relative)).absolutePath());
        QFile::copy(file, QDir(to).filePath(relative));
    }
}

StartupOptions loopbackStartupOptions(const QString &irConverterSource)
{
    StartupOptions options;
    options.irConverterSource = irConverterSource;
    options.lan.broadcastAddress = u"127.0.0.1"_s;
    options.lan.centralPort = 9; // discard: nothing listens there
    options.lan.listenAddress = QHostAddress::LocalHost;
    // Port 0 lets the system pick a free port for each listener, so concurrent runs do not clash.
    options.lan.listenPort = 0;
    options.lan.tcpAddress = QHostAddress::LocalHost;
    options.lan.tcpPort = 0;
    options.lan.cameraPort = 9;
    options.lan.cameraListenAddress = QHostAddress::LocalHost;
    options.lan.cameraListenPort = 0;
    // Only an Ok-only box answers Ok; any other button set, such as Yes/No, answers No.
    options.messageBox = [](const QString &, MessageIcon, MessageButtons buttons, const QString &) {
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    };
    return options;
}

double statusMiB(const QByteArray &key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Matching "VmRSS:" keeps "VmRSSx" out; a value of "153600 kB" gives 153600 / 1024 = 150
        // MiB.
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}
