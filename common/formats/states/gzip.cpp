// A gzip member around a state: snes9x's own files, gym-retro's.
#include "formats/states/states.h"

#include "formats/inflate.h"

namespace states {

Unwrapped gunzipped(const std::string& bytes)
{
    const Outcome<std::string, InflateProblem> stream = inflatestream(bytes, Wrapping::gzip, kLargestState);
    return {stream.ok() ? MemoryProblem::none : MemoryProblem::inflate, stream.value};
}

} // namespace states
