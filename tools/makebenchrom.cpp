// Writes a ROM image for the benchmark and the palette.bmp to search it for.
//   makebenchrom random|romlike MEBIBYTES ROMFILE BMPFILE
// random:  random bytes, searched for a random palette.
// romlike: long runs of 0x00 and 0xFF between random stretches, searched for
//          a palette whose colours 1 and 2 are black, as many real ones are.
// The palette is planted five times, at odd offsets too and near the end.
#include "paletteimage.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("usage: makebenchrom random|romlike MEBIBYTES ROMFILE BMPFILE\n", stderr);
        return 2;
    }
    const std::string kind = argv[1];
    const std::size_t size = std::strtoul(argv[2], nullptr, 10) << 20;
    std::mt19937 random(7);
    Bytes rom(size);
    Palette palette = randompalette(11);
    if (kind == "romlike") {
        palette[1] = palette[2] = Rgb{0, 0, 0};
        for (std::size_t k = 0; k < size;) {
            const std::size_t length = 256 + random() % 8192;
            const unsigned pick = random() % 4;
            for (std::size_t end = k + length; k < end && k < size; ++k) {
                rom[k] = pick == 0 ? 0xFF : pick == 1 ? static_cast<std::uint8_t>(random()) : 0x00;
            }
        }
    } else {
        for (auto& byte : rom) {
            byte = static_cast<std::uint8_t>(random());
        }
    }
    const Bytes words = snesbytes(palette);
    for (const std::size_t offset : {std::size_t{0x100}, size / 3 + 1, size / 2, size / 4 * 3 + 7, size - 40}) {
        std::copy(words.begin(), words.end(), rom.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    writefile(argv[3], rom);
    writefile(argv[4], palettebitmap(palette));
    return 0;
}
