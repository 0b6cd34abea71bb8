// The ROM scan, along each of its paths, against a plain reference. The input's first 32 bytes are the
// palette's colour words, its 33rd chooses the block size, the rest is the
// ROM.
#include "scanevents.h"
#include "scratch.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kHead = 33;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHead) {
        return 0;
    }
    PaletteWords palette{};
    for (std::size_t i = 0; i < kColours; ++i) {
        palette[i] = ColourWord::frombytes(data[2 * i], data[2 * i + 1]).colour();
    }
    const std::size_t block = 1 + std::size_t{data[32]} * 13;
    const std::uint8_t* rom = data + kHead;
    const std::size_t romsize = size - kHead;

    std::FILE* file = std::fopen(scratchfile(rom, romsize).c_str(), "rb");
    const std::vector<int> expected = referenceevents(rom, romsize, palette);
    // Every path of the first look, each over the whole ROM.
    for (const SimdPath path : simdpaths()) {
        std::rewind(file);
        bool complete = false;
        const std::vector<int> events = scanevents(file, romsize, palette, block, complete, path);
        if (!complete || events != expected) {
            std::abort();
        }
    }
    std::fclose(file);
    return 0;
}
