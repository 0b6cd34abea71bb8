#include "offset.h"

#include "texts.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A hexadecimal argument counts up to its 20th character, marker included:
// a longer one cannot be read whole.
constexpr std::size_t kHexCharacters = 20;

bool ishexmarker(char c) { return c == 'x' || c == 'h' || c == '$'; }

// The number that all of `digits` spells in `base`; values beyond 64 bits
// keep their sign.
OffsetArgument convert(const std::string& digits, int base, bool hexadecimal)
{
    char* end = nullptr;
    const std::int64_t value = std::strtoll(digits.c_str(), &end, base);
    const bool whole = end != digits.c_str() && *end == '\0';
    return {whole, hexadecimal, value};
}

} // namespace

OffsetArgument parseoffset(const std::string& text)
{
    if (text.empty() || !ishexmarker(text[0])) {
        return convert(text, 10, false);
    }
    if (text.size() > kHexCharacters) {
        return {false, true, 0};
    }
    return convert(text.substr(1), 16, true);
}

const char* reportoffset(const OffsetArgument& offset)
{
    if (!offset.wellformed) {
        return kOffsetMalformed;
    }
    if (offset.hexadecimal) {
        std::fputs(kOffsetConverted, stdout);
    }
    if (offset.value < 0) {
        return kOffsetNegative;
    }
    if (offset.value > kLargestOffset) {
        return kOffsetTooLarge;
    }
    return nullptr;
}
