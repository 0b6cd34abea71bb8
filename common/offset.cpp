#include "offset.h"

#include "texts.h"

#include <cstdlib>

namespace {

// A hexadecimal argument counts up to its 20th character, marker included:
// a longer one cannot be read whole.
constexpr std::size_t kHexCharacters = 20;

bool ishexmarker(char c) { return c == 'x' || c == 'h' || c == '$'; }

// The number that all of `digits` spells in `base`; values beyond 64 bits
// keep their sign.
Outcome<OffsetArgument, OffsetProblem> convert(const std::string& digits, int base)
{
    char* end = nullptr;
    const std::int64_t value = std::strtoll(digits.c_str(), &end, base);
    // Rejects text with no digits at all, the empty string included, and text with anything after
    // them, such as 12k.
    if (end == digits.c_str() || *end != '\0') {
        return {OffsetProblem::malformed, {}};
    }
    const OffsetArgument offset{base == 16, value};
    if (value < 0) {
        return {OffsetProblem::negative, offset};
    }
    if (value > kLargestOffset) {
        return {OffsetProblem::toolarge, offset};
    }
    return {OffsetProblem::none, offset};
}

} // namespace

Outcome<OffsetArgument, OffsetProblem> parseoffset(const std::string& text)
{
    if (text.empty() || !ishexmarker(text[0])) {
        return convert(text, 10);
    }
    if (text.size() > kHexCharacters) {
        return {OffsetProblem::malformed, {}};
    }
    return convert(text.substr(1), 16);
}

const char* offsetmessage(OffsetProblem problem)
{
    // `none` shares the text for too large an offset, so a call makes sense only for a refused
    // one.
    switch (problem) {
    case OffsetProblem::malformed:
        return kOffsetMalformed;
    case OffsetProblem::negative:
        return kOffsetNegative;
    case OffsetProblem::toolarge:
    case OffsetProblem::none:
        break;
    }
    return kOffsetTooLarge;
}
