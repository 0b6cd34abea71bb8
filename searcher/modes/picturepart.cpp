/*
 * Turns the geometry text of a request into a rectangle checked against the picture's sides, and
 * words the refusals of pictures and of such texts. parsepart tells a malformed text from a part
 * that is outside; partmessage takes that problem with the same text and sides. picturemessage
 * finds its text in a table that also says which values fill it.
 */
#include "modes/picturepart.h"

#include "console/messages.h"
#include "console/texts.h"
#include "kestreltexts.h"

#include <charconv>
#include <cstdint>

using namespace kestrel;

namespace {

enum class PictureFields {
    name,
    sides, // and the largest sides
};
constexpr Message<PictureProblem, PictureFields> kPictureMessages[] = {
    {PictureProblem::notpicture, kNoPicture, PictureFields::name},
    {PictureProblem::sixteenbit, kSixteenBits, PictureFields::name},
    {PictureProblem::toolarge, kPictureTooBig, PictureFields::sides},
};
static_assert(messagetable(kPictureMessages, PictureProblem::toolarge));

} // namespace

std::string picturemessage(const std::string& name, PictureProblem problem)
{
    const auto& message = messageof(kPictureMessages, problem);
    return message.fields == PictureFields::sides ? textf(message.text, name.c_str(), kLargestSide, kLargestSide)
                                                  : textf(message.text, name.c_str());
}

Outcome<PicturePart, PartProblem> parsepart(const std::string& text, int width, int height)
{
    // 16x8 becomes 16x8+0+0; 16x8+4 has a plus already, stays as it is and fails at its third
    // number, which no plus follows.
    const std::string geometry = text.find('+') == std::string::npos ? text + "+0+0" : text;
    PicturePart part;
    const char* at = geometry.data();
    const char* const end = geometry.data() + geometry.size();
    const auto number = [&at, end](int& value, char after) {
        const std::from_chars_result read = std::from_chars(at, end, value);
        // from_chars takes a leading minus, so the sign is turned away here; a number too large
        // for an int fails by its ec.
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
    // Added in 64 bits, as both numbers may be near the largest int. A part may end right at the
    // edge: x 240 and width 16 fit a width of 256.
    const bool inside = std::int64_t{part.x} + part.width <= width && std::int64_t{part.y} + part.height <= height;
    return {inside ? PartProblem::none : PartProblem::outside, part};
}

std::string partmessage(const std::string& text, int width, int height, PartProblem problem)
{
    return problem == PartProblem::malformed ? textf(kPartMalformed, text.c_str())
                                             : textf(kPartOutside, text.c_str(), width, height);
}
