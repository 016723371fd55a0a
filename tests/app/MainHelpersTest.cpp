/*
 * Tests three text helpers: marker replacement, turning a received datagram into a string, and
 * reading a number from a version label.
 */
#include "app/MainHelpers.h"
#include "app/ConversionError.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MainHelpers, StrReplace)
{
    // "$M" becomes '<' and "$E" becomes '&'. Lowercase "$m" and a lone '$' are left alone, and in
    // "$$M" the first '$' stays.
    EXPECT_EQ(str_replace(u"$Mvol$E tv$M"_s), u"<vol& tv<"_s);
    EXPECT_EQ(str_replace(u"$x $ $m $$M $"_s), u"$x $ $m $< $"_s);
}

TEST(MainHelpers, ByteArrayToString)
{
    EXPECT_EQ(ByteArrayToString(QByteArray(22, 'h')), QString());
    QByteArray datagram(20, 'h');
    datagram += "{\"Ret\":100}\r\n";
    EXPECT_EQ(ByteArrayToString(datagram), u"{\"Ret\":100}"_s);
    // The first 20 bytes are skipped and the trailing CR LF is dropped. Reading stops at the byte
    // that is not valid text, leaving "x".
    EXPECT_EQ(ByteArrayToString(QByteArray(20, 'h') + "x\xE9z"), u"x"_s);
}

TEST(MainHelpers, GetNumberVersion)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_DOUBLE_EQ(GetNumberVersion(u"V2.01"_s), 2.01);
    // Under a Brazilian locale the dot is still the decimal point and the comma is dropped, so
    // "1,5.3b" gives 15.3.
    EXPECT_DOUBLE_EQ(GetNumberVersion(u"v 1,5.3b"_s), 15.3);
    EXPECT_DOUBLE_EQ(GetNumberVersion(u"42"_s), 42.0);
    EXPECT_DOUBLE_EQ(GetNumberVersion(u".5"_s), 0.5);
    QLocale::setDefault(previous);
    for (const QString &bad : {QString(), u"V"_s, u"."_s, u"1.2.3"_s, u"v4.2.0 build 118"_s})
        EXPECT_THROW(GetNumberVersion(bad), ConversionError) << bad.toStdString();
}
