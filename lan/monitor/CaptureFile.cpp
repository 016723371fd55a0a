#include "lan/monitor/CaptureFile.h"

#include "app/UserDataFolder.h"
#include "lan/monitor/MonitorDecoder.h"
#include "lan/monitor/MonitorFrames.h"
#include "lan/monitor/PcapngWriter.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace CaptureFile {

QStringList comments(const MonitorEntry &entry)
{
    QStringList comments{MonitorDecoder::decode(entry).summary()};
    if (!entry.centralMac.isEmpty())
        comments << u"central %1 %2"_s.arg(entry.centralMac, entry.centralName).trimmed();
    return comments;
}

bool write(const QString &path, const std::vector<MonitorEntry> &entries,
           const QString &application, QString *error)
{
    QSaveFile file(path);
    auto fail = [&] {
        if (error)
            *error = u"cannot write the capture %1: %2"_s.arg(path, file.errorString());
        return false;
    };
    // Payloads hold the access interfaces' user codes: its user only may read the file. Set
    // before anything is written, and a file it replaces does not hand its own on.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnlyFile))
        return fail();
    PcapngWriter writer(file);
    if (!writer.begin(application))
        return fail();
    MonitorFrames frames;
    for (const MonitorEntry &entry : entries) {
        bool first = true;
        for (const QByteArray &frame : frames.frames(entry)) {
            if (!writer.writePacket(entry.timeUs, frame, first ? comments(entry) : QStringList()))
                return fail();
            first = false;
        }
    }
    if (!file.commit())
        return fail();
    return true;
}

} // namespace CaptureFile
