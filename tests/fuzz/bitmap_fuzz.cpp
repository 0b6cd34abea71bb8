// The palette.bmp loader: any file, as kestrel opens it.
#include "bitmap.h"
#include "scratch.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* bmp = std::fopen(scratchfile(data, size).c_str(), "rb");
    PaletteBitmap bitmap(bmp);
    const std::optional<BitmapHeader> header = bitmap.header();
    if (header && readmode(header->height) != 0) {
        // Every colour is either in the file or past its end, 255.
        (void)bitmap.palette(readmode(header->height));
    }
    std::fclose(bmp);
    return 0;
}
