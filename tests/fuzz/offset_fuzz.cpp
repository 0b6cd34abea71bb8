// The offset argument, against a plain description of what is a number.
#include "offset.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

bool isdigitin(char c, int base)
{
    return base == 10 ? std::isdigit(static_cast<unsigned char>(c)) != 0
                      : std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Blanks, a sign, after a hexadecimal marker an optional 0x before a digit,
// then one digit at least, up to the end.
bool wholenumber(const std::string& text)
{
    const bool hexadecimal = !text.empty() && (text[0] == 'x' || text[0] == 'h' || text[0] == '$');
    if (hexadecimal && text.size() > 20) {
        return false;
    }
    const int base = hexadecimal ? 16 : 10;
    std::size_t k = hexadecimal ? 1 : 0;
    while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k])) != 0) {
        ++k;
    }
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        ++k;
    }
    if (hexadecimal && k + 2 < text.size() && text[k] == '0' && (text[k + 1] == 'x' || text[k + 1] == 'X') &&
        isdigitin(text[k + 2], 16)) {
        k += 2;
    }
    const std::size_t digits = k;
    while (k < text.size() && isdigitin(text[k], base)) {
        ++k;
    }
    return k > digits && k == text.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An argument ends at its first zero byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    const Outcome<OffsetArgument, OffsetProblem> offset = parseoffset(text);
    const bool wellformed = offset.problem != OffsetProblem::malformed;
    if (wellformed != wholenumber(text)) {
        std::abort();
    }
    const std::int64_t value = offset.value.value;
    if (offset.ok() != (wellformed && value >= 0 && value <= kLargestOffset)) {
        std::abort();
    }
    return 0;
}
