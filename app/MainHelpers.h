#pragma once

#include <QByteArray>
#include <QString>

// Small conversions used by the main window's pages.

// IR code names from the cloud carry "<" as "$M" and "&" as "$E"; this restores them.
QString str_replace(const QString &s);

// The text of a camera datagram: bytes 20 to size - 3, one character per byte; empty when
// the datagram has fewer than 23 bytes.
QString ByteArrayToString(const QByteArray &data);

// The number of a version text such as "V2.01": every character other than a digit or "."
// is dropped and the rest read with "." as decimal point. Raises ConversionError when no
// number remains.
double GetNumberVersion(const QString &version);
