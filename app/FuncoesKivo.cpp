/*
 * Converts between the centrals' byte messages and the program's texts. Discovery-packet fields
 * are sliced out at fixed offsets, hexadecimal and address texts are parsed in both directions,
 * and IR code texts are turned into words, chunks and data messages. The functions share no state.
 * The parsers throw ConversionError on digits they cannot read, while the packet readers take
 * bytes past the end as zeros or as shorter texts instead of failing.
 */
#include "app/FuncoesKivo.h"

#include "app/ConversionError.h"

#include <QStringDecoder>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

// Blanks and control characters as the centrals' texts use them: codes 1 to 32.
bool isBlank(QChar c)
{
    // Code 0 is not a blank here, so a NUL never splits an item in Split, while trimControl does
    // strip it at the ends.
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// Removes characters with codes 0 to 32 at both ends.
QString trimControl(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    // Unlike isBlank this takes code 0 too, so the NUL padding of a fixed-width field goes away:
    // "ABC\0\0" becomes "ABC".
    while (begin < end && s.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

// A central's name as it was most likely typed: UTF-8 when the bytes are valid UTF-8,
// otherwise the Windows code page, whose 0x80..0x9F are typographic marks (quotes, dashes)
// and whose other bytes are Latin-1.
QString readableName(const QByteArray &bytes)
{
    // Stateless, so a multi-byte sequence cut off at the end of the field counts as an error
    // instead of being held back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    static constexpr char16_t windows1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Latin-1 gives each byte its own code, so only the codes 0x80..0x9F need remapping, through
    // their offset from 0x80 into the table.
    text = QString::fromLatin1(bytes);
    for (QChar &c : text) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(windows1252[c.unicode() - 0x80]);
    }
    return text;
}

quint8 byteAt(const QByteArray &data, qsizetype index)
{
    // Indices out of range, negative ones included, read as 0 instead of reaching QByteArray::at.
    return index >= 0 && index < data.size() ? static_cast<quint8>(data.at(index)) : 0;
}

QString hex2(uint value)
{
    // Two upper-case digits, zero-padded: 10 gives "0A".
    return u"%1"_s.arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// A decimal address field: digits only, at most 255.
int addressField(const QString &field)
{
    // An empty field fails here, and the loop rejects the signs and blanks that toInt would
    // accept; toInt then catches overflow, and "256" passes both checks only to fail the 255
    // limit.
    bool ok = !field.isEmpty();
    for (QChar c : field)
        ok = ok && c >= u'0' && c <= u'9';
    const int value = ok ? field.toInt(&ok) : 0;
    if (!ok || value > 255)
        throw ConversionError(u"'%1' is not a valid integer value"_s.arg(field));
    return value;
}

} // namespace

QString ByteToString(const QByteArray &data)
{
    return QString::fromLatin1(data);
}

QString GetMAC(const QByteArray &data)
{
    QStringList pairs;
    for (qsizetype i = 2; i <= 7; ++i)
        pairs << hex2(byteAt(data, i));
    return pairs.join(u'-');
}

QString GetName(const QByteArray &data)
{
    // Decoding comes before trimming, so the trim works on characters and removes the padding left
    // in the fixed 26-byte field.
    return trimControl(readableName(data.mid(8, 26)));
}

QString GetVersion(const QByteArray &data)
{
    // The version bytes are read as Latin-1 directly, without trying UTF-8 first.
    return trimControl(ByteToString(data.mid(34, 8)));
}

QString PrintaHex(int index, const QByteArray &buffer)
{
    const qsizetype offset = 2 * static_cast<qsizetype>(index);
    // The high byte comes first in the text: bytes 0x34, 0x12 at index 0 give "1234".
    return hex2(byteAt(buffer, offset + 1)) + hex2(byteAt(buffer, offset));
}

void Split(QChar delimiter, const QString &text, QStringList &list)
{
    // Runs of blanks separate items just as the delimiter does, and blanks around a delimiter are
    // skipped: " a, b c" with ',' gives a, b and c, and "a,,b" gives a, an empty item and b.
    list.clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlank(text.at(i)))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // A quoted item runs to its closing quote, or to the end of the text when there is none;
        // text right after the closing quote starts a new item, so "ab"cd,e gives ab, cd and e.
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    // Inside quotes a doubled quote is one literal quote: "a""b" gives a"b.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(text.at(i)) && text.at(i) != delimiter)
                ++i;
            item = text.mid(start, i - start);
        }
        list << item;
        skipBlanks();
        if (i < n && text.at(i) == delimiter) {
            // Only a delimiter that is the very last character adds the empty final item: "a,"
            // gives a and an empty text, while "a, " gives only a.
            if (i == n - 1)
                list << QString();
            ++i;
            skipBlanks();
        }
    }
}

QString GetValorString(const QString &text, QChar delimiter, const QString &separator,
                       const QString &key)
{
    QStringList items;
    Split(delimiter, text, items);
    QString result;
    if (key.isEmpty() || separator.isEmpty())
        return result;
    // Each matching item overwrites result, so the last match wins.
    for (const QString &item : std::as_const(items)) {
        const qsizetype at = item.indexOf(separator);
        // contains is case-sensitive and looks anywhere in the item, so key "ID" also matches an
        // item "PID%5".
        if (at >= 0 && item.contains(key))
            result = trimControl(item.mid(at + separator.size()));
    }
    return result;
}

QStringList Explode(const QString &separator, const QString &text, int limit)
{
    if (text.isEmpty() || limit < 0)
        return {};
    if (separator.isEmpty())
        return {text};
    QStringList parts;
    qsizetype pos = 0;
    while (true) {
        const qsizetype found = text.indexOf(separator, pos);
        // When the next part would be the limit-th one, it takes the rest of the text:
        // Explode(",", "a,b,c", 2) gives a and "b,c".
        if (found < 0 || (limit > 0 && parts.size() + 1 == limit)) {
            parts << text.mid(pos);
            break;
        }
        parts << text.mid(pos, found - pos);
        pos = found + separator.size();
        // Stopping when the separator ends the text drops the empty trailing part, so "a,b," gives
        // a and b; a leading separator still gives an empty first part, ",a" giving "" and a.
        if (pos >= text.size())
            break;
    }
    return parts;
}

QString QuotedDblStr(const QString &s)
{
    return u'"' + s + u'"';
}

QString BoolToStr2(bool b)
{
    return b ? u"True"_s : u"False"_s;
}

int BoolToInt(bool b)
{
    return b ? 1 : 0;
}

int HexToInt(const QString &s)
{
    // Unsigned, so a value wider than 32 bits wraps instead of overflowing: "100000000" gives 0.
    // Blanks, signs and an "0x" prefix all throw.
    quint32 value = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        quint32 digit;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else
            throw ConversionError(u"String hexadecimal inválida"_s);
        value = value * 16 + digit;
    }
    return static_cast<int>(value);
}

QString HexToIP(const QString &s)
{
    QString digits = s;
    // Every "0x" is removed, not just a leading one. Fields are read from the end of the digits,
    // and a text shorter than 8 digits gives empty slices, which HexToInt reads as 0.
    digits.remove(u"0x"_s);
    QStringList fields;
    for (qsizetype pos : {6, 4, 2, 0})
        fields << QString::number(HexToInt(digits.mid(pos, 2)));
    return fields.join(u'.');
}

QString IPToHex(const QString &ip)
{
    QStringList fields;
    qsizetype pos = 0;
    for (int i = 0; i < 3; ++i) {
        // Only three dots are looked for; anything after the third belongs to the fourth field, so
        // "1.2.3.4.5" fails the digit check on "4.5".
        const qsizetype dot = ip.indexOf(u'.', pos);
        if (dot < 0)
            throw ConversionError(u"'%1' is not a valid integer value"_s.arg(ip.mid(pos)));
        fields << ip.mid(pos, dot - pos);
        pos = dot + 1;
    }
    fields << ip.mid(pos);
    QString hex = u"0x"_s;
    // The fields are written last first, each as two hex digits, which turns the dotted order into
    // a little-endian number.
    for (qsizetype i = fields.size() - 1; i >= 0; --i)
        hex += hex2(static_cast<uint>(addressField(fields.at(i))));
    return hex;
}

int GetValorStringIR(const QString &s, int part)
{
    // Digits 2 and 3 are the low byte: "1A2B" gives 0x2B for part 1 and 0x1A for part 2.
    if (s.size() != 4)
        return 0;
    if (part == 1)
        return HexToInt(s.mid(2, 2));
    if (part == 2)
        return HexToInt(s.mid(0, 2));
    return 0;
}

int GetValorWord(const QString &s)
{
    // "1A2B" gives 0x1A * 256 + 0x2B = 0x1A2B.
    return GetValorStringIR(s, 2) * 256 + GetValorStringIR(s, 1);
}

QString GeraStringEnvio(const QStringList &words)
{
    QString result;
    // Element 0 is skipped; each later word adds two characters, 0x1A2B giving 0x2B and then 0x1A.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const int word = GetValorWord(words.at(i));
        result += QChar(static_cast<char16_t>(word & 0xFF));
        result += QChar(static_cast<char16_t>((word >> 8) & 0xFF));
    }
    return result;
}

QStringList GeraEnvioIR(const QString &s, int size)
{
    QStringList pieces;
    if (s.isEmpty() || size < 1)
        return pieces;
    // "abcde" with size 2 gives ab, cd and e.
    for (qsizetype pos = 0; pos < s.size(); pos += size)
        pieces << s.mid(pos, size);
    return pieces;
}

void ConverteStrByte(const QString &chunk, quint8 index, int &length, QByteArray &bytes)
{
    bytes = QByteArray();
    bytes.reserve(4 + chunk.size());
    bytes.append(char(9)).append(char(0)).append(char(8)).append(static_cast<char>(index));
    for (QChar c : chunk)
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    // length counts the chunk plus two, not the four header bytes: a 10-character chunk gives 12,
    // while bytes holds 14.
    length = static_cast<int>(chunk.size()) + 2;
}

bool ValidaEmail(const QString &s)
{
    const QByteArray t = s.left(255).toLatin1();
    const qsizetype n = t.size();
    // An empty address passes, so the field may be left blank.
    if (n == 0)
        return true;

    const qsizetype at = t.indexOf('@');
    const qsizetype dot = t.indexOf('.');
    if (at < 0 || dot < 0)
        return false;
    if (at == 0 || at == n - 1 || dot == 0 || dot == n - 1 || t.contains(' '))
        return false;
    // Only the first dot counts here: "a@.b" and "a.@b" both fail.
    if (qAbs(at - dot) == 1)
        return false;

    static const QByteArray forbidden =
        QString(u"!#$%¨&*()=§¬¢¹²³£´çÇ,;:<>~^?/|[]{}ºª°'`"_s).toLatin1();
    for (char c : t) {
        if (forbidden.contains(c))
            return false;
    }

    if (t.count('@') > 1 || t.contains("..") || t.endsWith('.'))
        return false;
    if (t.front() == '.' || t.front() == '_' || t.front() == '-')
        return false;

    for (const char *next : {"com", "-", "_"}) {
        const qsizetype pos = t.indexOf(next);
        if (pos >= 0 && qAbs(at - pos) == 1)
            return false;
    }
    return true;
}

bool ValidaFirmwareACK(int major, int minor)
{
    // 1.53 gives false, 1.54 and every 2.x give true.
    return major >= 2 || (major == 1 && minor > 53);
}

QString FileVersion()
{
    return u"v%1.%2.%3 build %4"_s.arg(KIVO_VERSION_MAJOR)
        .arg(KIVO_VERSION_MINOR)
        .arg(KIVO_VERSION_PATCH)
        .arg(KIVO_VERSION_BUILD);
}

void TrimAppMemorySize()
{
    // Argument 0 leaves no extra free space at the top of the heap.
    malloc_trim(0);
}
