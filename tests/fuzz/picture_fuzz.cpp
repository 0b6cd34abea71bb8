// The reader of screenshots: any bytes, as kestrel reads a PNG or BMP file
// into memory. A picture read has the size its pixels fill, within the
// largest read.
#include "formats/picture.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Outcome<Pixels, PictureProblem> read = readpicture(std::string(reinterpret_cast<const char*>(data), size));
    if (read.ok()) {
        const Pixels& pixels = read.value;
        if (pixels.width < 1 || pixels.height < 1 || pixels.width > kLargestSide || pixels.height > kLargestSide ||
            pixels.rgba.size() != std::size_t{4} * static_cast<std::size_t>(pixels.width) * pixels.height) {
            std::abort();
        }
    }
    return 0;
}
