// The reader of the colour memory of snes9x's savestates.
#include "statefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzstatefile("state.000", data, size);
}
