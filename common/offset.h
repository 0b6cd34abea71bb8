// The offset argument of magpie and weaver: a byte position counted from the
// first byte of the ROM image, with no header handling.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::int64_t kLargestOffset = 2147483647;

struct OffsetArgument {
    // The whole argument is a number.
    bool wellformed;
    // Given in hexadecimal, after a lower-case x, h or $.
    bool hexadecimal;
    std::int64_t value;
};

// Decimal digits, or a lower-case x, h or $ and hexadecimal digits, of which
// the first 20 characters count; leading white space, a sign and, after the
// marker, a 0x are allowed. Anything else in the argument (0x7E00, 7E00,
// X7E00, x, x7E00G1, an empty one) makes it malformed.
OffsetArgument parseoffset(const std::string& text);

// Prints "Offset-conversion done.\n" for a well-formed hexadecimal offset, as
// the tools always have, and returns the message for an offset that is
// malformed or no position of a ROM (0 to kLargestOffset), or nullptr.
const char* reportoffset(const OffsetArgument& offset);
