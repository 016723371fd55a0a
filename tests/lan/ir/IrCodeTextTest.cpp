/*
 * Tests the IR code texts of space-separated hex words: their layout and size checks, their split
 * into numbered datagrams for the central, the joining of multi-part learning reports, the store
 * answer texts, and the conversion of raw learnt durations into a code text through an external
 * converter library. Helpers build code texts from header words plus burst words, toggle pairs,
 * and raw signals of 16-bit durations stored low byte first. The ConverterLibrary fixture points
 * the converter at the library in the build directory before each test and resets the path
 * afterwards.
 */
#include "lan/ir/IrCodeText.h"
#include "app/Messages.h"
#include "lan/ir/IrConverterCall.h"
#include "lan/ir/IrDatagrams.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/TestPaths.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString hexWord(int value)
{
    // Four upper-case hex digits padded with zeros: 34 gives "0022" and 4660 gives "1234".
    return u"%1"_s.arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// A code text: header words, then `bursts` burst words of 0x0015.
QString code(const QStringList &header, int bursts)
{
    QStringList words = header;
    for (int i = 0; i < bursts; ++i)
        words.append(u"0015"_s);
    return words.join(u' ');
}

// A toggle pair: first variant A/B, second variant C/D, with `extra` words added at the end.
QString togglePair(int a, int b, int c, int d, int extra = 0)
{
    // For togglePair(1, 2, 2, 1): 4 header words, 6 words of 0015, 3 words for the second header
    // and 6 words of 0016, 19 words in all.
    QStringList words{u"FF31"_s, u"006D"_s, hexWord(a), hexWord(b)};
    for (int i = 0; i < 2 * (a + b); ++i)
        words.append(u"0015"_s);
    words += {u"006D"_s, hexWord(c), hexWord(d)};
    for (int i = 0; i < 2 * (c + d) + extra; ++i)
        words.append(u"0016"_s);
    return words.join(u' ');
}

// Raw learnt durations as the central reports them: 16-bit, low byte first.
QByteArray rawSignal(const QList<quint16> &durations)
{
    QByteArray bytes;
    for (const quint16 d : durations) {
        // 400 (0x0190) becomes the bytes 0x90 then 0x01.
        bytes.append(char(d & 0xFF));
        bytes.append(char(d >> 8));
    }
    return bytes;
}

class ConverterLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setIrConverterLibraryPath(TestPaths::buildDir() + u"/irconv/libirconv.so"_s);
    }
    // An empty path leaves no library path set for tests outside this fixture.
    void TearDown() override { setIrConverterLibraryPath({}); }
};

} // namespace

TEST(IrCodeText, LayoutCheck)
{
    // A=0x22 and B=0x02 call for 2 * (34 + 2) = 72 burst words after the 4 header words, so 71 or
    // 73 fail. "0100" with A=0 and B=3 needs 6, and "25 characters" is five full words with a
    // trailing space, while one more character makes it pass.
    const QStringList nec = {u"0000"_s, u"006D"_s, u"0022"_s, u"0002"_s};
    const struct
    {
        const char *what;
        QString text;
        bool valid;
    } cases[] = {
        {"plain, 76 words for A=0x22 B=0x02", code(nec, 72), true},
        {"plain, one word short", code(nec, 71), false},
        {"plain, one word too many", code(nec, 73), false},
        {"plain with 0100", code({u"0100"_s, u"006D"_s, u"0000"_s, u"0003"_s}, 6), true},
        {"unknown first word", code({u"0200"_s, u"006D"_s, u"0000"_s, u"0003"_s}, 6), false},
        {"lower-case first word", code({u"ff31"_s, u"006D"_s, u"0000"_s, u"0003"_s}, 6), false},
        {"25 characters", u"0000 006D 0000 0001 0015 "_s, false},
        {"26 characters", u"0000 006D 0000 0001 0015 0"_s, true},
        {"short words count as 0", code({u"0000"_s, u"006D"_s, u"22"_s, u"0001"_s}, 2), true},
        {"toggle pair", togglePair(1, 2, 2, 1), true},
        {"toggle pair, extra word", togglePair(1, 2, 2, 1, 1), false},
        {"toggle pair, second header missing",
         code({u"FF31"_s, u"006D"_s, u"0001"_s, u"0002"_s}, 6), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckIrCode(c.text), c.valid);
    }
}

TEST(IrCodeText, SizeCheck)
{
    const auto sized = [](int a, int b) {
        return u"0000 006D %1 %2 0015 0016"_s.arg(hexWord(a), hexWord(b));
    };
    EXPECT_FALSE(CheckIrSize(sized(600, 400), IrCodeSizeLimit)); // 1000 * 4 is not below 4000
    EXPECT_TRUE(CheckIrSize(sized(600, 399), IrCodeSizeLimit));
    // The 25-character text that fails the layout check fails the size check too.
    EXPECT_FALSE(CheckIrSize(u"0000 006D 0000 0001 0015 "_s, IrCodeSizeLimit));
}

TEST(IrCodeText, CodeIsWrittenInNumberedChunks)
{
    // 76 words: the first word is dropped and the other 75 take 2 bytes each, 150 bytes, sent as
    // 64 + 64 + 22.
    QStringList words{u"0000"_s, u"006D"_s, u"0022"_s, u"0002"_s};
    for (int i = 0; i < 72; ++i)
        words.append(hexWord(0x0100 + i));
    const QList<QByteArray> datagrams = IrDatagrams::codeDataDatagrams(words.join(u' '));
    ASSERT_EQ(datagrams.size(), 3);
    const int sizes[] = {64, 64, 22};
    QByteArray data;
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        // Each datagram starts with 09 00 08 and then its chunk number 0, 1 or 2.
        EXPECT_EQ(datagrams[n].left(4), QByteArray("\x09\x00\x08", 3) + char(n));
        EXPECT_EQ(datagrams[n].size() - 4, sizes[n]);
        data += datagrams[n].mid(4);
    }
    // The first word is dropped; every other word goes low byte first.
    EXPECT_EQ(data.left(8), QByteArray("\x6D\x00\x22\x00\x02\x00\x00\x01", 8));
    // The last word is 0x0100 + 71 = 0x0147, written as 47 01.
    EXPECT_EQ(data.right(2), QByteArray("\x47\x01", 2));

    // A code that fails either check gives nothing to send.
    words.removeLast();
    EXPECT_TRUE(IrDatagrams::codeDataDatagrams(words.join(u' ')).isEmpty());
    EXPECT_TRUE(IrDatagrams::codeDataDatagrams(u"0000 006D 03E8 0000 0015 0016"_s).isEmpty());

    // Bytes 0B 52, then the slot 5, then 0x1234 low byte first.
    EXPECT_EQ(IrDatagrams::storeCommand(5, 0x1234), QByteArray("\x0B\x52\x05\x34\x12", 5));
}

TEST(IrCodeText, LearningReportsAreAssembled)
{
    const QByteArray a("AA"), b("BB"), c("CC");
    const struct
    {
        const char *what;
        QList<QPair<quint8, QByteArray>> reports;
        QList<QByteArray> signals_; // one per completed signal
        QByteArray kept;
    } cases[] = {
        {"complete report", {{0x00, a}}, {a}, {}},
        {"first then last part", {{0x80, a}, {0x01, b}}, {a + b}, a + b},
        {"last part alone uses what was kept",
         {{0x80, a}, {0x01, b}, {0x01, c}},
         {a + b, a + b + c},
         a + b + c},
        {"last part without a first part", {{0x01, b}}, {b}, b},
        {"a new first part replaces the kept one",
         {{0x80, a}, {0x80, c}, {0x01, b}},
         {c + b},
         c + b},
        {"a complete report leaves the kept part",
         {{0x80, a}, {0x00, c}, {0x01, b}},
         {c, a + b},
         a + b},
        {"unknown marker", {{0x02, a}}, {}, {}},
    };
    // A fresh assembly for each case. Marker 0x00 is a complete signal, 0x80 keeps a first part,
    // and 0x01 appends to what was kept, returns the result and keeps it. Other markers give
    // nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        IrLearningAssembly assembly;
        QList<QByteArray> got;
        for (const auto &[marker, payload] : c.reports) {
            // add returns a signal only when a report completes one.
            if (const auto signal = assembly.add(marker, payload))
                got.append(*signal);
        }
        EXPECT_EQ(got, c.signals_);
        EXPECT_EQ(assembly.CodigoData, c.kept);
    }
    // For this input the four leading bytes are dropped and "xyz" is left.
    EXPECT_EQ(GetSinalPuro(QByteArray("\x6F\x00\xC7\x00xyz", 7)), QByteArray("xyz"));
}

TEST(IrCodeText, KeptPartStopsAtTheConverterInput)
{
    IrLearningAssembly assembly;
    const QByteArray part(896, 'x');
    // 50 parts of 896 bytes would be 44800 bytes; the kept data stops at MaxSignalBytes.
    for (int i = 0; i < 50; ++i)
        assembly.add(0x01, part);
    EXPECT_EQ(assembly.CodigoData.size(), IrLearningAssembly::MaxSignalBytes);
}

TEST(IrCodeText, StoreAnswerTexts)
{
    // As the message table leaves them; 0 and 1 have fixed texts.
    IR_EXP_STATOS_STR = {u""_s,        u""_s,      u"Memory full"_s, u"Lost"_s,
                         u"Timeout"_s, u"Local"_s, u"Packet"_s,      u"Logic"_s};
    EXPECT_EQ(irStoreAnswerText(0), u"LAST OK"_s);
    EXPECT_EQ(irStoreAnswerText(1), u"OK"_s);
    EXPECT_EQ(irStoreAnswerText(2), u"Memory full"_s);
    EXPECT_EQ(irStoreAnswerText(7), u"Logic"_s);
    EXPECT_EQ(irStoreAnswerText(999), u"IR Code error"_s);
    EXPECT_TRUE(irStoreAnswerText(8).contains(u"8"_s));
    EXPECT_NE(irStoreAnswerText(8), irStoreAnswerText(7));
    // Any other code: the message table's text for an unknown answer, with the code.
    MSG_IR_RESPOSTA_DESCONHECIDA = u"Resposta desconhecida da central"_s;
    EXPECT_EQ(irStoreAnswerText(42), u"Resposta desconhecida da central (42)"_s);
    // Resets the message globals set above so later tests do not see them.
    ClearMessages();
}

TEST_F(ConverterLibrary, SignalWithoutRepeatedFrame)
{
    // Marks of 100 ticks, spaces of 200 and 400: two space clusters, so no frame gap.
    QList<quint16> durations;
    // 50 mark-space pairs: the space is 400 when i is a multiple of 3 (17 times) and 200
    // otherwise.
    for (int i = 0; i < 50; ++i)
        durations += {100, quint16(i % 3 ? 200 : 400)};
    const QStringList words = GetIRfromSignal(rawSignal(durations)).split(u' ');
    // 104 words: 4 header words and one word for each of the 100 durations. 0x0032 in the header
    // is the 50 pairs.
    ASSERT_EQ(words.size(), 104);
    EXPECT_EQ(words.mid(0, 4), (QStringList{u"0000"_s, u"006D"_s, u"0032"_s, u"0000"_s}));
    // The first mark of 100 becomes 001E, the first space of 400 becomes 007A and the next space
    // of 200 becomes 003D.
    EXPECT_EQ(words.mid(4, 4), (QStringList{u"001E"_s, u"007A"_s, u"001E"_s, u"003D"_s}));
    // The final word is 01FF, not the word of its space of 200.
    EXPECT_EQ(words.last(), u"01FF"_s);
}

TEST_F(ConverterLibrary, FailuresGiveAnEmptyCode)
{
    // Too long for a code without a repeated frame.
    QList<quint16> durations;
    // 400 pairs, too many for a code without a repeated frame: the result is empty and no message
    // is shown.
    for (int i = 0; i < 400; ++i)
        durations += {100, quint16(i % 3 ? 200 : 400)};
    RecordingUserInteraction ui;
    EXPECT_TRUE(GetIRfromSignal(rawSignal(durations), &ui).isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());

    setIrConverterLibraryPath(TestPaths::buildDir() + u"/irconv/missing.so"_s);
    EXPECT_TRUE(GetIRfromSignal(rawSignal({100, 200, 100, 200}), &ui).isEmpty());
    // A library that cannot be loaded gives an empty code and exactly one message, shown with no
    // icon.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, u"M_AV_MSG_BIBLIOTECANAOENCONTRADA"_s);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);
}
