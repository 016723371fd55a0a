/*
 * Receives a firmware image line by line for one simulated central. handle() sorts datagrams into
 * lines and ends. line() checks each S-record and its place in the order and keeps the good ones.
 * end() checks the count, hashes the reassembled image, may write it to a file and builds the
 * verdict. m_lines and m_fault carry the image between calls, and a line numbered 0 starts it
 * over.
 */
#include "tools/centralsim/FirmwareReceiver.h"

#include "tools/centralsim/SimulatorOptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Little-endian 16-bit value: bytes 05 01 give 261.
int word(const QByteArray &d, int at)
{
    return quint8(d.at(at)) | quint8(d.at(at + 1)) << 8;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Five bytes: a fixed three-byte head, the result and a zero.
QByteArray acknowledgement(int result)
{
    QByteArray ack("\x0F\x01\x02", 3);
    ack.append(char(result));
    ack.append(char(0));
    return ack;
}

} // namespace

FirmwareReceiver::FirmwareReceiver(const SimulatorOptions &options, bool acknowledges, QString mac,
                                   Log log)
    : m_options(options), m_acknowledges(acknowledges), m_mac(std::move(mac)), m_log(std::move(log))
{}

bool FirmwareReceiver::acknowledgesLines(const QString &versao)
{
    // Reads versions shaped like "V1.54": the digit at index 1 is the major and the two at 3 and 4
    // the minor. So "V1.54" and "V2.00" acknowledge lines and "V1.53" does not.
    if (versao.size() < 5 || !versao.at(1).isDigit() || !versao.at(3).isDigit() ||
        !versao.at(4).isDigit())
        return false;
    const int major = versao.at(1).digitValue();
    const int minor = versao.mid(3, 2).toInt();
    return major >= 2 || (major == 1 && minor >= 54);
}

QString FirmwareReceiver::lineFault(const QByteArray &line)
{
    if (line.size() < 6 || line.at(0) != 'S' || line.at(1) < '0' || line.at(1) > '9')
        return u"not an S-record"_s;
    if (line.size() % 2 != 0)
        return u"odd length"_s;
    QList<int> pairs;
    for (qsizetype i = 2; i < line.size(); i += 2) {
        const int high = hexValue(line.at(i));
        const int low = hexValue(line.at(i + 1));
        if (high < 0 || low < 0)
            return u"not hexadecimal"_s;
        pairs.append(high * 16 + low);
    }
    // The first byte counts the bytes after it, and the last is 0xFF minus the low byte of the sum
    // of all bytes before it. For "S1030000FC" the pairs are 03 00 00 FC, 03 counts three, and
    // 0xFF - 3 = 0xFC. The size check above guarantees at least two pairs.
    if (pairs.first() != pairs.size() - 1)
        return u"wrong byte count"_s;
    int sum = 0;
    for (qsizetype i = 0; i + 1 < pairs.size(); ++i)
        sum += pairs.at(i);
    if (pairs.last() != 0xFF - (sum & 0xFF))
        return u"wrong checksum"_s;
    return {};
}

std::optional<QByteArray> FirmwareReceiver::handle(const QByteArray &d)
{
    // A line datagram ends in 0xFF, with its number in bytes 3 and 4 and its text between byte 5
    // and the last byte. An end datagram is exactly six bytes. Bytes 0 and 1 are not checked.
    if (d.size() >= 6 && d.at(2) == 0x02 && quint8(d.back()) == 0xFF)
        return line(word(d, 3), d.mid(5, d.size() - 6));
    if (d.size() == 6 && d.at(2) == 0x03 && quint8(d.back()) == 0xFF)
        return end(word(d, 3));
    return std::nullopt;
}

std::optional<QByteArray> FirmwareReceiver::line(int number, const QByteArray &text)
{
    if (number == 0) {
        // A new image starts.
        m_lines.clear();
        m_fault.clear();
    }
    QString fault = lineFault(text);
    // Lines must arrive in order: the expected number is the count kept so far, so a refused line
    // can be sent again under the same number.
    if (fault.isEmpty() && number != m_lines.size())
        fault = u"expected line %1"_s.arg(m_lines.size());
    // m_refused is never reset, so the scripted refusal hits only the first image that reaches
    // that line.
    if (fault.isEmpty() && number == m_options.firmwareRefuseLine && !m_refused) {
        m_refused = true;
        fault = u"refused by the script"_s;
    }
    if (!fault.isEmpty()) {
        // Only an image's first fault is kept for end(), and a faulty line is not stored.
        if (m_fault.isEmpty())
            m_fault = u"line %1: %2"_s.arg(number).arg(fault);
        m_log("firmware_line_refused", {{"line", number}, {"fault", fault.toStdString()}});
    } else {
        m_lines.insert(number, text);
    }
    // Without a scripted acknowledgement the central stays silent. With one, a good line gets that
    // result and a faulty line gets 1.
    if (!m_acknowledges || !m_options.firmwareAck)
        return std::nullopt;
    return acknowledgement(fault.isEmpty() ? *m_options.firmwareAck : 1);
}

std::optional<QByteArray> FirmwareReceiver::end(int count)
{
    if (m_fault.isEmpty() && count != m_lines.size())
        m_fault = u"%1 lines announced, %2 received"_s.arg(count).arg(m_lines.size());
    const bool complete = m_fault.isEmpty();
    QByteArray image;
    // QMap iterates in line-number order, so the image is the lines in their numbered order, each
    // ending in a line feed. The hash is logged even for an incomplete image.
    for (const QByteArray &l : std::as_const(m_lines))
        image += l + '\n';
    nlohmann::ordered_json fields{
        {"lines", m_lines.size()},
        {"complete", complete},
        {"sha256",
         QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().toStdString()}};
    if (!complete)
        fields["fault"] = m_fault.toStdString();
    // Only a complete image is written, as the MAC plus ".srec" in the output directory.
    if (complete && !m_options.firmwareOut.isEmpty()) {
        QFile out(QDir(m_options.firmwareOut).filePath(m_mac + u".srec"_s));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(image);
        fields["file"] = out.fileName().toStdString();
    }
    m_log("firmware_image", fields);
    // The verdict depends on firmwareAck alone, not on whether this central acknowledges lines. A
    // scripted verdict overrides the normal 0 for a complete image and 1 for a faulty one.
    if (!m_options.firmwareAck)
        return std::nullopt;
    QByteArray verdict("\x96\x03", 2);
    verdict.append(char(m_options.firmwareVerdict.value_or(complete ? 0 : 1)));
    verdict.append(char(0));
    return verdict;
}
