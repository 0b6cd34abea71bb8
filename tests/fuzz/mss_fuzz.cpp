// The reader of the colour memory of Mesen2's savestates.
#include "statefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzstatefile("state.mss", data, size);
}
