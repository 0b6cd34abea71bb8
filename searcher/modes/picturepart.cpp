#include "modes/picturepart.h"

#include "console/texts.h"
#include "kestreltexts.h"

#include <charconv>
#include <cstdint>

using namespace kestrel;

Outcome<PicturePart, PartProblem> parsepart(const std::string& text, int width, int height)
{
    const std::string geometry = text.find('+') == std::string::npos ? text + "+0+0" : text;
    PicturePart part;
    const char* at = geometry.data();
    const char* const end = geometry.data() + geometry.size();
    const auto number = [&at, end](int& value, char after) {
        const std::from_chars_result read = std::from_chars(at, end, value);
        const bool ok = read.ec == std::errc() && read.ptr != at && *at != '-' && *at != '+' &&
                        (after == '\0' ? read.ptr == end : read.ptr < end && *read.ptr == after);
        at = ok && after != '\0' ? read.ptr + 1 : read.ptr;
        return ok;
    };
    const bool ok = number(part.width, 'x') && number(part.height, '+') && number(part.x, '+') &&
                    number(part.y, '\0') && part.width > 0 && part.height > 0;
    if (!ok) {
        return {PartProblem::malformed, part};
    }
    const bool inside = std::int64_t{part.x} + part.width <= width && std::int64_t{part.y} + part.height <= height;
    return {inside ? PartProblem::none : PartProblem::outside, part};
}

std::string partmessage(const std::string& text, int width, int height, PartProblem problem)
{
    return problem == PartProblem::malformed ? textf(kPartMalformed, text.c_str())
                                             : textf(kPartOutside, text.c_str(), width, height);
}
