#pragma once

#include <QByteArray>
#include <QString>

// How command texts become bytes on the wire. Centrals understand 7-bit ASCII only.
namespace LanFraming {

// A UDP text datagram: the text unchanged, one byte per character, anything outside
// ASCII sent as "?".
QByteArray udpText(const QString &text);

// A TCP text message: the text without leading and trailing blanks and control
// characters, then NUL, CR and LF. Centrals split the stream into commands at these.
QByteArray tcpText(const QString &text);

// Every byte as the character of the same code (received datagrams are read this way).
QString latin1Text(const QByteArray &bytes);

} // namespace LanFraming
