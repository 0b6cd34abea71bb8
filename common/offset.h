// The offset argument of magpie and weaver: a byte position counted from the
// first byte of the ROM image, with no header handling.
#pragma once

#include "outcome.h"

#include <cstdint>
#include <string>

inline constexpr std::int64_t kLargestOffset = 2147483647;

enum class OffsetProblem {
    none,
    malformed, // the argument is not a number as a whole
    negative,
    toolarge, // above kLargestOffset
};

struct OffsetArgument {
    // A well-formed number given in hexadecimal, after a lower-case x, h or
    // $: the tools report its conversion, also when it is out of range.
    bool hexadecimal = false;
    std::int64_t value = 0;
};

// Decimal digits, or a lower-case x, h or $ and hexadecimal digits, of which
// the first 20 characters count; leading white space, a sign and, after the
// marker, a 0x are allowed. Anything else in the argument (0x7E00, 7E00,
// X7E00, x, x7E00G1, an empty one) makes it malformed. A position of a ROM
// lies from 0 to kLargestOffset.
Outcome<OffsetArgument, OffsetProblem> parseoffset(const std::string& text);

// The message of an offset that is no position of a ROM.
const char* offsetmessage(OffsetProblem problem);
