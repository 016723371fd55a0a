/*
 * Tests the helper functions of FuncoesKivo and MD5String by pinning fixed inputs to expected
 * outputs, mostly as tables of cases. The discovery tests build packets by hand and read the MAC,
 * name and version back out, including from truncated packets. The text tests cover splitting, key
 * lookup and exploding. The conversion tests cover hex, IP and IR words and how bad input raises
 * ConversionError. Each table loop prints the failing input, so a broken case can be found.
 */
#include "app/FuncoesKivo.h"
#include "app/ConversionError.h"
#include "app/MD5String.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray discoveryAnswer()
{
    // A 43-byte packet with the MAC at bytes 2 to 7, the name field from byte 8 padded with
    // blanks, and the version from byte 35 after the byte at 34; every other byte stays zero.
    QByteArray packet(43, '\0');
    packet[0] = 0x0B;
    const char mac[] = {0, 26, 43, 60, 77, 94};
    for (int i = 0; i < 6; ++i)
        packet[2 + i] = mac[i];
    // Eleven bytes replace eleven, so the packet keeps its size; reading trims the outer blanks
    // but keeps the inner tab.
    packet.replace(8, 11, " Sala\tKivo ");
    packet.replace(34, 6,
                   "\x01"
                   "4.2.1");
    return packet;
}

} // namespace

TEST(FuncoesKivo, DiscoveryAnswerFields)
{
    const QByteArray packet = discoveryAnswer();
    EXPECT_EQ(GetMAC(packet), u"00-1A-2B-3C-4D-5E"_s);
    EXPECT_EQ(GetName(packet), u"Sala\tKivo"_s);
    EXPECT_EQ(GetVersion(packet), u"4.2.1"_s);
    // A truncated packet must not read past its end.
    EXPECT_EQ(GetMAC(packet.left(5)), u"00-1A-2B-00-00-00"_s);
    // left(12) keeps name bytes 8 to 11, a blank and Sal, trimmed to Sal; left(20) ends before the
    // version, which is then empty.
    EXPECT_EQ(GetName(packet.left(12)), u"Sal"_s);
    EXPECT_EQ(GetVersion(packet.left(20)), QString());
}

// A name is read as it was most likely typed: UTF-8 when its bytes are UTF-8, otherwise the
// Windows code page (typographic marks) with Latin-1 letters.
TEST(FuncoesKivo, DiscoveryAnswerNamesReadAsTyped)
{
    // Each case writes a raw name into a fresh packet; the last case shows that trailing zero
    // bytes are dropped from the name.
    const struct
    {
        QByteArray name;
        QString read;
    } cases[] = {
        {"SAL\xC3\x93O", u"SALÓO"_s},
        {"D\x92Ouro \x96 1", u"D\u2019Ouro \u2013 1"_s},
        {"Sal\xE3o", u"Salão"_s},
        {QByteArray("Sala\0\0", 6), u"Sala"_s},
    };
    for (const auto &c : cases) {
        QByteArray packet(43, '\0');
        packet[0] = char(0x6F);
        packet.replace(8, c.name.size(), c.name);
        EXPECT_EQ(GetName(packet), c.read) << c.name.toHex().toStdString();
    }
}

TEST(FuncoesKivo, ByteToStringAndPrintaHex)
{
    const QByteArray bytes("\x34\x12\xff\x00\x80", 5);
    // Each byte becomes one character with the same code, 0xff and 0x00 included.
    EXPECT_EQ(ByteToString(bytes), QString::fromUtf16(u"\x34\x12\xff\x00\x80", 5));
    // PrintaHex(i) reads bytes 2i and 2i+1 with the second as the high byte: index 0 reads 34 and
    // 12 as 1234, index 1 reads ff and 00 as 00FF.
    EXPECT_EQ(PrintaHex(0, bytes), u"1234"_s);
    EXPECT_EQ(PrintaHex(1, bytes), u"00FF"_s);
    EXPECT_EQ(PrintaHex(2, bytes), u"0080"_s); // high byte beyond the buffer reads as 0
    // An index wholly past the end reads both bytes as 0.
    EXPECT_EQ(PrintaHex(50, bytes), u"0000"_s);
}

TEST(FuncoesKivo, SplitTable)
{
    struct Case
    {
        QChar delimiter;
        QString text;
        QStringList items;
    };
    // Blanks split like the delimiter outside quotes, quoted parts keep delimiters and turn
    // doubled quotes into one, an unclosed quote runs to the end, and a text of only blanks gives
    // no items.
    const Case cases[] = {
        {u',', u"a,,b"_s, {u"a"_s, QString(), u"b"_s}},
        {u',', u"a b,c"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {u',', u"a,"_s, {u"a"_s, QString()}},
        {u',', u","_s, {QString(), QString()}},
        {u',', QString(), {}},
        {u',', u"  \t\r\n "_s, {}},
        {u',', u"  a ,  b  "_s, {u"a"_s, u"b"_s}},
        {u',', u"\"x, y\",z"_s, {u"x, y"_s, u"z"_s}},
        {u',', u"\"say \"\"hi\"\"\""_s, {u"say \"hi\""_s}},
        {u',', u"\"open"_s, {u"open"_s}},
        {u',', u"\"ab\"cd,e"_s, {u"ab"_s, u"cd"_s, u"e"_s}},
        {u';', u"a,b;c"_s, {u"a,b"_s, u"c"_s}},
        {u',', u"REGISTERED: MAC%12,ID%3"_s, {u"REGISTERED:"_s, u"MAC%12"_s, u"ID%3"_s}},
    };
    for (const Case &c : cases) {
        // The list starts non-empty to show that Split replaces its contents instead of appending
        // to them.
        QStringList list{u"stale"_s};
        Split(c.delimiter, c.text, list);
        EXPECT_EQ(list, c.items) << c.text.toStdString();
    }
}

TEST(FuncoesKivo, GetValorStringTable)
{
    struct Case
    {
        QString text;
        QString key;
        QString value;
    };
    const Case cases[] = {
        {u"REGISTERED: MAC%12,ID%3"_s, u"MAC%"_s, u"12"_s},
        {u"REGISTERED: MAC%12,ID%3"_s, u"ID%"_s, u"3"_s},
        {u"MAC%1,V%2.01,ID%4"_s, u"V%"_s, u"2.01"_s},
        {u"MAC%1,MAC%2"_s, u"MAC%"_s, u"2"_s},  // the last match wins
        {u"MAC%5%6"_s, u"MAC%"_s, u"5%6"_s},    // text after the first separator
        {u"\"MAC% 7 \""_s, u"MAC%"_s, u"7"_s},  // trimmed
        {u"MAC12,ID%3"_s, u"MAC"_s, QString()}, // key without separator
        {u"a%1,b%2"_s, u"c"_s, QString()},
        {u"a%1"_s, QString(), QString()},
        {QString(), u"a"_s, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetValorString(c.text, u',', u"%"_s, c.key), c.value) << c.text.toStdString();
}

TEST(FuncoesKivo, ExplodeTable)
{
    struct Case
    {
        QString separator;
        QString text;
        int limit;
        QStringList parts;
    };
    // limit 0 means no limit; a positive limit caps the count and leaves the rest in the last
    // part; a negative limit gives nothing. A single trailing empty part is dropped, so a,, gives
    // a and an empty part.
    const Case cases[] = {
        {u" "_s, u"a  b"_s, 0, {u"a"_s, QString(), u"b"_s}},
        {u","_s, u"a,b,c"_s, 2, {u"a"_s, u"b,c"_s}},
        {u","_s, u"a,b,c"_s, 1, {u"a,b,c"_s}},
        {u","_s, u"a,b,c"_s, 5, {u"a"_s, u"b"_s, u"c"_s}},
        {u","_s, u",a"_s, 0, {QString(), u"a"_s}},
        {u","_s, u"a,"_s, 0, {u"a"_s}},
        {u","_s, u"a,,"_s, 0, {u"a"_s, QString()}},
        {u"::"_s, u"x::y::z"_s, 0, {u"x"_s, u"y"_s, u"z"_s}},
        {u","_s, u"abc"_s, 0, {u"abc"_s}},
        {QString(), u"a,b"_s, 0, {u"a,b"_s}},
        {u","_s, QString(), 0, {}},
        {u","_s, u"a,b"_s, -1, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Explode(c.separator, c.text, c.limit), c.parts) << c.text.toStdString();
}

TEST(FuncoesKivo, SmallTexts)
{
    EXPECT_EQ(QuotedDblStr(u"a\"b"_s), u"\"a\"b\""_s);
    EXPECT_EQ(BoolToStr2(true), u"True"_s);
    EXPECT_EQ(BoolToStr2(false), u"False"_s);
    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_EQ(BoolToInt(false), 0);
}

TEST(FuncoesKivo, HexToInt)
{
    EXPECT_EQ(HexToInt(u"ff"_s), 255);
    EXPECT_EQ(HexToInt(u"A1b2"_s), 0xA1B2);
    EXPECT_EQ(HexToInt(QString()), 0);
    // Eight hex digits fill 32 bits, so FFFFFFFF reads as -1, and a ninth digit pushes the first
    // one out.
    EXPECT_EQ(HexToInt(u"FFFFFFFF"_s), -1);
    EXPECT_EQ(HexToInt(u"123456789"_s), 0x23456789); // wraps in 32 bits
    // Non-hex letters, a 0x prefix, a leading blank and non-ASCII digits are all refused with the
    // same message.
    for (const QString &bad : {u"G"_s, u"1g"_s, u"0x10"_s, u" 1"_s, u"١"_s}) {
        try {
            HexToInt(bad);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(), u"String hexadecimal inválida"_s);
        }
    }
}

TEST(FuncoesKivo, HexToIPAndIPToHexTable)
{
    struct Case
    {
        QString hex;
        QString ip;
    };
    const Case cases[] = {
        {u"0x0100A8C0"_s, u"192.168.0.1"_s},
        {u"0xFFFFFFFF"_s, u"255.255.255.255"_s},
        {u"0x00000000"_s, u"0.0.0.0"_s},
        {u"0x0A01A8C0"_s, u"192.168.1.10"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HexToIP(c.hex), c.ip);
        EXPECT_EQ(IPToHex(c.ip), c.hex);
    }
    EXPECT_EQ(HexToIP(u"0100a8c0"_s), u"192.168.0.1"_s); // prefix optional, any case
    EXPECT_EQ(HexToIP(u"C0A8"_s), u"0.0.168.192"_s);     // missing groups read as 0
    EXPECT_THROW(HexToIP(u"0x0100A8CZ"_s), ConversionError);
    // Too few or too many parts, an empty or non-numeric part, a value over 255 and a sign are
    // each refused.
    for (const QString &bad : {u"192.168.0"_s, u"192.168.0.x"_s, u"192..0.1"_s, u"1.2.3.256"_s,
                               u"-1.2.3.4"_s, u"1.2.3.4.5"_s})
        EXPECT_THROW(IPToHex(bad), ConversionError) << bad.toStdString();
}

TEST(FuncoesKivo, IRWords)
{
    // 0xA1B2 is 41394; GetValorStringIR takes part 1 as the low byte B2 and part 2 as the high
    // byte A1, and any other part, or a text that is not four characters long, gives 0.
    EXPECT_EQ(GetValorWord(u"A1B2"_s), 41394);
    EXPECT_EQ(GetValorStringIR(u"A1B2"_s, 1), 0xB2);
    EXPECT_EQ(GetValorStringIR(u"A1B2"_s, 2), 0xA1);
    EXPECT_EQ(GetValorStringIR(u"A1B2"_s, 3), 0);
    EXPECT_EQ(GetValorStringIR(u"A1B"_s, 1), 0);
    EXPECT_EQ(GetValorStringIR(u"A1B"_s, 2), 0);
    EXPECT_EQ(GetValorStringIR(u"XYZ"_s, 2), 0); // wrong length: no conversion at all
    EXPECT_THROW(GetValorWord(u"A1BZ"_s), ConversionError);

    // The first entry is skipped, and each later word becomes two characters, low byte first, so
    // 0102 gives 02 then 01.
    EXPECT_EQ(GeraStringEnvio({u"anything"_s, u"0102"_s}), QString::fromUtf16(u"\x02\x01", 2));
    EXPECT_EQ(GeraStringEnvio({u"0000"_s, u"FF80"_s, u"0001"_s}),
              QString::fromUtf16(u"\x80\xFF\x01\x00", 4));
    // A list with one entry leaves nothing to convert, so the result is empty.
    EXPECT_EQ(GeraStringEnvio({u"0102"_s}), QString());
    EXPECT_THROW(GeraStringEnvio({u"0000"_s, u"00G0"_s}), ConversionError);
}

TEST(FuncoesKivo, GeraEnvioIRTable)
{
    struct Case
    {
        QString s;
        int size;
        QStringList pieces;
    };
    // Pieces are size characters long, with the last one shorter; an empty text, or a size of zero
    // or less, gives no pieces.
    const Case cases[] = {
        {u"abcdefg"_s, 3, {u"abc"_s, u"def"_s, u"g"_s}},
        {u"abcdef"_s, 3, {u"abc"_s, u"def"_s}},
        {u"ab"_s, 64, {u"ab"_s}},
        {QString(), 64, {}},
        {u"ab"_s, -1, {}},
        {u"ab"_s, 0, {}}, // no endless loop on a zero size
    };
    for (const Case &c : cases)
        EXPECT_EQ(GeraEnvioIR(c.s, c.size), c.pieces) << c.s.toStdString() << " " << c.size;
}

TEST(FuncoesKivo, ConverteStrByte)
{
    // The fourth character 0x0100 keeps only its low byte 00 in the output.
    const QString chunk = QString::fromUtf16(u"\x02\x01\xFF\x0100", 4);
    int length = 99; // a wrong entry value must not change the message
    QByteArray bytes("old");
    ConverteStrByte(chunk, 7, length, bytes);
    // Four lead bytes come before the chunk: 09, 00, 08 and then the second argument, 7 here.
    EXPECT_EQ(bytes, QByteArray("\x09\x00\x08\x07\x02\x01\xFF\x00", 8));
    // length becomes the chunk length plus two, 4 + 2 = 6, whatever it held on entry; an empty
    // chunk gives 2.
    EXPECT_EQ(length, 6);

    ConverteStrByte(QString(), 0, length, bytes);
    EXPECT_EQ(bytes, QByteArray("\x09\x00\x08\x00", 4));
    EXPECT_EQ(length, 2);
}

TEST(FuncoesKivo, ValidaEmailTable)
{
    struct Case
    {
        QString address;
        bool valid;
    };
    // Cases are grouped under the rule numbers in the comments, each group holding inputs that its
    // rule decides.
    const Case cases[] = {
        // rule 1: empty is valid
        {QString(), true},
        // rule 2: needs "@" and "."
        {u"userexample.com"_s, false},
        {u"user@examplecom"_s, false},
        // rule 3: "@" or first "." at an end, blanks
        {u"@example.com"_s, false},
        {u"a.b@"_s, false},
        {u".user@example.com"_s, false},
        {u"user@example."_s, false},
        {u"us er@example.com"_s, false},
        // rule 4: first "@" and first "." adjacent, first occurrences only
        {u"user@.example.com"_s, false},
        {u"user.@example.com"_s, false},
        {u"a.bc@.example"_s, true},
        // rule 5: forbidden characters, including non-ASCII ones and unmappable text
        {u"us!er@example.com"_s, false},
        {u"user@exam;ple.com"_s, false},
        {u"joão@example.com"_s, true},
        {u"gonçalo@example.com"_s, false},
        {u"user@exampleº.com"_s, false},
        {u"o'brien@example.com"_s, false},
        {u"us`er@example.com"_s, false},
        {u"用户@example.com"_s, false},
        // rule 6: repeated "@", "..", trailing ".", bad first character
        {u"a@b@example.com"_s, false},
        {u"user@example..com"_s, false},
        {u"user@example.com."_s, false},
        {u"_user@example.com"_s, false},
        {u"-user@example.com"_s, false},
        // rule 7: "@" next to the first "com", "-" or "_"
        {u"user@company.org"_s, false},
        {u"user@-example.com"_s, false},
        {u"user_@example.com"_s, false},
        {u"us_er@ex-ample.com"_s, true},
        // rule 8: otherwise valid
        {u"first.last+tag@example.com.br"_s, true},
        {u"user@example.com"_s, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaEmail(c.address), c.valid) << c.address.toStdString();

    // Only the first 255 characters are checked.
    const QString longAddress = u"a@example.com"_s + QString(242, u'x');
    EXPECT_TRUE(ValidaEmail(longAddress + u"!"_s));
    EXPECT_FALSE(ValidaEmail(longAddress.left(254) + u"!"_s));
}

TEST(FuncoesKivo, ValidaFirmwareACK)
{
    // Pinned pairs: with 1 the second value must reach 54, with 2 any value passes, and with 0
    // none does.
    EXPECT_FALSE(ValidaFirmwareACK(1, 53));
    EXPECT_TRUE(ValidaFirmwareACK(1, 54));
    EXPECT_TRUE(ValidaFirmwareACK(2, 0));
    EXPECT_FALSE(ValidaFirmwareACK(0, 99));
}

TEST(FuncoesKivo, FileVersionIsTheCompiledVersion)
{
    // The expected text is built from the same version macros the build defines.
    EXPECT_EQ(FileVersion(), u"v%1.%2.%3 build %4"_s.arg(KIVO_VERSION_MAJOR)
                                 .arg(KIVO_VERSION_MINOR)
                                 .arg(KIVO_VERSION_PATCH)
                                 .arg(KIVO_VERSION_BUILD));
    // Called only to show that it runs without failing.
    TrimAppMemorySize();
}

TEST(MD5String, UpperCaseDigestOfAsciiText)
{
    EXPECT_EQ(MD5String(QString()), u"D41D8CD98F00B204E9800998ECF8427E"_s);
    EXPECT_EQ(MD5String(u"abc"_s), u"900150983CD24FB0D6963F7D28E17F72"_s);
    // Non-ASCII characters hash the same as a question mark in their place.
    EXPECT_EQ(MD5String(u"sénha€"_s), MD5String(u"s?nha?"_s));
}
