/*
 * Runs the rows of kOffsets through parseoffset and then reportoffset, which prints the conversion
 * line when it is due and returns the error text, or null for an accepted offset. Standard output
 * is captured around the second call alone. A refused row may still expect the conversion line,
 * since output and error are checked independently.
 */
#include "offset.h"

#include "texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kAccepted = nullptr;

struct OffsetCase {
    const char* argument;
    std::int64_t offset; // of an accepted one
    bool hexadecimal;    // "Offset-conversion done." is printed
    const char* error;
};

// x7E00 is 7 * 4096 + 14 * 256 = 32256. The largest accepted value is 2147483647; one more is too
// large, and numbers beyond 64 bits must still be refused by their sign instead of wrapping round.
// A bare 0x is refused here, though it may follow x or $.
const OffsetCase kOffsets[] = {
    {"32256", 32256, false, kAccepted},
    {"x7E00", 32256, true, kAccepted},
    {"h7e00", 32256, true, kAccepted},
    {"$7E00", 32256, true, kAccepted},
    {"$0x7E00", 32256, true, kAccepted},
    {"x0X7e00", 32256, true, kAccepted},
    {"  32256", 32256, false, kAccepted},
    {"+32256", 32256, false, kAccepted},
    {"x +7E00", 32256, true, kAccepted},
    {"x0000000000000007E00", 32256, true, kAccepted}, // 20 characters
    {"0", 0, false, kAccepted},
    {"x0", 0, true, kAccepted},
    {"2147483647", 2147483647, false, kAccepted},
    {"x7FFFFFFF", 2147483647, true, kAccepted},
    // Not a number as a whole: refused before any conversion is reported.
    {"0x7E00", 0, false, kOffsetMalformed},
    {"7E00", 0, false, kOffsetMalformed},
    {"X7E00", 0, false, kOffsetMalformed},
    {"H7E00", 0, false, kOffsetMalformed},
    {"x", 0, false, kOffsetMalformed},
    {"$", 0, false, kOffsetMalformed},
    {"x0x", 0, false, kOffsetMalformed},
    {"x7E00G1", 0, false, kOffsetMalformed},
    {"x00000000000000007E00", 0, false, kOffsetMalformed}, // 21 characters
    {"", 0, false, kOffsetMalformed},
    {"abc", 0, false, kOffsetMalformed},
    {"  12z", 0, false, kOffsetMalformed},
    {"32256 ", 0, false, kOffsetMalformed},
    {"-", 0, false, kOffsetMalformed},
    // Numbers that are no position of a ROM.
    {"-16", 0, false, kOffsetNegative},
    {"x-10", 0, true, kOffsetNegative},
    {"-3000000000", 0, false, kOffsetNegative},
    {"-99999999999999999999999", 0, false, kOffsetNegative},
    {"x-FFFFFFFFFFFFFFFFFF", 0, true, kOffsetNegative},
    {"2147483648", 0, false, kOffsetTooLarge},
    {"x80000000", 0, true, kOffsetTooLarge},
    {"99999999999999999999999", 0, false, kOffsetTooLarge},
};

// GoogleTest finds this through the argument's type and uses it to show the row, in place of a
// dump of the struct's bytes.
void PrintTo(const OffsetCase& c, std::ostream* out) { *out << '"' << c.argument << '"'; }

class ParseOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ParseOffset, AcceptsWholeNumbersOnly)
{
    const OffsetCase& c = GetParam();
    const OffsetArgument offset = parseoffset(c.argument);
    ::testing::internal::CaptureStdout();
    const char* error = reportoffset(offset);
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.hexadecimal ? "Offset-conversion done.\n" : "");
    if (c.error == kAccepted) {
        // The message is streamed only when the check fails, so a null pointer never reaches the
        // stream.
        EXPECT_EQ(error, nullptr) << error;
        EXPECT_EQ(offset.value, c.offset);
    } else {
        EXPECT_STREQ(error, c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, ParseOffset, ::testing::ValuesIn(kOffsets));

} // namespace
