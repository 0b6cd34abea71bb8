/*
 * Reads kColours records of equal size from a file and hands each to a callback with its index. It
 * returns at the first failure, by which time the callback has already run for the colours before
 * it.
 */
#include "colourstreams.h"

#include "palette.h"
#include "platform.h"

#include <array>

namespace {

// The length of the buffer each record is read into, so `size` must be at most 4.
constexpr std::size_t kLargestRecord = 4;

} // namespace

Outcome<Done, ColourProblem> readcolours(std::FILE* file, const std::string& name, std::int64_t start, std::size_t size,
                                         const std::function<void(std::size_t, const std::uint8_t*)>& colour)
{
    std::array<std::uint8_t, kLargestRecord> bytes{};
    for (std::size_t i = 0; i < kColours; ++i) {
        // With start 100 and size 2, colour 3 is read from byte 106.
        const std::int64_t position = start + static_cast<std::int64_t>(size * i);
        if (i > 0) {
            file = openfile(name.c_str(), "rb");
            if (file == nullptr) {
                return {ColourProblem::unopenable, {}};
            }
        }
        if (!seekto(file, position)) {
            return {ColourProblem::unreadable, {}};
        }
        for (std::size_t k = 0; k < size; ++k) {
            if (!getbyte(file, bytes[k])) {
                return {ColourProblem::unreadable, {}};
            }
        }
        // The next colour overwrites this buffer, so the callback must copy what it keeps.
        colour(i, bytes.data());
    }
    // The stream of the colour after the last, as for every other colour.
    return {openfile(name.c_str(), "rb") != nullptr ? ColourProblem::none : ColourProblem::unopenable, {}};
}
