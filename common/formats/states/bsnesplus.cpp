// bsnes-plus's states ("BSTC").
#include "formats/states/states.h"

#include "console/texts.h"
#include "formats/littleendian.h"

namespace states {

Read readbsnesplus(const std::string& bytes)
{
    constexpr std::uint32_t kVersion = 15;
    constexpr std::size_t kProfile = 12;
    // Work RAM, audio RAM, video RAM (of the default size) and OAM come first.
    constexpr std::size_t kColours = 540 + 131072 + 65536 + 65536 + 544;
    if (bytes.size() < 8) {
        return cutshort(kMakerBsnesPlus, bytes.size(), kColours + kCgramBytes);
    }
    const std::uint32_t version = getlittle(bytes, 4, 4);
    if (version != kVersion) {
        return refused(MemoryProblem::bsnesplus, version);
    }
    if (bytes.size() < kColours + kCgramBytes) {
        return cutshort(kMakerBsnesPlus, bytes.size(), kColours + kCgramBytes);
    }
    return accepted(MemoryMaker::bsnesplus, littlewords(bytes, kColours, kCgramWords),
                    textf(kProfileDetail, fieldtext(bytes, kProfile, kProfileLength).c_str()));
}

} // namespace states
