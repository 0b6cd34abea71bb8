// A CGRAM dump, as emulators' debuggers export it: the words, low byte
// first, in whole rows.
#include "formats/states/states.h"

#include "colour/palette.h"

namespace states {

Read readdump(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > kCgramBytes || bytes.size() % kPaletteBytes != 0) {
        return refused(MemoryProblem::dumpsize, static_cast<long long>(bytes.size()));
    }
    return accepted(MemoryMaker::dump, littlewords(bytes, 0, bytes.size() / 2), {});
}

} // namespace states
