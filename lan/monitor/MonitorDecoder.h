#pragma once

#include "lan/monitor/MonitorEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

// One decoded value of an entry, named as the Wireshark dissector names its field
// ("kivo.<name>").
struct MonitorField
{
    QString name;
    QString value;

    bool operator==(const MonitorField &) const = default;
};

// What an entry says: its kind ("discovery-answer", "command", ..., "unknown") and its
// fields in a fixed order.
struct MonitorDecoding
{
    QString kind;
    QList<MonitorField> fields;

    // The field's value, empty when the entry has no such field.
    QString value(const QString &name) const;
    // "kind: name=value, name=value" (just the kind without fields): the line a capture
    // file carries as each packet's comment and the dissector shows as its summary.
    QString summary() const;
};

// Reads the entries of the LAN monitor with the link's own parsers: received datagrams
// of the centrals' port as the listener dispatches them, their texts as the answers are
// told apart, the cameras' answers as the cameras page reads them; what the program
// sends by the layouts it builds. Any bytes at all give a decoding; what matches no
// layout is "unknown" with its length.
namespace MonitorDecoder {

MonitorDecoding decode(const MonitorEntry &entry);

// Every kind decode() gives, for filters.
const QStringList &kinds();

// A text as a field shows it: characters as they are, except control characters (codes
// 0 to 31 and 127 to 159), written \xNN.
QString printable(const QString &text);

} // namespace MonitorDecoder
