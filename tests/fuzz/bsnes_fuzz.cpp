// The readers of the colour memory of the bsnes family's, bsnes-plus's and
// ZSNES's savestates, and of bsnes' own state files.
#include "statefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzstatefile("state.bst", data, size);
}
