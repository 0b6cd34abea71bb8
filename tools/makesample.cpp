// Writes the bundled sample into the working directory: sample.rom, a 64 KiB
// ROM image of made-up bytes that holds one palette at three offsets (one of
// them odd), and palette.bmp, that palette as an 8 x 2 bitmap.
#include "paletteimage.h"

#include <cstdio>
#include <random>

namespace {

constexpr std::size_t kRomSize = 64 * 1024;
constexpr std::size_t kPlanted[] = {0x1000, 0x4A51, 0xC3E0};

// Colour 0 is the transparent black; 1-15 run from dark blue to warm yellow.
constexpr Palette kSunset = {{{0, 0, 0},
                              {16, 16, 64},
                              {24, 24, 96},
                              {40, 32, 128},
                              {64, 40, 152},
                              {96, 48, 160},
                              {128, 56, 160},
                              {160, 64, 152},
                              {192, 80, 136},
                              {216, 96, 112},
                              {232, 120, 88},
                              {240, 144, 64},
                              {248, 176, 48},
                              {248, 208, 80},
                              {248, 232, 128},
                              {248, 248, 200}}};

} // namespace

int main()
{
    // Stretches of noise between runs of 0x00 and 0xFF, as in a real cartridge.
    std::mt19937 random(20261220);
    Bytes rom(kRomSize);
    for (std::size_t k = 0; k < kRomSize;) {
        const std::size_t length = 64 + random() % 1024;
        const unsigned kind = random() % 3;
        for (std::size_t end = k + length; k < end && k < kRomSize; ++k) {
            rom[k] = kind == 0 ? 0x00 : kind == 1 ? 0xFF : static_cast<std::uint8_t>(random());
        }
    }
    const Bytes words = snesbytes(kSunset);
    for (const std::size_t offset : kPlanted) {
        std::copy(words.begin(), words.end(), rom.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    writefile("sample.rom", rom);
    writefile("palette.bmp", palettebitmap(kSunset));
    std::printf("sample.rom (%zu bytes) and palette.bmp written\n", rom.size());
    return 0;
}
