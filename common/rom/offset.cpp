/*
 * Turns the text of an offset argument into a number or an SNES address, and its problems into
 * messages. parseoffset tries the address form first, then 0x, then decimal, then the
 * one-character markers; the number forms all end in convert, which judges the range. A value out
 * of range is returned along with its problem, so callers can still see that it was hexadecimal.
 */
#include "rom/offset.h"

#include "console/messages.h"
#include "console/texts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// A hexadecimal argument counts up to its 20th character, marker included:
// a longer one cannot be read whole.
constexpr std::size_t kHexCharacters = 20;

// An upper-case X is no marker by itself, so X7E00 goes to the decimal conversion and fails there.
bool ishexmarker(char c) { return c == 'x' || c == 'h' || c == '$'; }

// The number that all of `digits` spells in `base`; values beyond 64 bits
// keep their sign.
Outcome<OffsetArgument, OffsetProblem> convert(const std::string& digits, int base)
{
    char* end = nullptr;
    // strtoll stops at the largest or smallest 64-bit value on overflow, so a huge number still
    // ends as toolarge or negative below.
    const std::int64_t value = std::strtoll(digits.c_str(), &end, base);
    // Both tests are needed: the first catches text without digits, the second a rest such as the
    // a in 12a.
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

// Whether all of `text` from `at` on, `length` characters, are hexadecimal digits.
bool hexdigits(const std::string& text, std::size_t at, std::size_t length)
{
    // The size test comes first and keeps the iterators inside the text. A length of 0 passes, so
    // callers that need a digit must check for it.
    return text.size() >= at + length &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                       text.begin() + static_cast<std::ptrdiff_t>(at + length),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "$BB:AAAA" or "BB:AAAA", the bank of one or two digits.
Outcome<std::uint32_t> snesaddressof(const std::string& text)
{
    constexpr std::size_t kAddressDigits = 4;
    const std::size_t start = !text.empty() && text[0] == '$' ? 1 : 0;
    const std::size_t colon = text.find(':');
    // Without a colon the bank length becomes 0, which the next test rejects before it uses colon.
    // With a leading $ the colon is at 1 or later, so the subtraction cannot wrap.
    const std::size_t bank = colon == std::string::npos ? 0 : colon - start;
    if (bank < 1 || bank > 2 || !hexdigits(text, start, bank) || text.size() != colon + 1 + kAddressDigits ||
        !hexdigits(text, colon + 1, kAddressDigits)) {
        return {Unexplained::failed, 0};
    }
    const auto value = [&text](std::size_t at, std::size_t length) {
        return static_cast<std::uint32_t>(std::stoul(text.substr(at, length), nullptr, 16));
    };
    // For $C2:A343 start is 1 and colon is 3, which gives 0xC2 << 16 | 0xA343 = 0xC2A343.
    return {Unexplained::none, value(start, bank) << 16 | value(colon + 1, kAddressDigits)};
}

} // namespace

Outcome<OffsetArgument, OffsetProblem> parseoffset(const std::string& text)
{
    // Tried before the markers, since $C2:A343 also begins with one and would end as malformed
    // there.
    const Outcome<std::uint32_t> address = snesaddressof(text);
    if (address.ok()) {
        OffsetArgument argument;
        argument.hexadecimal = true;
        argument.isaddress = true;
        argument.address = address.value;
        return {OffsetProblem::none, argument};
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        hexdigits(text, 2, text.size() - 2)) {
        // The 0x counts towards the 20 characters, which leaves room for 18 digits.
        return text.size() > kHexCharacters ? Outcome<OffsetArgument, OffsetProblem>{OffsetProblem::malformed, {}}
                                            : convert(text.substr(2), 16);
    }
    // Decimal text has no length limit; convert's range test covers it.
    if (text.empty() || !ishexmarker(text[0])) {
        return convert(text, 10);
    }
    if (text.size() > kHexCharacters) {
        return {OffsetProblem::malformed, {}};
    }
    return convert(text.substr(1), 16);
}

std::string addressmeant(const std::string& text)
{
    constexpr std::size_t kAddressDigits = 6;
    constexpr std::size_t kBankDigits = 2;
    if (text.size() != 1 + kAddressDigits || !ishexmarker(text[0]) || !hexdigits(text, 1, kAddressDigits)) {
        return {};
    }
    return "$" + text.substr(1, kBankDigits) + ":" + text.substr(1 + kBankDigits);
}

namespace {

enum class OffsetFields {
    none,
};
// There is no row for OffsetProblem::none, so offsetmessage is for failed arguments.
constexpr Message<OffsetProblem, OffsetFields> kOffsetMessages[] = {
    {OffsetProblem::malformed, kOffsetMalformed, OffsetFields::none},
    {OffsetProblem::negative, kOffsetNegative, OffsetFields::none},
    {OffsetProblem::toolarge, kOffsetTooLarge, OffsetFields::none},
};
static_assert(messagetable(kOffsetMessages, OffsetProblem::toolarge));

} // namespace

const char* offsetmessage(OffsetProblem problem) { return messageof(kOffsetMessages, problem).text; }
