/*
 * Checks that a prepared image is fit to send and builds the datagrams that carry it.
 * checkFirmwareImage bounds the line count and runs lineFault on each line, reporting the first
 * fault with its 1-based line number; the datagram builders write numbers as two bytes, low byte
 * first, through appendWord.
 */
#include "firmware/FirmwareImage.h"

#include "app/FuncoesKivo.h"

using namespace Qt::StringLiterals;

namespace {

// Accepts both letter cases; -1 lets lineFault reject any other character.
int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

// Checks run in this order and the first one that fails names the fault. Example: "S1030000FC"
// gives pairs 03, 00, 00, FC; the count 3 equals the three pairs after it, the sum is 3 and 255 -
// 3 = 0xFC, so the text is empty.
QString lineFault(const QString &line)
{
    if (line.size() < 2 || line.at(0) != u'S' || !line.at(1).isDigit())
        return u"not an S-record"_s;
    if (line.size() % 2 != 0)
        return u"odd number of characters"_s;
    // Six characters is the least that holds "S", a digit, a count pair and a checksum pair.
    if (line.size() < 6)
        return u"too short"_s;
    int sum = 0;
    QList<int> pairs;
    for (qsizetype i = 2; i < line.size(); i += 2) {
        const int high = hexDigit(line.at(i));
        const int low = hexDigit(line.at(i + 1));
        if (high < 0 || low < 0)
            return u"not hexadecimal"_s;
        pairs.append(high * 16 + low);
    }
    // The count covers every pair after itself, the checksum included.
    if (pairs.first() != pairs.size() - 1)
        return u"byte count does not match"_s;
    // The sum includes the count pair and stops before the checksum.
    for (qsizetype i = 0; i + 1 < pairs.size(); ++i)
        sum += pairs.at(i);
    if (pairs.last() != 255 - (sum % 256))
        return u"wrong checksum"_s;
    return {};
}

void appendWord(QByteArray &out, int value)
{
    // Only the low 16 bits survive: 300 is written as 2C 01.
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

} // namespace

QString checkFirmwareImage(const QStringList &lines)
{
    if (lines.isEmpty())
        return u"the image is empty"_s;
    if (lines.size() > kMaxFirmwareLines)
        return u"the image has %1 lines, more than %2"_s.arg(lines.size()).arg(kMaxFirmwareLines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString fault = lineFault(lines.at(i));
        if (!fault.isEmpty())
            return u"line %1: %2"_s.arg(i + 1).arg(fault);
    }
    return {};
}

QByteArray firmwareLineDatagram(int lineNumber, const QString &line)
{
    // The explicit length is needed because the 00 byte would otherwise end the C string and leave
    // only one byte.
    QByteArray out("\x0F\x00\x02", 3);
    appendWord(out, lineNumber);
    out.append(line.toLatin1());
    out.append(char(0xFF));
    return out;
}

QByteArray firmwareEndDatagram(int lineCount)
{
    QByteArray out("\x0F\x00\x03", 3);
    appendWord(out, lineCount);
    out.append(char(0xFF));
    return out;
}

bool firmwareUsesAcknowledgements(int major, int minor)
{
    // The version decision is delegated to ValidaFirmwareACK.
    return ValidaFirmwareACK(major, minor);
}
