/*
 * Writes the first kColours colours read from the input back in the same format, and aborts unless
 * a second read returns them.
 */
#include "palettefile.h"

#include <algorithm>
#include <cstdlib>
#include <string>

int fuzzpalettefile(PaletteFormat format, const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Outcome<PaletteFile, ReadProblem> read = readpalette(format, bytes, name);
    // With fewer colours, copy_n below would read past the vector's end.
    if (!read.ok() || read.value.colours.size() < kColours) {
        return 0;
    }
    Palette palette{};
    std::copy_n(read.value.colours.begin(), kColours, palette.begin());
    const Outcome<PaletteFile, ReadProblem> again = readpalette(format, writepalette(format, palette, name), name);
    const std::vector<Rgb>& colours = again.value.colours;
    // The size test must precede std::equal, which does not check the length of colours.
    if (!again.ok() || colours.size() < kColours || !std::equal(palette.begin(), palette.end(), colours.begin())) {
        std::abort();
    }
    return 0;
}
