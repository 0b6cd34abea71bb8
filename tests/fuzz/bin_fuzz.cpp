// The converter's reader of .bin files.
#include "palettefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzpalettefile(PaletteFormat::bin, "palette.bin", data, size);
}
