#pragma once

#include "lan/monitor/MonitorEntry.h"

#include <QByteArray>
#include <QString>

// The texts of the monitor window that come from an entry: its columns and the detail
// pane (header, decoded fields, hex dump).
namespace MonitorText {

// Local time of day with microseconds, "16:30:01.123456".
QString time(qint64 timeUs);
QString direction(MonitorDirection direction);
// "AA:BB:CC:DD:EE:FF Sala", the MAC alone or empty.
QString central(const MonitorEntry &entry);
// "192.168.0.20:8760".
QString endpoint(const MonitorEndpoint &endpoint);
// 16 bytes a line: offset, the bytes in hex (a gap after the eighth) and as characters,
// a dot for anything outside printable ASCII.
QString hexDump(const QByteArray &bytes);
// What the detail pane shows for an entry: who talked to whom, its decoded fields one a
// line, and its bytes.
QString detail(const MonitorEntry &entry);

} // namespace MonitorText
