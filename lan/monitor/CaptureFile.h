#pragma once

#include "lan/monitor/MonitorEntry.h"

#include <QString>

#include <vector>

// A capture file of monitor entries ("save capture", kivoctl --capture): pcapng with the
// frames that carried them. Each packet's first comment is its decoding ("kind: field=
// value, ..."), the second, when known, the central it was exchanged with. The file
// appears whole or not at all, readable by its user only.
namespace CaptureFile {

bool write(const QString &path, const std::vector<MonitorEntry> &entries,
           const QString &application, QString *error);

// The comments of an entry's first frame.
QStringList comments(const MonitorEntry &entry);

} // namespace CaptureFile
