// The offset argument, against a plain description of what is a number or
// an SNES address.
#include "rom/offset.h"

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

bool hexadecimaldigits(const std::string& text, std::size_t from, std::size_t to)
{
    if (from >= to || to > text.size()) {
        return false;
    }
    for (std::size_t k = from; k < to; ++k) {
        if (!isdigitin(text[k], 16)) {
            return false;
        }
    }
    return true;
}

// 0x or 0X and hexadecimal digits, 20 characters at most.
bool cnumber(const std::string& text)
{
    return text.size() > 2 && text.size() <= 20 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
           hexadecimaldigits(text, 2, text.size());
}

// An optional $, a bank of 1 or 2 hexadecimal digits, a colon, 4 digits.
bool snesaddress(const std::string& text)
{
    const std::size_t start = !text.empty() && text[0] == '$' ? 1 : 0;
    const std::size_t colon = text.size() >= 5 ? text.size() - 5 : 0;
    return text.size() >= 5 && text[colon] == ':' && colon > start && colon - start <= 2 &&
           hexadecimaldigits(text, start, colon) && hexadecimaldigits(text, colon + 1, text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An argument ends at its first zero byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    const Outcome<OffsetArgument, OffsetProblem> offset = parseoffset(text);
    const bool wellformed = offset.problem != OffsetProblem::malformed;
    if (wellformed != (wholenumber(text) || cnumber(text) || snesaddress(text)) ||
        offset.value.isaddress != snesaddress(text)) {
        std::abort();
    }
    const std::int64_t value = offset.value.value;
    if (offset.ok() != (wellformed && value >= 0 && value <= kLargestOffset)) {
        std::abort();
    }
    return 0;
}
