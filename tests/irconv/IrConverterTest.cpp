#include "irconv/IrConverter.h"
#include "irconv/uniIR.h"

#include <gtest/gtest.h>

using irconv::generateUnicode;
using Words = std::vector<std::uint16_t>;

namespace {

Words convert(const Words &durations, int expectedResult = irconv::Ok)
{
    Words words;
    EXPECT_EQ(generateUnicode(durations, words), expectedResult);
    return words;
}

// An NEC remote press in 8 µs ticks: 9 ms leader, 4.5 ms space, 32 bits of 560 µs marks
// with 560 µs or 1690 µs spaces, a stop mark and a 40.8 ms gap, then what follows the frame.
Words necSignal(std::uint32_t bits, const Words &tail)
{
    Words w{1125, 562};
    for (int b = 0; b < 32; ++b)
        w.insert(w.end(), {70, static_cast<std::uint16_t>((bits >> b) & 1 ? 211 : 70)});
    w.insert(w.end(), {70, 5100});
    w.insert(w.end(), tail.begin(), tail.end());
    return w;
}

// Three repeat codes: 9 ms leader, 2.25 ms space, a mark and a 96 ms gap each.
const Words kRepeatCodes{1125, 281, 70, 12000, 1125, 281, 70, 12000, 1125, 281, 70, 12000};

Words necCode(std::uint16_t a, std::uint16_t b, std::uint32_t bits, const Words &tail)
{
    Words words{0x0000, 0x006D, a, b, 0x0157, 0x00AC};
    for (int i = 0; i < 32; ++i)
        words.insert(words.end(),
                     {0x0015, static_cast<std::uint16_t>((bits >> i) & 1 ? 0x41 : 0x16)});
    words.insert(words.end(), {0x0015, 0x0689});
    words.insert(words.end(), tail.begin(), tail.end());
    return words;
}

// Address 0x00 and command 0x12, each followed by its complement.
constexpr std::uint32_t kNecBits = 0x00u | 0xFFu << 8 | 0x12u << 16 | 0xEDu << 24;

} // namespace

TEST(IrConverter, NecPressBecomesCanonicalCode)
{
    // Followed by repeat codes: the frame once, then the standard repeat code.
    EXPECT_EQ(convert(necSignal(kNecBits, kRepeatCodes)),
              necCode(0x22, 0x02, kNecBits, {0x0157, 0x0056, 0x0015, 0x0E94}));
    // Followed by a 4.5 ms burst: the frame as the repeated part.
    EXPECT_EQ(convert(necSignal(kNecBits, {559, 562, 70, 5100})),
              necCode(0x00, 0x22, kNecBits, {}));
}

TEST(IrConverter, NonNecPressKeepsMeasuredFrameAndRepeatedPart)
{
    // The command's check byte is not its complement, so the frame is kept as measured, in
    // 38 kHz periods: leader 342/171, bits 21/21 and 21/64, stop 21, gap 1552; the repeat
    // code 342/86/21/3652 becomes the repeated part.
    const std::uint32_t bits = (kNecBits & 0x00FFFFFFu) | 0xECu << 24;
    Words expected{0x0000, 0x006D, 34, 2, 342, 171};
    for (int b = 0; b < 32; ++b)
        expected.insert(expected.end(),
                        {21, static_cast<std::uint16_t>((bits >> b) & 1 ? 64 : 21)});
    expected.insert(expected.end(), {21, 1552, 342, 86, 21, 3652});
    EXPECT_EQ(convert(necSignal(bits, kRepeatCodes)), expected);
}

TEST(IrConverter, JitteredDurationsSnapToTheirClusters)
{
    // Marks around 100 ticks and spaces around 200; the pair 115/185 fits no cluster alone
    // but matches the cluster pair as a whole. Raw conversion would give 31, 35, 56, 60, 62.
    const Words signal{98, 200, 100, 203, 115, 185, 101, 198, 99, 201, 100, 5000};
    const Words expected{0x0000, 0x006D, 6, 0, 30, 61, 30, 61, 30, 61, 30, 61, 30, 61, 30, 0x01FF};
    EXPECT_EQ(convert(signal), expected);

    // The exported entry point reads the same signal as bytes, low byte first; a trailing
    // odd byte is ignored.
    std::vector<unsigned char> bytes;
    for (std::uint16_t d : signal)
        bytes.insert(bytes.end(),
                     {static_cast<unsigned char>(d & 0xFF), static_cast<unsigned char>(d >> 8)});
    bytes.push_back(0x7F);
    std::vector<unsigned short> out(irconv::kMaxOutputWords, 0xAAAA);
    int length = static_cast<int>(bytes.size());
    EXPECT_EQ(uniIR(bytes.data(), out.data(), &length), 0);
    ASSERT_EQ(length, static_cast<int>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
    EXPECT_EQ(out[expected.size()], 0xAAAA);
}

TEST(IrConverter, TooLongResults)
{
    // Without a repeated frame at most 750 durations fit.
    Words plain;
    for (int i = 0; i < 375; ++i)
        plain.insert(plain.end(), {100, 200});
    EXPECT_EQ(convert(plain).size(), irconv::kMaxOutputWords);
    plain.insert(plain.end(), {100, 200});
    EXPECT_TRUE(convert(plain, irconv::TooLong).empty());

    // A repeated frame of 250 words (124 bursts and the gap) is longer than 248.
    Words frame;
    for (int i = 0; i < 62; ++i)
        frame.insert(frame.end(), {100, 100, 100, 300});
    frame.insert(frame.end(), {100, 4000});
    Words repeated;
    for (int r = 0; r < 3; ++r)
        repeated.insert(repeated.end(), frame.begin(), frame.end());
    EXPECT_TRUE(convert(repeated, irconv::TooLong).empty());

    // The same shape with a 10-word frame converts into that frame alone.
    const Words shortFrame{100, 100, 100, 300, 100, 100, 100, 300, 100, 4000};
    repeated.clear();
    for (int r = 0; r < 3; ++r)
        repeated.insert(repeated.end(), shortFrame.begin(), shortFrame.end());
    EXPECT_EQ(convert(repeated),
              (Words{0x0000, 0x006D, 0, 5, 30, 30, 30, 91, 30, 30, 30, 91, 30, 1217}));
}

TEST(IrConverter, ShortAndMalformedInputs)
{
    EXPECT_EQ(convert({}), (Words{0x0000, 0x006D, 0, 0}));
    EXPECT_EQ(convert({100}), (Words{0x0000, 0x006D, 0, 0, 0x01FF}));
    EXPECT_EQ(convert({100, 200}), (Words{0x0000, 0x006D, 1, 0, 30, 0x01FF}));
    EXPECT_EQ(convert({0, 0, 0, 0, 0, 0}), (Words{0x0000, 0x006D, 3, 0, 0, 0, 0, 0, 0, 0x01FF}));
    EXPECT_EQ(convert({0xFFFF, 0xFFFF, 0xFFFF}),
              (Words{0x0000, 0x006D, 1, 0, 19942, 19942, 0x01FF}));

    unsigned short out[irconv::kMaxOutputWords];
    const unsigned char byte = 0x64;
    int length = 1;
    EXPECT_EQ(uniIR(&byte, out, &length), 0);
    EXPECT_EQ(length, 4);
    length = -1;
    EXPECT_EQ(uniIR(&byte, out, &length), irconv::NoMemory);
    EXPECT_EQ(length, 0);
    length = 0;
    EXPECT_EQ(uniIR(nullptr, out, &length), 0);
    EXPECT_EQ(length, 4);
    length = 2;
    EXPECT_EQ(uniIR(nullptr, out, &length), irconv::NoMemory);
    EXPECT_EQ(uniIR(&byte, out, nullptr), irconv::NoMemory);
}
