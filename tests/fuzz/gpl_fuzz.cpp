// The converter's reader of .gpl files.
#include "palettefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzpalettefile(PaletteFormat::gpl, "palette.gpl", data, size);
}
