/*
 * Tests DatagramDispatch::classify and LanFraming's text encodings. classify decides whether a
 * datagram reads as text, matches it against the binary message rules, and returns a
 * ReceivedDatagram holding optional text, a CentralMessage variant and a drop reason.
 * discoveryAnswer builds a valid 43-byte discovery answer that cases then alter in place. kindOf
 * maps the variant's index onto Kind so that results can be compared.
 */
#include "lan/DatagramDispatch.h"
#include "lan/LanFraming.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Lays out the answer as 0x6F and 0 in bytes 0 and 1, six MAC bytes from 2, a blank-padded name
// from 8, the version at 34 and 0 in byte 42. afterFirstByte then overwrites from byte 1, so
// passing "\x00\xC7" changes bytes 1 and 2 while the length stays 43.
QByteArray discoveryAnswer(QByteArray afterFirstByte = {})
{
    QByteArray b(43, ' ');
    b[0] = char(0x6F);
    b[1] = 0;
    const char mac[] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    b.replace(2, 6, QByteArray(mac, 6));
    b.replace(8, 9, QByteArray("  Sala 1 "));
    b.replace(34, 5, QByteArray("V1.54"));
    b[42] = 0;
    b.replace(1, afterFirstByte.size(), afterFirstByte);
    return b;
}

// The enumerators must follow the order of CentralMessage's alternatives, because kindOf casts the
// variant's index straight to Kind.
enum class Kind { None, Discovery, IrReport, IrStore, Firmware, FirmwareAck };

Kind kindOf(const CentralMessage &m)
{
    return Kind(m.index());
}

} // namespace

TEST(DatagramDispatch, ClassifiesByTextCheckThenMessageRules)
{
    // Text and message are independent results. A 4-byte firmware verdict yields both, 43 bytes of
    // 'A' are text with no message, and "ABC" is neither. Length decides the rules: 0B 00 85
    // padded to 43 bytes is ignored, a verdict must be exactly 4 bytes and an acknowledgement
    // exactly 5. Of the IR report markers, 0x80, 0x01 and 0x00 are accepted and 0x02 is not.
    const struct
    {
        const char *name;
        QByteArray datagram;
        bool isText;
        Kind kind;
    } cases[] = {
        {"discovery answer", discoveryAnswer(), false, Kind::Discovery},
        {"43 bytes 6F 00 C7 is still a discovery answer",
         discoveryAnswer(QByteArray("\x00\xC7", 2)), false, Kind::Discovery},
        {"43 bytes 0B 00 85 is ignored", QByteArray("\x0B\x00\x85\x01", 4) + QByteArray(39, '\0'),
         false, Kind::None},
        {"43 bytes of text are text only", QByteArray(43, 'A'), true, Kind::None},
        {"3 bytes are ignored", QByteArray("\x6F\x00\xC7", 3), false, Kind::None},
        {"3 bytes of text are not text", QByteArray("ABC"), false, Kind::None},
        {"IR report first part", QByteArray("\x6F\x00\xC7\x80\x10\x20", 6), false, Kind::IrReport},
        {"IR report last part", QByteArray("\x6F\x00\xC7\x01\x10", 5), false, Kind::IrReport},
        {"IR report complete", QByteArray("\x6F\x00\xC7\x00", 4), false, Kind::IrReport},
        {"IR report unknown marker", QByteArray("\x6F\x00\xC7\x02\x10", 5), false, Kind::None},
        {"IR store answer", QByteArray("\x0B\x00\x85\x01", 4), false, Kind::IrStore},
        {"firmware verdict is text too", QByteArray("\x96\x03\x00\x00", 4), true, Kind::Firmware},
        {"firmware verdict of 5 bytes", QByteArray("\x96\x03\x00\x00\x00", 5), true, Kind::None},
        {"firmware ack", QByteArray("\x0F\x01\x02\x00\x00", 5), true, Kind::FirmwareAck},
        {"firmware ack of 4 bytes", QByteArray("\x0F\x01\x02\x00", 4), true, Kind::None},
        {"firmware ack of 6 bytes", QByteArray("\x0F\x01\x02\x00\x00\x00", 6), true, Kind::None},
        {"trace line", QByteArray("getting boxes"), true, Kind::None},
    };
    for (const auto &c : cases) {
        const ReceivedDatagram r = DatagramDispatch::classify(c.datagram);
        EXPECT_EQ(r.text.has_value(), c.isText) << c.name;
        EXPECT_EQ(kindOf(r.message), c.kind) << c.name;
    }
}

TEST(DatagramDispatch, ExtractsFields)
{
    // Name and version lose their blank padding, and the MAC comes back as upper-case hex pairs
    // joined by '-'.
    const auto discovery =
        std::get<DiscoveryAnswer>(DatagramDispatch::classify(discoveryAnswer()).message);
    EXPECT_EQ(discovery.mac, u"00-1A-2B-3C-4D-5E"_s);
    EXPECT_EQ(discovery.nome, u"Sala 1"_s);
    EXPECT_EQ(discovery.versao, u"V1.54"_s);

    // Blanking bytes 8 to 33 clears the whole name field, which then reads as an empty string.
    const auto blankName = std::get<DiscoveryAnswer>(
        DatagramDispatch::classify(discoveryAnswer().replace(8, 26, QByteArray(26, ' '))).message);
    EXPECT_TRUE(blankName.nome.isEmpty());

    // The marker is the fourth byte and the payload is everything after it: 6F 00 C7 80 10 20
    // gives marker 0x80 and payload 10 20.
    const auto report = std::get<IrLearningReport>(
        DatagramDispatch::classify(QByteArray("\x6F\x00\xC7\x80\x10\x20", 6)).message);
    EXPECT_EQ(report.marker, 0x80);
    EXPECT_EQ(report.payload, QByteArray("\x10\x20"));

    EXPECT_EQ(std::get<IrStoreAnswer>(
                  DatagramDispatch::classify(QByteArray("\x0B\x00\x85\x07", 4)).message)
                  .result,
              7);
    // The verdict's code is its third byte, here 5. Its text keeps each byte as one QChar, the NUL
    // included.
    const ReceivedDatagram verdict = DatagramDispatch::classify(QByteArray("\x96\x03\x05\x00", 4));
    EXPECT_EQ(std::get<FirmwareAnswer>(verdict.message).code, 5);
    EXPECT_EQ(verdict.text, QString(QChar(0x96)) + QChar(0x03) + QChar(0x05) + QChar(0));
    // The acknowledgement's result is its fourth byte: 0F 01 02 01 00 gives 1.
    EXPECT_EQ(std::get<FirmwareAcknowledgement>(
                  DatagramDispatch::classify(QByteArray("\x0F\x01\x02\x01\x00", 5)).message)
                  .result,
              1);
}

TEST(DatagramDispatch, DiscoveryAnswerWithStrayBytesIsDroppedWithAReason)
{
    // Overwrites a field in place, so the datagram stays 43 bytes long as long as the bytes fit.
    const auto withField = [](int offset, const QByteArray &bytes) {
        return discoveryAnswer().replace(offset, bytes.size(), bytes);
    };
    // A taken answer has an empty drop reason, and a dropped one gives no message and a non-empty
    // reason. The name accepts Latin-1 letters, the bytes 0x92 and 0x96, UTF-8 and leading blanks,
    // but refuses control characters and DEL anywhere. The version accepts trailing NUL padding
    // but refuses an inner NUL, an empty field or a non-ASCII letter.
    const struct
    {
        const char *name;
        QByteArray datagram;
        bool taken;
    } cases[] = {
        {"Latin-1 letters in the name", withField(8, "Sal\xE3o \xC9"), true},
        {"NUL padding after the version", withField(34, QByteArray("V2\0\0\0\0\0\0", 8)), true},
        {"control character inside the name",
         withField(8, "Sala\x07"
                      "1"),
         false},
        {"typographic apostrophe and dash typed on Windows", withField(8, "Sala D\x92Ouro \x96 1"),
         true},
        {"accented capital in UTF-8", withField(8, "SAL\xC3\x93O"), true},
        {"blanks before the name", withField(8, "  Sala"), true},
        {"control characters before the name",
         withField(8, "\x01\x02"
                      "Sala"),
         false},
        {"control character after the name, before the padding", withField(8, "Sala\x1B"), false},
        {"DEL inside the name",
         withField(8, "Sala\x7F"
                      "1"),
         false},
        {"NUL inside the version", withField(34, QByteArray("V1\0.54", 6)), false},
        {"no version", withField(34, QByteArray(8, '\0')), false},
        {"Latin-1 letter in the version",
         withField(34, "V1\xE9"
                       "54"),
         false},
    };
    for (const auto &c : cases) {
        const ReceivedDatagram r = DatagramDispatch::classify(c.datagram);
        EXPECT_EQ(kindOf(r.message), c.taken ? Kind::Discovery : Kind::None) << c.name;
        EXPECT_EQ(r.dropped.isEmpty(), c.taken) << c.name;
    }
    // The reason names the failing field and shows the datagram's leading bytes in lower-case hex:
    // 6f 00, then the first MAC bytes 00 1a.
    const QString why = DatagramDispatch::classify(withField(34, "V\x01")).dropped;
    EXPECT_TRUE(why.contains(u"version"_s)) << why.toStdString();
    EXPECT_TRUE(why.contains(u"6f 00 00 1a"_s)) << why.toStdString();
}

// A 950-byte datagram still reads as text, but is truncated to its first 900 characters.
TEST(DatagramDispatch, LongDatagramsAreCutTo900Bytes)
{
    const ReceivedDatagram r = DatagramDispatch::classify(QByteArray(950, 'x'));
    ASSERT_TRUE(r.text);
    EXPECT_EQ(r.text->size(), 900);
}

TEST(LanFraming, UdpTextIsUnchangedAscii)
{
    EXPECT_EQ(LanFraming::udpText(u"MVXMOTOR MAC%3 "_s), QByteArray("MVXMOTOR MAC%3 "));
    // Each non-ASCII character becomes one '?', so the four characters of "Ação" stay four bytes.
    EXPECT_EQ(LanFraming::udpText(u"Ação"_s), QByteArray("A??o"));
}

// tcpText strips surrounding whitespace, CR LF included, and appends NUL, CR and LF: the 16
// characters of SAVECONFIG2FLASH become 19 bytes, and "é" becomes "?" plus the three terminator
// bytes.
TEST(LanFraming, TcpTextIsTrimmedAndTerminated)
{
    EXPECT_EQ(LanFraming::tcpText(u"SAVECONFIG2FLASH"_s), QByteArray("SAVECONFIG2FLASH\0\r\n", 19));
    EXPECT_EQ(LanFraming::tcpText(u" \tMVXMOTOR MAC%3 \r\n"_s),
              QByteArray("MVXMOTOR MAC%3\0\r\n", 17));
    EXPECT_EQ(LanFraming::tcpText(u"é"_s), QByteArray("?\0\r\n", 4));
}
