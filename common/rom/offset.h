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
    // $ or a 0x, or an SNES address: the tools report its conversion, also
    // when it is out of range.
    bool hexadecimal = false;
    std::int64_t value = 0;
    // An SNES address, which the ROM's mapping turns into an offset: its
    // bank in bits 16-23.
    bool isaddress = false;
    std::uint32_t address = 0;
};

// Decimal digits, or a lower-case x, h or $ and hexadecimal digits, of which
// the first 20 characters count; leading white space, a sign and, after the
// marker, a 0x are allowed. Also 0x or 0X and hexadecimal digits, as C
// writes them; and an SNES address: a bank of 1 or 2 hexadecimal digits, a
// colon and an address of 4 ($C2:A343, C2:A343, $0:8000). Anything else in
// the argument (7E00, X7E00, x, x7E00G1, $C2A343, an empty one) makes it
// malformed. A position of a ROM lies from 0 to kLargestOffset.
Outcome<OffsetArgument, OffsetProblem> parseoffset(const std::string& text);

// The SNES address that a hexadecimal offset of six digits without its colon
// may have meant ($C074E8 for $C0:74E8), as text; empty for any other.
std::string addressmeant(const std::string& text);

// The message of an offset that is no position of a ROM.
const char* offsetmessage(OffsetProblem problem);
