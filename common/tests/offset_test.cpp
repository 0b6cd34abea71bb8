#include "offset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OffsetCase {
    const char* argument;
    std::int64_t offset;
    bool hexadecimal;
};

const OffsetCase kOffsets[] = {
    {"32256", 32256, false},
    {"x7E00", 32256, true},
    {"h7e00", 32256, true},
    {"$7E00", 32256, true},
    {"0x7E00", 0, false},
    {"X7E00", 0, false},
    {"H7E00", 0, false},
    {"x", 0, true},
    {"$0x7E00", 32256, true},
    {"x7E00G1", 32256, true},
    {"x00000000000000000001F", 0, true}, // only 20 characters count
    {"x0000000000000000001F", 1, true},
    {"", 0, false},
    {"abc", 0, false},
    {"  12z", 12, false},
    {"-16", -16, false},
    {"x-10", -16, true},
    {"2147483647", 2147483647, false},
    {"x7FFFFFFF", 2147483647, true},
    {"4294967296", 4294967296, false},
    {"x1FFFFFFFF", 0x1FFFFFFFF, true},
};

void PrintTo(const OffsetCase& c, std::ostream* out) { *out << '"' << c.argument << '"'; }

class ParseOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ParseOffset, ConvertsAndReportsHexadecimal)
{
    const OffsetCase& c = GetParam();
    const OffsetArgument offset = parseoffset(c.argument);
    EXPECT_EQ(offset.value, c.offset);
    EXPECT_EQ(offset.hexadecimal, c.hexadecimal);
    ::testing::internal::CaptureStdout();
    reportoffset(offset);
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.hexadecimal ? "Offset-conversion done.\n" : "");
}

INSTANTIATE_TEST_SUITE_P(Arguments, ParseOffset, ::testing::ValuesIn(kOffsets));

} // namespace
