// RetroArch's wrappings of a core's state: RZIP's compressed chunks and
// RASTATE's tagged blocks.
#include "formats/states/states.h"

#include "formats/inflate.h"
#include "formats/littleendian.h"

#include <algorithm>

namespace states {

namespace {

// Takes off the containers that RetroArch puts around a core's state and hands back the bytes
// inside, or a problem with an empty string. unrzipped inflates and joins the chunks up to the end
// of the file and holds the sum against the declared total; unrastated walks the blocks to the
// first "MEM " and copies out its data.
constexpr std::size_t kRzipHeader = 20;
constexpr std::size_t kRastateBlockHeader = 8;
constexpr std::size_t kRastateAlign = 8;

} // namespace

Unwrapped unrzipped(const std::string& bytes)
{
    if (bytes.size() < kRzipHeader) {
        return {MemoryProblem::rzip, {}};
    }
    const std::uint32_t chunk = getlittle(bytes, 8, 4);
    // The high half is widened before the shift, which a 32-bit value could not take.
    const std::uint64_t total = getlittle(bytes, 12, 4) | std::uint64_t{getlittle(bytes, 16, 4)} << 32;
    if (total > kLargestState || chunk == 0) {
        return {MemoryProblem::rzip, {}};
    }
    std::string out;
    std::size_t at = kRzipHeader;
    // In the web page the chunks that the browser has not inflated yet are
    // all asked for in this run (formats/inflate_browser.cpp).
    bool unanswered = false;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) {
            return {MemoryProblem::rzip, {}};
        }
        const std::uint32_t length = getlittle(bytes, at, 4);
        at += 4;
        if (bytes.size() - at < length) {
            return {MemoryProblem::rzip, {}};
        }
        const Outcome<std::string, InflateProblem> piece =
            inflatestream(bytes.substr(at, length), Wrapping::zlib, std::min<std::size_t>(chunk, kLargestState));
        if (piece.problem == InflateProblem::unanswered) {
            unanswered = true;
            at += length;
            continue;
        }
        if (!piece.ok() || out.size() + piece.value.size() > total) {
            return {MemoryProblem::rzip, {}};
        }
        out += piece.value;
        at += length;
    }
    // A file with no chunks passes if its declared total is 0.
    if (unanswered || out.size() != total) {
        return {MemoryProblem::rzip, {}};
    }
    return {MemoryProblem::none, out};
}

Unwrapped unrastated(const std::string& bytes)
{
    // Needs at least 8 bytes from the caller; they are stepped over unread.
    std::size_t at = 8;
    while (bytes.size() - at >= kRastateBlockHeader) {
        const std::string tag = bytes.substr(at, 4);
        const std::size_t length = getlittle(bytes, at + 4, 4);
        const std::size_t data = at + kRastateBlockHeader;
        if (tag == "END ") {
            break;
        }
        if (bytes.size() - data < length) {
            return {MemoryProblem::rastatecut, {}};
        }
        if (tag == "MEM ") {
            return {MemoryProblem::none, bytes.substr(data, length)};
        }
        // A length of 5 takes up 8 bytes, and 8 stays 8. Capping this at what is left admits a
        // last block without padding and keeps `at` within the string, on which the unsigned
        // subtractions rest.
        const std::size_t padded = (length + kRastateAlign - 1) / kRastateAlign * kRastateAlign;
        at = data + std::min(padded, bytes.size() - data);
    }
    return {MemoryProblem::rastate, {}};
}

} // namespace states
