/*
 * Pins the exact output of the CentralCommands builders. Text commands are compared character for
 * character, trailing blanks included, and the discovery, clock and access-interface messages are
 * compared byte for byte. Each case builds a message and compares it with a literal, so any change
 * in spacing, field order or padding fails here.
 */
#include "lan/CentralCommands.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace cc = CentralCommands;

TEST(CentralCommands, TextCommandsAreExact)
{
    // Some builders write values that are not among their arguments: centralSendIrCode(2, 9, 14)
    // sends ID%4, and mvxTest(4, 252) sends ID%10 MAC%1. centralSend with two channel pairs
    // appends a second CHAN group, and fineTune ends with SET%0.
    const struct
    {
        QString built;
        QString expected;
    } cases[] = {
        {cc::getConfigDataTcp(), u"GET CONFIG DATA TCP"_s},
        {cc::exitConfig(), u"EXITCONFIG"_s},
        {cc::idCentral(7), u"IDCENTRAL: ID%7"_s},
        {cc::saveConfig2Flash(), u"SAVECONFIG2FLASH"_s},
        {cc::deleteOutputConfig(), u"DELETE OUTPUTCONFIG"_s},
        {cc::deleteInputConfig(), u"DELETE INPUTCONFIG"_s},
        {cc::deleteMeasureConfig(), u"DELETE MEASURECONFIG"_s},
        {cc::deleteTaskConfig(), u"DELETE TASKCONFIG"_s},
        {cc::deleteAllCenas(), u"DELETE ALL CENAS"_s},
        {cc::centralSend(3, 2, 17, 1, 251), u"CENTRAL%3 SEND ID%2 MAC%17 CHAN%1 = %251"_s},
        {cc::centralSend(0, 21, 5, 1, 249, 2, 0),
         u"CENTRAL%0 SEND ID%21 MAC%5 CHAN%1 = %249 CHAN%2 = %0"_s},
        {cc::centralSendIrCode(2, 9, 14), u"CENTRAL%2 SEND ID%4 MAC%9 IRCODE%14"_s},
        {cc::registerDevice(), u"REGISTER DEVICE"_s},
        {cc::registerMvx(), u"REGISTER MVX"_s},
        {cc::mvxMotor(3), u"MVXMOTOR MAC%3 "_s},
        {cc::mvxTest(4, 252), u"MVXTEST ID%10 MAC%1 CHAN%4 = %252 "_s},
        {cc::captureIr(), u"CAPTURE IR"_s},
        {cc::deleteAllIr(12, 4), u"DELETE ALL IR MAC%12 ID%4"_s},
        {cc::fineTune(8, 21, 10, 0), u"FINE TUNE MAC%8 ID%21 CHAN%1 = %10 CHAN%2 = %0 SET%0"_s},
        {cc::setDimmerRange(8, 21, 90, 100),
         u"SET DIMMER RANGE MAC%8 ID%21 CHAN%1 = %90 CHAN%2 = %100"_s},
        {cc::setDimmerFade(3, 8, 21), u"SET DIMMER FADE%3 MAC%8 ID%21"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.built, c.expected);
}

TEST(CentralCommands, DiscoveryBroadcastIsThreeBytes)
{
    EXPECT_EQ(cc::discoveryBroadcast(), QByteArray("\x0B\x00\xFF", 3));
}

TEST(CentralCommands, ClockMessageLayout)
{
    // Saturday 2024-03-16 21:07:45: weekday 0, year byte 2024 & 0xFF = 0xE8.
    const QDateTime saturday(QDate(2024, 3, 16), QTime(21, 7, 45));
    EXPECT_EQ(cc::clockMessage(saturday),
              QByteArray("\x0B\x00\x03\x2D\x07\x15\x00\x10\x03\xE8\xFF", 11));

    // Byte 6 of the clock message is the weekday counted from Saturday as 0, so Sunday 17 March
    // gives 1, Monday 18 March 2 and Friday 22 March 6.
    const struct
    {
        QDate date;
        int weekday;
    } days[] = {{QDate(2024, 3, 17), 1}, {QDate(2024, 3, 18), 2}, {QDate(2024, 3, 22), 6}};
    for (const auto &d : days)
        EXPECT_EQ(int(cc::clockMessage(QDateTime(d.date, QTime(0, 0))).at(6)), d.weekday)
            << d.date.toString().toStdString();
}

TEST(CentralCommands, AccessInterfaceMessages)
{
    // Device address 0x0102 goes low byte first.
    EXPECT_EQ(cc::accessInterfaceConfig(0x0102, 0), QByteArray("\x14\x02\x02\x01\x0C\x00", 6));
    // The clear message is zero-padded to 15 bytes, the same length as a user-code message.
    EXPECT_EQ(cc::accessInterfaceClear(0x0102),
              QByteArray("\x14\x01\x02\x01\x0C\xFF\0\0\0\0\0\0\0\0\0", 15));

    // Each digit is sent as its numeric value, not its ASCII character. Address 5 goes low byte
    // first in bytes 2 and 3, the last argument 2 lands in byte 5, and the digits that follow are
    // zero-padded to 15 bytes. Non-digit, ten-digit and empty codes are all refused.
    const auto sevenDigits = cc::accessInterfaceUserCode(5, u"1234567"_s, 2);
    // The builder's result is tested as a bool before it is dereferenced, because a refused code
    // yields no message.
    ASSERT_TRUE(sevenDigits);
    EXPECT_EQ(*sevenDigits,
              QByteArray("\x14\x01\x05\x00\x0C\x02\x01\x02\x03\x04\x05\x06\x07\0\0", 15));

    // Codes that do not fit the nine digit bytes are refused rather than sent garbled.
    for (const QString &bad : {u"12a456"_s, u"1234567890"_s, QString()})
        EXPECT_FALSE(cc::accessInterfaceUserCode(5, bad, 0)) << bad.toStdString();
}
