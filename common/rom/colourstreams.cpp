/*
 * Reads fixed-size colour records and hands each to a callback before the next stream is opened.
 * The caller's stream serves record 0 only; each later record gets a fresh one, and the first
 * failure ends the run with the earlier colours already delivered.
 */
#include "rom/colourstreams.h"

#include "colour/palette.h"
#include "console/platform.h"

#include <array>

namespace {

constexpr std::size_t kLargestRecord = 4;

} // namespace

Outcome<Done, ColourProblem> readcolours(std::FILE* file, const std::string& name, std::int64_t start, std::size_t size,
                                         const std::function<void(std::size_t, const std::uint8_t*)>& colour)
{
    std::array<std::uint8_t, kLargestRecord> bytes{};
    for (std::size_t i = 0; i < kColours; ++i) {
        // With start 100 and size 2, record 3 is read from 106.
        const std::int64_t position = start + static_cast<std::int64_t>(size * i);
        if (i > 0) {
            const Outcome<std::FILE*, FileProblem> opened = openfile(name.c_str(), "rb");
            if (!opened.ok()) {
                return {ColourProblem::unopenable, {}};
            }
            file = opened.value;
        }
        if (!seekto(file, position).ok()) {
            return {ColourProblem::unreadable, {}};
        }
        for (std::size_t k = 0; k < size; ++k) {
            const Outcome<std::uint8_t> byte = getbyte(file);
            if (!byte.ok()) {
                return {ColourProblem::unreadable, {}};
            }
            bytes[k] = byte.value;
        }
        // The buffer is reused for the next record, so the callback must copy what it wants to
        // keep; only the first size bytes belong to the record.
        colour(i, bytes.data());
    }
    // The stream of the colour after the last, as for every other colour.
    return {openfile(name.c_str(), "rb").ok() ? ColourProblem::none : ColourProblem::unopenable, {}};
}
