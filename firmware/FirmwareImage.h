#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The datagrams that carry a firmware image to a central, and the check that an image is
// fit to be sent at all. A central that receives a half-written or corrupt image may be
// left unable to start, so every line is checked before the first one goes out.

// Line numbers and counts travel as 16-bit numbers: a bigger image cannot be numbered.
constexpr int kMaxFirmwareLines = 0xFFFF;

// Why the prepared image cannot be sent (the 1-based line and the fault), or an empty
// text when every line is a well-formed S-record: "S", a type digit, whole upper- or
// lower-case hexadecimal pairs, a byte count that matches the pairs after it and a
// checksum equal to 255 minus the sum of the pairs modulo 256.
QString checkFirmwareImage(const QStringList &lines);

// 0F 00 02, the line number (low byte first), the line's characters, FF.
QByteArray firmwareLineDatagram(int lineNumber, const QString &line);
// 0F 00 03, the number of lines (low byte first), FF.
QByteArray firmwareEndDatagram(int lineCount);

// Whether a central of this firmware version acknowledges every line (from V1.54 on);
// older ones are paced by time.
bool firmwareUsesAcknowledgements(int major, int minor);
