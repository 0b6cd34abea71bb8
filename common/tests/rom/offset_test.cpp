/*
 * Checks how parseoffset of the rom code turns an argument into a file offset or a SNES address,
 * or into an OffsetProblem. The table covers plain offsets and refusals, a separate test the
 * bank:address form, and the last one the wording that offsetmessage gives to a problem. Nothing
 * is printed here: whether a conversion took place is read from the hexadecimal flag of the
 * outcome.
 */
#include "rom/offset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The messages are spelled out in full, so a change of wording in offsetmessage has to be repeated
// here. The two literals join into one string whose only line break is the \n.
const std::string kMalformed =
    "The offset is no number: give it in decimal digits (32256), or as a lower-case x, h or $\n"
    "and hexadecimal digits (x7E00, h7e00, $7E00).";
const std::string kNegative = "The offset lies before the start of the rom.";
const std::string kTooLarge = "The offset is too large: the largest offset is 2147483647 (x7FFFFFFF).";

struct OffsetCase {
    const char* argument;
    std::int64_t offset; // of an accepted one
    bool hexadecimal;    // "Offset-conversion done." is printed
    OffsetProblem problem;
};

// The prefix 0x is accepted alone, but must be followed directly by digits: 0x-7E00 is malformed,
// while x-10 is read as a number and refused as negative. With a colon the form is strict: one or
// two hexadecimal digits for the bank, four after it, and no prefix but $. So $C2:A34 and
// $1C2:A343 are malformed, whereas $C2A343 without a colon is the plain offset 12755779.
const OffsetCase kOffsets[] = {
    {"32256", 32256, false, OffsetProblem::none},
    {"x7E00", 32256, true, OffsetProblem::none},
    {"h7e00", 32256, true, OffsetProblem::none},
    {"$7E00", 32256, true, OffsetProblem::none},
    {"$0x7E00", 32256, true, OffsetProblem::none},
    {"x0X7e00", 32256, true, OffsetProblem::none},
    {"  32256", 32256, false, OffsetProblem::none},
    {"+32256", 32256, false, OffsetProblem::none},
    {"x +7E00", 32256, true, OffsetProblem::none},
    {"x0000000000000007E00", 32256, true, OffsetProblem::none}, // 20 characters
    {"0", 0, false, OffsetProblem::none},
    {"x0", 0, true, OffsetProblem::none},
    {"2147483647", 2147483647, false, OffsetProblem::none},
    {"x7FFFFFFF", 2147483647, true, OffsetProblem::none},
    {"0x7E00", 32256, true, OffsetProblem::none},
    {"0X7e00", 32256, true, OffsetProblem::none},
    {"$C2A343", 0xC2A343, true, OffsetProblem::none}, // no colon: an offset in the file
    {"0x80000000", 0, true, OffsetProblem::toolarge},
    // Not a number as a whole: refused before any conversion is reported.
    {"0x", 0, false, OffsetProblem::malformed},
    {"0x-7E00", 0, false, OffsetProblem::malformed},
    {"0x7E00G", 0, false, OffsetProblem::malformed},
    {"0x0x7E00", 0, false, OffsetProblem::malformed},
    {"00x7E00", 0, false, OffsetProblem::malformed},
    {"$C2:A34", 0, false, OffsetProblem::malformed},
    {"$C2:A3434", 0, false, OffsetProblem::malformed},
    {"$1C2:A343", 0, false, OffsetProblem::malformed},
    {"$:A343", 0, false, OffsetProblem::malformed},
    {"xC2:A343", 0, false, OffsetProblem::malformed},
    {"$G2:A343", 0, false, OffsetProblem::malformed},
    {"7E00", 0, false, OffsetProblem::malformed},
    {"X7E00", 0, false, OffsetProblem::malformed},
    {"H7E00", 0, false, OffsetProblem::malformed},
    {"x", 0, false, OffsetProblem::malformed},
    {"$", 0, false, OffsetProblem::malformed},
    {"x0x", 0, false, OffsetProblem::malformed},
    {"x7E00G1", 0, false, OffsetProblem::malformed},
    {"x00000000000000007E00", 0, false, OffsetProblem::malformed}, // 21 characters
    {"", 0, false, OffsetProblem::malformed},
    {"abc", 0, false, OffsetProblem::malformed},
    {"  12z", 0, false, OffsetProblem::malformed},
    {"32256 ", 0, false, OffsetProblem::malformed},
    {"-", 0, false, OffsetProblem::malformed},
    // Numbers that are no position of a ROM.
    {"-16", 0, false, OffsetProblem::negative},
    {"x-10", 0, true, OffsetProblem::negative},
    {"-3000000000", 0, false, OffsetProblem::negative},
    {"-99999999999999999999999", 0, false, OffsetProblem::negative},
    {"x-FFFFFFFFFFFFFFFFFF", 0, true, OffsetProblem::negative},
    {"2147483648", 0, false, OffsetProblem::toolarge},
    {"x80000000", 0, true, OffsetProblem::toolarge},
    {"99999999999999999999999", 0, false, OffsetProblem::toolarge},
};

void PrintTo(const OffsetCase& c, std::ostream* out) { *out << '"' << c.argument << '"'; }

class ParseOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ParseOffset, AcceptsWholeNumbersOnly)
{
    const OffsetCase& c = GetParam();
    const Outcome<OffsetArgument, OffsetProblem> offset = parseoffset(c.argument);
    EXPECT_EQ(offset.problem, c.problem);
    // The flag is compared for refused rows too: x-10 and x80000000 were converted before their
    // range was judged, while 0x never was, being malformed.
    EXPECT_EQ(offset.value.hexadecimal, c.hexadecimal);
    // The offset of a refused row is a mere filler 0 and is not compared.
    if (offset.ok()) {
        EXPECT_EQ(offset.value.value, c.offset);
    }
}

// The prefix makes this suite Arguments/ParseOffset, so it does not clash with the plain
// ParseOffset suite below, which has another fixture.
INSTANTIATE_TEST_SUITE_P(Arguments, ParseOffset, ::testing::ValuesIn(kOffsets));

TEST(ParseOffset, TakesSnesAddressesWithAColon)
{
    // The bank goes above the low 16 bits: C2:A343 is 0xC2 * 0x10000 + 0xA343 = 0xC2A343. The $ is
    // optional, letters may be of either case, and a bank of one digit counts as if padded, so
    // $0:8000 is 0x008000.
    const struct {
        const char* argument;
        std::uint32_t address;
    } cases[] = {
        {"$C2:A343", 0xC2A343}, {"C2:A343", 0xC2A343},  {"$0:8000", 0x008000},
        {"7e:2000", 0x7E2000},  {"$00:9001", 0x009001},
    };
    for (const auto& c : cases) {
        const Outcome<OffsetArgument, OffsetProblem> offset = parseoffset(c.argument);
        EXPECT_TRUE(offset.ok()) << c.argument;
        EXPECT_TRUE(offset.value.isaddress) << c.argument;
        EXPECT_TRUE(offset.value.hexadecimal) << c.argument;
        EXPECT_EQ(offset.value.address, c.address) << c.argument;
    }
    // Four hexadecimal digits after an x are still an offset; without a colon nothing is marked as
    // an address.
    EXPECT_FALSE(parseoffset("x1001").value.isaddress);
}

TEST(OffsetMessage, SaysWhatIsWrong)
{
    EXPECT_EQ(offsetmessage(OffsetProblem::malformed), kMalformed);
    EXPECT_EQ(offsetmessage(OffsetProblem::negative), kNegative);
    EXPECT_EQ(offsetmessage(OffsetProblem::toolarge), kTooLarge);
}

} // namespace
