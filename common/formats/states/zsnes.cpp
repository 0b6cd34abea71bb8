// ZSNES's states (1.51's layout).
#include "formats/states/states.h"

#include "console/texts.h"
#include "formats/littleendian.h"

#include <algorithm>

namespace states {

// The checks run from the version to the length to single fields, and the first that fails decides
// the refusal; colours are taken only once all have passed.
Read readzsnes(const std::string& bytes)
{
    constexpr const char* kVersions[] = {"143", "0.6"};
    constexpr std::size_t kVersionLength = 3;
    constexpr std::size_t kBrightness = 78;
    constexpr std::size_t kForcedBlank = 80;
    constexpr std::size_t kCgramAddress = 177;
    constexpr std::size_t kColours = 1560;
    constexpr std::size_t kShortest = 3091 + 131072 + 65536;
    constexpr unsigned kBrightest = 15;
    constexpr unsigned kBlanked = 0x80;
    constexpr unsigned kLastCgramAddress = 0x1FF;
    // The three characters right after the signature, bytes 23 to 25. A file that ends within them
    // gives a shorter text, which matches no version and is refused as such, not as cut short.
    const std::string version = fieldtext(bytes, kZstSignature.size(), kVersionLength);
    if (std::none_of(std::begin(kVersions), std::end(kVersions), [&](const char* v) { return version == v; })) {
        return refused(MemoryProblem::zsnes, 0, textf(kZstVersion, version.c_str()));
    }
    // Must come before the fixed positions below are indexed; it covers the colours too, which end
    // at 1560 + 512 = 2072.
    if (bytes.size() < kShortest) {
        return cutshort(kMakerZsnes, bytes.size(), kShortest);
    }
    // Without the cast, a byte of 0x80 in a signed char would widen to 0xFFFFFF80 and fail the
    // comparison with kBlanked.
    const unsigned brightness = static_cast<std::uint8_t>(bytes[kBrightness]);
    const unsigned blank = static_cast<std::uint8_t>(bytes[kForcedBlank]);
    const unsigned address = getlittle(bytes, kCgramAddress, 2);
    if (brightness > kBrightest) {
        return refused(MemoryProblem::zsnes, 0, textf(kZstBrightness, brightness));
    }
    if (blank != 0 && blank != kBlanked) {
        return refused(MemoryProblem::zsnes, 0, textf(kZstBlank, blank));
    }
    if (address > kLastCgramAddress) {
        return refused(MemoryProblem::zsnes, 0, textf(kZstAddress, address));
    }
    return accepted(MemoryMaker::zsnes, littlewords(bytes, kColours, kCgramWords),
                    textf(kZstDetail, version.c_str()));
}

} // namespace states
