#include "palettefile.h"

#include <algorithm>
#include <cstdlib>
#include <string>

int fuzzpalettefile(PaletteFormat format, const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const PaletteRead read = readpalette(format, bytes, name);
    if (!read.problem.empty() || read.colours.size() < kColours) {
        return 0;
    }
    Palette palette{};
    std::copy_n(read.colours.begin(), kColours, palette.begin());
    const PaletteRead again = readpalette(format, writepalette(format, palette, name), name);
    if (!again.problem.empty() || again.colours.size() < kColours ||
        !std::equal(palette.begin(), palette.end(), again.colours.begin())) {
        std::abort();
    }
    return 0;
}
