/*
 * Checks the conversions between 8-bit colours, 5-bit channels and stored colour words, along with
 * the binary digits of a byte. One table of worked colours feeds the parameterised tests and,
 * repeated, the palette test. The widening test needs no table: it goes through all values up to
 * kColourBits and demands that each survives the way out and back.
 */
#include "colour/colour.h"
#include "colour/palette.h"
#include "colour/widening.h"
#include "console/binary.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The conversions are constexpr: the tools' tables can be made at compile time.
static_assert(encode(Rgb{255, 255, 255}) == ColourWord{0x7FFF});
// Bit 15 is set here and must not change the colour.
static_assert(decode(ColourWord{0xFFFF}) == Rgb{248, 248, 248});

struct Worked {
    Rgb rgb;         // 8-bit channels
    Rgb5 reduced;    // their top five bits
    ColourWord word; // as stored, bit 15 clear
    Rgb decoded;     // the word's channels times 8
};

// The rows cover single channels, the limits and the rounding: 7 drops to 0, 247 to 30 and 248 to
// 31. In the last row 25 | 12 << 5 | 6 << 10 makes 0x1999, with red in the lowest bits.
const Worked kWorked[] = {
    {{255, 0, 0}, {31, 0, 0}, {0x001F}, {248, 0, 0}},
    {{0, 255, 0}, {0, 31, 0}, {0x03E0}, {0, 248, 0}},
    {{0, 0, 255}, {0, 0, 31}, {0x7C00}, {0, 0, 248}},
    {{255, 255, 255}, {31, 31, 31}, {0x7FFF}, {248, 248, 248}},
    {{128, 128, 128}, {16, 16, 16}, {0x4210}, {128, 128, 128}},
    {{8, 8, 8}, {1, 1, 1}, {0x0421}, {8, 8, 8}},
    {{7, 7, 7}, {0, 0, 0}, {0x0000}, {0, 0, 0}},
    {{15, 247, 248}, {1, 30, 31}, {0x7FC1}, {8, 240, 248}},
    {{200, 100, 50}, {25, 12, 6}, {0x1999}, {200, 96, 48}},
};

// GoogleTest finds this by its name and prints a failing row through it. The casts to int make the
// channels appear as numbers, not characters.
void PrintTo(const Worked& w, std::ostream* out)
{
    *out << int{w.rgb.red} << ',' << int{w.rgb.green} << ',' << int{w.rgb.blue};
}

class Colours : public ::testing::TestWithParam<Worked> {};

TEST_P(Colours, EncodeAndDecode)
{
    const Worked& w = GetParam();
    EXPECT_EQ(reduce(w.rgb), w.reduced);
    EXPECT_EQ(encode(w.rgb), w.word);
    EXPECT_EQ(encode(w.reduced), w.word);
    EXPECT_EQ(channels(w.word), w.reduced);
    EXPECT_EQ(decode(w.word), w.decoded);
    EXPECT_EQ(expand(w.reduced), w.decoded);
    // Decoded channels are multiples of 8 and encode to the same word again.
    EXPECT_EQ(encode(w.decoded), w.word);
}

TEST_P(Colours, Bit15DoesNotCount)
{
    const Worked& w = GetParam();
    const ColourWord marked{static_cast<std::uint16_t>(w.word.value | 0x8000)};
    EXPECT_EQ(decode(marked), w.decoded);
    EXPECT_EQ(channels(marked), w.reduced);
    EXPECT_EQ(marked.colour(), w.word);
    EXPECT_TRUE(samecolour(marked, w.word));
    // The flipped bit is the lowest of red, so the comparison must ignore bit 15 and nothing below
    // it.
    EXPECT_FALSE(samecolour(marked, ColourWord{static_cast<std::uint16_t>(w.word.value ^ 0x0001)}));
}

TEST_P(Colours, WordBytesInFileOrder)
{
    const ColourWord word = GetParam().word;
    EXPECT_EQ(word.low(), word.value & 0xFF);
    EXPECT_EQ(word.high(), word.value >> 8);
    EXPECT_EQ(ColourWord::frombytes(word.low(), word.high()), word);
}

// Runs each TEST_P once per row. The prefix puts them in the suite Worked/Colours, apart from the
// plain TESTs named Colours.
INSTANTIATE_TEST_SUITE_P(Worked, Colours, ::testing::ValuesIn(kWorked));

// 32, 33 and 63 keep 0, 1 and 31, so the word is 1 << 5 | 31 << 10 = 0x7C20; an excess bit must
// not spill into the next channel.
TEST(Colours, OnlyTheLowFiveBitsOfA5BitChannelCount) { EXPECT_EQ(encode(Rgb5{32, 33, 63}), (ColourWord{0x7C20})); }

TEST(Colours, PalettesConvertColourByColour)
{
    Palette palette{};
    for (std::size_t i = 0; i < kColours; ++i) {
        // The table has fewer rows than a palette has colours, so the index wraps round; the
        // checks below must use the same one.
        palette[i] = kWorked[i % std::size(kWorked)].rgb;
    }
    const PaletteWords words = encode(palette);
    const Palette decoded = decode(words);
    for (std::size_t i = 0; i < kColours; ++i) {
        EXPECT_EQ(words[i], kWorked[i % std::size(kWorked)].word) << i;
        EXPECT_EQ(decoded[i], kWorked[i % std::size(kWorked)].decoded) << i;
    }
}

TEST(BinaryDigits, Bit7First)
{
    const struct {
        std::uint8_t byte;
        const char* digits;
    } cases[] = {{0x00, "00000000"}, {0xFF, "11111111"}, {0x80, "10000000"}, {0x01, "00000001"}, {0x7C, "01111100"}};
    for (const auto& c : cases) {
        EXPECT_EQ(binarydigits(c.byte), c.digits) << int{c.byte};
    }
}

} // namespace

// Each widening makes of every word a colour that it explains and that
// narrows back to the word: a screenshot's pixel gives its word exactly.
TEST(Widenings, EveryWordWidensToAColourThatNarrowsBackToIt)
{
    for (std::size_t w = 0; w < kWidenings; ++w) {
        // The cast relies on the Widening values running from 0 to kWidenings - 1 without a gap.
        const auto widening = static_cast<Widening>(w);
        for (std::uint32_t value = 0; value <= kColourBits; ++value) {
            const ColourWord word{static_cast<std::uint16_t>(value)};
            const Rgb colour = widened(word, widening);
            // ASSERT ends the test at the first bad word, where EXPECT could report thousands.
            ASSERT_TRUE(explains(colour, widening)) << w << " " << value;
            ASSERT_EQ(narrowed(colour, widening), word) << w << " " << value;
        }
    }
    EXPECT_EQ(widened(ColourWord{0x7FFF}, Widening::replicated), (Rgb{255, 255, 255}));
    // Channel 12 is 96 when shifted; replicating adds its top bits, 12 >> 2 = 3, which makes 99.
    EXPECT_EQ(widened(ColourWord{0x000C}, Widening::replicated), (Rgb{99, 0, 0}));
    EXPECT_EQ(widened(ColourWord{0x000C}, Widening::shifted), (Rgb{96, 0, 0}));
}
