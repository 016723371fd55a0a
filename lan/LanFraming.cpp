/*
 * Turns command texts into bytes for the wire and back. udpText maps each character to one byte,
 * tcpText trims the text, reuses udpText and appends the terminator, and latin1Text reads received
 * bytes back as text.
 */
#include "lan/LanFraming.h"

namespace LanFraming {

namespace {

bool isBlankOrControl(QChar c)
{
    // Space and every code below it count, so tab, CR and LF are trimmed; 0x7F is above the bound
    // and is kept.
    return c.unicode() <= 0x20;
}

} // namespace

QByteArray udpText(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    return bytes;
}

QByteArray tcpText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    QByteArray bytes = udpText(text.mid(begin, end - begin));
    bytes.append('\0');
    bytes.append("\r\n");
    return bytes;
}

QString latin1Text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

} // namespace LanFraming
