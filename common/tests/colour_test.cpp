/*
 * Checks the conversion between 8-bit RGB channels and 15-bit SNES colour words held as a high and
 * a low byte. A table of worked colours goes the whole way round, reduction to 5 bits, packing
 * into two bytes and decoding to 8 bits, with the result of one step fed to the next. The
 * remaining tests take the bit helpers and the single steps to their edges: values above 255 or
 * below 0, bit 15, a slot that already holds something, and arguments that must not change the
 * result.
 */
#include "colour.h"

#include <gtest/gtest.h>

namespace {

// The last row of the table traced: 200, 100, 50 divided by 8 give 25, 12, 6; blue << 10 | green
// << 5 | red is 0x1999, so the bytes are 0x19 and 0x99; times 8 they come back as 200, 96, 48,
// without their low three bits.
struct Worked {
    int red, green, blue;    // 8-bit channels
    int red5, green5, blue5; // reduced
    int high, low;           // c2, c1 as bytes
    int dred, dgreen, dblue; // decoded again
};

// 8-bit channels through the reduction, the packing and the decoding.
const Worked kWorked[] = {
    {255, 0, 0, 31, 0, 0, 0x00, 0x1F, 248, 0, 0},
    {0, 255, 0, 0, 31, 0, 0x03, 0xE0, 0, 248, 0},
    {0, 0, 255, 0, 0, 31, 0x7C, 0x00, 0, 0, 248},
    {255, 255, 255, 31, 31, 31, 0x7F, 0xFF, 248, 248, 248},
    {128, 128, 128, 16, 16, 16, 0x42, 0x10, 128, 128, 128},
    {8, 8, 8, 1, 1, 1, 0x04, 0x21, 8, 8, 8},
    {7, 7, 7, 0, 0, 0, 0x00, 0x00, 0, 0, 0},
    {200, 100, 50, 25, 12, 6, 0x19, 0x99, 200, 96, 48},
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const Worked& w, std::ostream* out) { *out << w.red << ',' << w.green << ',' << w.blue; }

class WorkedExample : public ::testing::TestWithParam<Worked> {};

TEST_P(WorkedExample, ReducesPacksAndDecodes)
{
    const Worked& w = GetParam();
    const int i = 5;
    IntSlots rs{}, gs{}, bs{};
    getcolor(w.red, w.green, w.blue, i, rs, gs, bs);
    EXPECT_EQ(rs[i], w.red5);
    EXPECT_EQ(gs[i], w.green5);
    EXPECT_EQ(bs[i], w.blue5);

    const int high = makesnes1(rs[i], gs[i], bs[i], i, 0, 0);
    const int low = makesnes2(rs[i], gs[i], bs[i], i, 0, high);
    EXPECT_EQ(high & 0xFF, w.high);
    EXPECT_EQ(low & 0xFF, w.low);
    EXPECT_EQ(high, static_cast<std::int8_t>(w.high)) << "bytes come back as signed values";
    EXPECT_EQ(low, static_cast<std::int8_t>(w.low));

    IntSlots dr{}, dg{}, db{};
    getcolor(low, high, i, dr, dg, db);
    EXPECT_EQ(dr[i], w.dred);
    EXPECT_EQ(dg[i], w.dgreen);
    EXPECT_EQ(db[i], w.dblue);
    EXPECT_EQ(makehex(dr[i], i, 0) & 0xFF, w.dred);
}

INSTANTIATE_TEST_SUITE_P(Colours, WorkedExample, ::testing::ValuesIn(kWorked));

TEST(BitHelpers, TestAndSetSingleBits)
{
    EXPECT_EQ(createbit(), 1);
    EXPECT_EQ(createnull(), 0);
    EXPECT_EQ(testbit(7, 0x80), -128);
    EXPECT_EQ(testbit(6, 0xFF), 64);
    EXPECT_EQ(testbit(0, 257), 1) << "only the low 8 bits of the byte count";
    EXPECT_EQ(testbit(3, 0xF7), 0);
    EXPECT_EQ(testbit(8, 0xFFFF), 0);
    EXPECT_EQ(testbit(31, -1), 0);
    EXPECT_EQ(setbit(0, 7), -128);
    EXPECT_EQ(setbit(0x10, 0), 0x11);
    EXPECT_EQ(setbit(0x10, 9), 0x10);
    EXPECT_EQ(setbit(-56, 0), -55) << "200 passed as -56 is the bit pattern of 200";
}

TEST(Reduction, KeepsTheTopFiveBits)
{
    const struct {
        int byte;
        int reduced;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {247, 30}, {248, 31}, {255, 31}, {-56, 25}};
    for (const auto& c : cases) {
        IntSlots rs{}, gs{}, bs{};
        getcolor(c.byte, c.byte, c.byte, 15, rs, gs, bs);
        EXPECT_EQ(rs[15], c.reduced) << c.byte;
        EXPECT_EQ(gs[15], c.reduced) << c.byte;
        EXPECT_EQ(bs[15], c.reduced) << c.byte;
    }
}

TEST(Reduction, AddsIntoItsSlot)
{
    IntSlots rs{}, gs{}, bs{};
    rs[0] = 8;
    getcolor(16, 0, 0, 0, rs, gs, bs);
    // The 8 in the slot is added before the reduction: (8 + 16) / 8 is 3, where 16 alone would
    // give 2. That is why the other tests start from zeroed slots.
    EXPECT_EQ(rs[0], 3);
    EXPECT_EQ(rs[1], 0);
}

TEST(Packing, LimitsChannelsAndIgnoresTheRest)
{
    EXPECT_EQ(makesnes1(0, 0, 40, 0, 0, 0), 0x7C) << "blue above 31 counts as 31";
    EXPECT_EQ(makesnes1(0, -3, 0, 0, 0, 0), 0) << "a negative channel sets no bit";
    EXPECT_EQ(makesnes2(99, 99, 0, 0, 0, 0), static_cast<std::int8_t>(0xFF));
    for (int i = 0; i < kColours; ++i) {
        // 31 << 2 | 31 >> 3: the five blue bits above the top two green ones.
        EXPECT_EQ(makesnes1(31, 31, 31, i, i * 17, -i), 0x7F) << "bit 15 is never set";
        EXPECT_EQ(makesnes2(31, 31, 31, i, -i, i * 9), static_cast<std::int8_t>(0xFF));
    }
}

TEST(Decoding, IgnoresBit15)
{
    const struct {
        int word, red, green, blue;
    } cases[] = {{0xFFFF, 248, 248, 248},
                 {0x7FFF, 248, 248, 248},
                 {0x8000, 0, 0, 0},
                 {0x1234, 160, 136, 32},
                 {0x7C1F, 248, 0, 248}};
    for (const auto& c : cases) {
        IntSlots rs{}, gs{}, bs{};
        getcolor(c.word & 0xFF, c.word >> 8, 3, rs, gs, bs);
        EXPECT_EQ(rs[3], c.red) << std::hex << c.word;
        EXPECT_EQ(gs[3], c.green) << std::hex << c.word;
        EXPECT_EQ(bs[3], c.blue) << std::hex << c.word;
    }
}

TEST(Makehex, SetsTheBitsOfTheValue)
{
    EXPECT_EQ(makehex(248, 0, 0), -8);
    // Values above 255 count as 255, which is -1 as a signed byte; a negative value sets no bit.
    EXPECT_EQ(makehex(256, 0, 0), -1);
    EXPECT_EQ(makehex(1000, 0, 0), -1);
    EXPECT_EQ(makehex(-1, 0, 0), 0);
    EXPECT_EQ(makehex(0x21, 9, 0x40), 0x61);
}

} // namespace
