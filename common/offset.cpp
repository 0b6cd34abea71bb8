#include "offset.h"

#include "texts.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A hexadecimal argument counts up to its 20th character, marker included.
constexpr std::size_t kHexCharacters = 20;

bool ishexmarker(char c) { return c == 'x' || c == 'h' || c == '$'; }

} // namespace

OffsetArgument parseoffset(const std::string& text)
{
    if (text.empty() || !ishexmarker(text[0])) {
        return {std::strtoll(text.c_str(), nullptr, 10), false};
    }
    const std::string digits = text.substr(1, kHexCharacters - 1);
    return {std::strtoll(digits.c_str(), nullptr, 16), true};
}

const char* reportoffset(const OffsetArgument& offset)
{
    if (offset.hexadecimal) {
        std::fputs(kOffsetConverted, stdout);
    }
    if (offset.value < -kLargestOffset - 1 || offset.value > kLargestOffset) {
        return kOffsetTooLarge;
    }
    if (offset.value < 0) {
        return kOffsetNegative;
    }
    return nullptr;
}
