// The converter's reader of .tpl files.
#include "palettefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzpalettefile(PaletteFormat::tpl, "palette.tpl", data, size);
}
