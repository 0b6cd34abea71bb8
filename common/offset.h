// The offset argument of magpie and weaver: a byte position counted from the
// first byte of the ROM image, with no header handling.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::int64_t kLargestOffset = 2147483647;

struct OffsetArgument {
    std::int64_t value;
    // Given in hexadecimal, after a lower-case x, h or $.
    bool hexadecimal;
};

// Decimal, or hexadecimal after a lower-case x, h or $ as the first
// character, of which the first 20 characters count. The conversion stops at
// the first character that is not a digit; no digits give 0.
OffsetArgument parseoffset(const std::string& text);

// Prints "Offset-conversion done.\n" for a hexadecimal offset, as the tools
// always have, and returns the message for an offset that is no position of
// a ROM (0 to kLargestOffset), or nullptr.
const char* reportoffset(const OffsetArgument& offset);
