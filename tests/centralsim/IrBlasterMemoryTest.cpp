/*
 * Checks that IrBlasterMemory joins numbered data chunks into one code stored per blaster and key,
 * and that scripted results override store() per key and attempt. Also checks that IrSignals
 * splits a learned signal into one or two report datagrams.
 */
#include "tools/centralsim/IrBlasterMemory.h"
#include "tools/centralsim/IrSignals.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray chunk(int n, const QByteArray &data)
{
    // Three fixed header bytes, then the chunk number as a single byte, then the payload.
    return QByteArray("\x09\x00\x08", 3) + char(n) + data;
}

} // namespace

TEST(IrBlasterMemory, ReassemblesAndStoresPerBlasterAndKey)
{
    IrBlasterMemory memory(1, {});
    memory.addData(chunk(0, QByteArray("\x6D\x00\x00\x00", 4)));
    memory.addData(chunk(1, QByteArray("\x01\x00\x15\x00\xFF\x01", 6)));
    const auto outcome = memory.store(0x0207, 5);
    EXPECT_EQ(outcome.result, 1);
    // The joined bytes read as little-endian 16-bit words (6D 00 gives 006D, FF 01 gives 01FF),
    // written as four-digit hex groups after a leading 0000.
    EXPECT_EQ(outcome.code, u"0000 006D 0000 0001 0015 01FF"_s);
    EXPECT_EQ(memory.code(0x0207, 5), outcome.code);
    EXPECT_FALSE(memory.code(0x0207, 6));
    EXPECT_FALSE(memory.code(0x0208, 5));

    // A chunk out of order spoils the next code: a packet error, nothing stored.
    memory.addData(chunk(0, QByteArray("\x6D\x00", 2)));
    // Chunk 2 follows chunk 0, so chunk 1 is missing.
    memory.addData(chunk(2, QByteArray("\x6D\x00", 2)));
    EXPECT_EQ(memory.store(0x0207, 6).result, 6);
    EXPECT_FALSE(memory.code(0x0207, 6));
}

TEST(IrBlasterMemory, ScriptedResultsPerKeyAndAttempt)
{
    // Entries read as key, result, attempts: key 5 gives 3 twice, then 0 once, then the unscripted
    // 1; key 7 gives 2 once, then 1.
    IrBlasterMemory memory(1, {{5, 3, 2}, {5, 0, 1}, {7, 2, 1}});
    memory.addData(chunk(0, QByteArray("\x6D\x00", 2)));
    QList<int> key5;
    for (int i = 0; i < 4; ++i)
        key5.append(memory.store(9, 5).result);
    EXPECT_EQ(key5, (QList<int>{3, 3, 0, 1}));
    EXPECT_EQ(memory.store(9, 7).result, 2);
    EXPECT_FALSE(memory.code(9, 7)); // a failed store keeps nothing
    EXPECT_EQ(memory.store(9, 7).result, 1);
}

TEST(IrSignals, ReportsInOneOrTwoDatagrams)
{
    const QByteArray signal = IrSignals::necPress(0x00, 0x12);
    // 80 two-byte values, so 160 bytes.
    EXPECT_EQ(signal.size(), (2 + 64 + 2 + 12) * 2);
    const QList<QByteArray> one = IrSignals::learningReports(signal, 1);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0], QByteArray("\x6F\x00\xC7\x00", 4) + signal);
    const QList<QByteArray> two = IrSignals::learningReports(signal, 2);
    ASSERT_EQ(two.size(), 2);
    // Only the fourth header byte tells the two reports apart: 0x80 on the first, 0x01 on the
    // second.
    EXPECT_EQ(two[0].left(4), QByteArray("\x6F\x00\xC7\x80", 4));
    EXPECT_EQ(two[1].left(4), QByteArray("\x6F\x00\xC7\x01", 4));
    EXPECT_EQ(two[0].mid(4) + two[1].mid(4), signal);
    // The split falls on an even offset, so no two-byte value is cut in half.
    EXPECT_EQ(two[0].size() % 2, 0);
}
