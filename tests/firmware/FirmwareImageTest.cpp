/*
 * Checks the line-by-line validation of a firmware image and the datagrams that carry each line
 * and the end mark. It also checks the version from which the central acknowledges lines, and the
 * conversion of an RF table text into its message.
 */
#include "firmware/FirmwareImage.h"
#include "firmware/RfTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FirmwareImage, RefusesLinesThatAreNotWellFormedRecords)
{
    const QString good = u"S1050000AABB95"_s;
    // An empty result means the image is accepted; a lower-case line is accepted once upper-cased.
    ASSERT_TRUE(checkFirmwareImage({good, u"s1050000aabb95"_s.toUpper()}).isEmpty());
    struct Case
    {
        const char *name;
        QString line;
        const char *fault;
    };
    const Case cases[] = {
        {"bad character", u"S1050000AXBB95"_s, "line 2: not hexadecimal"},
        {"odd length", u"S1050000AABB9"_s, "line 2: odd number of characters"},
        {"wrong checksum", u"S1050000AABB96"_s, "line 2: wrong checksum"},
        {"byte count", u"S1060000AABB94"_s, "line 2: byte count does not match"},
        {"no type", u"X1050000AABB95"_s, "line 2: not an S-record"},
        {"blank inside", u"S1050000 ABB95"_s, "line 2: not hexadecimal"},
        {"empty", QString(), "line 2: not an S-record"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkFirmwareImage({good, c.line, good}), QString::fromLatin1(c.fault)) << c.name;

    EXPECT_FALSE(checkFirmwareImage({}).isEmpty());
    // kMaxFirmwareLines is the largest accepted image; one more line is refused, as is an empty
    // image.
    EXPECT_TRUE(checkFirmwareImage(QStringList(kMaxFirmwareLines, good)).isEmpty());
    EXPECT_FALSE(checkFirmwareImage(QStringList(kMaxFirmwareLines + 1, good)).isEmpty());
}

TEST(FirmwareImage, DatagramsNumberLinesLowByteFirst)
{
    // A line datagram is 0F 00 02, then the line number low byte first, then the text, then FF.
    // For example, 300 = 0x012C gives 2C 01, and 4 characters give 10 bytes.
    EXPECT_EQ(firmwareLineDatagram(300, u"S1AB"_s), QByteArray("\x0F\x00\x02\x2C\x01S1AB\xFF", 10));
    EXPECT_EQ(firmwareLineDatagram(0, u"S9"_s), QByteArray("\x0F\x00\x02\x00\x00S9\xFF", 8));
    // The end datagram carries the line count the same way: 1000 = 0x03E8 gives E8 03.
    EXPECT_EQ(firmwareEndDatagram(1000), QByteArray("\x0F\x00\x03\xE8\x03\xFF", 6));
}

TEST(FirmwareImage, AcknowledgedModeFromVersion154)
{
    // Acknowledgements start at 1.54 and hold for any minor of a later major.
    EXPECT_FALSE(firmwareUsesAcknowledgements(1, 53));
    EXPECT_TRUE(firmwareUsesAcknowledgements(1, 54));
    EXPECT_TRUE(firmwareUsesAcknowledgements(2, 0));
    EXPECT_FALSE(firmwareUsesAcknowledgements(0, 99));
}

TEST(RfTable, MessageIsTheHeaderAndOneBytePerPair)
{
    // Spaces are ignored; the message is the 12-character header plus one byte per pair, so 12 + 3
    // = 15.
    const auto message = rfTableMessage(u" 0A 1B 2C "_s);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->size(), 15);
    EXPECT_EQ(*message, QByteArray("RFRX TABLE: \x0A\x1B\x2C"));
    EXPECT_EQ(rfTableMessage(QString()), QByteArray("RFRX TABLE: "));

    QString error;
    EXPECT_FALSE(rfTableMessage(u"0A 1"_s, &error));
    EXPECT_FALSE(error.isEmpty());
    // A 0x prefix or a sign is refused rather than read as a number.
    EXPECT_FALSE(rfTableMessage(u"0x1B"_s, &error));
    EXPECT_FALSE(rfTableMessage(u"+1"_s, &error));
}
