// The palette.bmp loader: any file, as kestrel opens it.
#include "modes/bitmap.h"
#include "scratch.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* bmp = std::fopen(scratchfile(data, size).c_str(), "rb");
    PaletteBitmap bitmap(bmp);
    const Outcome<BitmapCheck, BitmapProblem> check = bitmap.check();
    if (check.problem == BitmapProblem::none || check.problem > BitmapProblem::wrongresolution) {
        // Every colour is either in the file or past its end, 255.
        (void)bitmap.palette(check.value.mode);
    }
    std::fclose(bmp);
    return 0;
}
