// The converter's reader of .pal files.
#include "palettefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzpalettefile(PaletteFormat::pal, "palette.pal", data, size);
}
