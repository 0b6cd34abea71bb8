// The converter's reader of .act files.
#include "palettefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzpalettefile(PaletteFormat::act, "palette.act", data, size);
}
