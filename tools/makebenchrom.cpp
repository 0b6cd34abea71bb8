// Writes a ROM image for the benchmark and the palette.bmp to search it for,
// and prints the palette's low byte that is rarest in the whole ROM, the one
// that the floor loop searches for.
//   makebenchrom KIND MEBIBYTES ROMFILE BMPFILE [DUMPFILE [CROPFILE SCREENFILE]]
// random:  random bytes, searched for a random palette.
// romlike: long runs of 0x00 and 0xFF between random stretches, searched for
//          a palette whose colours 1 and 2 are black, as many real ones are.
// romlike-ff, romlike-00: the same, led by a run of 1 MiB of 0xFF or 0x00.
//          In all of these the palette is planted five times, at odd offsets
//          too and near the end.
// With DUMPFILE (not for zeros and ones), also a CGRAM dump of 16 rows: row
// 0 the palette, rows 1-7 planted whole, rows 8-15 as pieces of colours 1-5,
// 6-10 and 11-15 at three places; each place is printed after the key, as
// the columns row, kind, first, last and offset of kestrel's palettes.tsv.
// With CROPFILE and SCREENFILE, two screenshots as PNG, their colours widened
// by bit replication in cells of 4 x 4 pixels: a crop of 6 colours (colours
// 3-8 of row 3, whose window is at row 3's place) and a screen of 80 (colours
// 2-15 of rows 1-5 and 1-5 of rows 8 and 9).
// zeros:   zero bytes only, searched for an all-black palette, and
// ones:    0xFF bytes only, searched for an all-white one: a match at every
//          offset, as in a ROM's padding.
#include "formats/picture.h"
#include "paletteimage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// A colour as a screenshot of bit replication shows it.
Rgb replicated(const Rgb& colour)
{
    const auto widen = [](std::uint8_t value) { return static_cast<std::uint8_t>(value | value >> 5); };
    return {widen(colour.red), widen(colour.green), widen(colour.blue)};
}

// The colours in cells of 4 x 4 pixels, 16 a line, as a PNG.
Bytes cells(const std::vector<Rgb>& colours)
{
    constexpr int kCell = 4;
    constexpr int kLine = 16;
    const int lines = (static_cast<int>(colours.size()) + kLine - 1) / kLine;
    Picture picture(kCell * kLine, kCell * lines, colours.front());
    for (std::size_t k = 0; k < colours.size(); ++k) {
        picture.fill(kCell * static_cast<int>(k % kLine), kCell * static_cast<int>(k / kLine), kCell, kCell, colours[k]);
    }
    const std::string png = picture.png();
    return Bytes(png.begin(), png.end());
}

std::string hexdigits(std::size_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%zX", value);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string kind = argc == 5 || argc == 6 || argc == 8 ? argv[1] : "";
    const bool romlike = kind.rfind("romlike", 0) == 0;
    const bool filled = kind == "zeros" || kind == "ones";
    if ((kind != "random" && !romlike && !filled) || (filled && argc > 5)) {
        std::fputs("usage: makebenchrom random|romlike|romlike-ff|romlike-00|zeros|ones MEBIBYTES ROMFILE BMPFILE "
                   "[DUMPFILE [CROPFILE SCREENFILE]]\n",
                   stderr);
        return 2;
    }
    const std::size_t size = std::strtoul(argv[2], nullptr, 10) << 20;
    std::mt19937 random(7);
    Bytes rom(size);
    Palette palette = randompalette(11);
    if (filled) {
        const std::uint8_t fill = kind == "zeros" ? 0x00 : 0xFF;
        const std::uint8_t channel = kind == "zeros" ? 0 : 248;
        std::fill(rom.begin(), rom.end(), fill);
        palette.fill(Rgb{channel, channel, channel});
    } else {
        if (romlike) {
            palette[1] = palette[2] = Rgb{0, 0, 0};
            const std::size_t lead = kind == "romlike" ? 0 : std::min(size, std::size_t{1} << 20);
            std::fill(rom.begin(), rom.begin() + static_cast<std::ptrdiff_t>(lead), kind == "romlike-ff" ? 0xFF : 0x00);
            for (std::size_t k = lead; k < size;) {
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
    }
    std::string places;
    if (argc >= 6) {
        Bytes dump = snesbytes(palette);
        std::vector<Rgb> crop;
        std::vector<Rgb> screen;
        const auto plant = [&rom, &places](const Bytes& words, std::size_t row, const char* kind, std::size_t first,
                                           std::size_t last, std::size_t offset) {
            std::copy(words.begin() + static_cast<std::ptrdiff_t>(2 * first),
                      words.begin() + static_cast<std::ptrdiff_t>(2 * last + 2),
                      rom.begin() + static_cast<std::ptrdiff_t>(offset));
            const std::size_t shown = first == 1 && last == kColours - 1 ? offset - 2 : offset;
            places += std::to_string(row) + "\t" + kind + "\t" + std::to_string(first == 1 && last == 15 ? 0 : first) +
                      "\t" + std::to_string(last) + "\tx" + hexdigits(shown) + "\n";
        };
        for (std::size_t row = 1; row < 16; ++row) {
            Palette colours = randompalette(static_cast<std::uint32_t>(100 + row));
            if (romlike) {
                colours[1] = Rgb{0, 0, 0};
            }
            const Bytes words = snesbytes(colours);
            dump.insert(dump.end(), words.begin(), words.end());
            for (std::size_t i = 1; i < kColours; ++i) {
                const Rgb shown = replicated(colours[i]);
                if (row == 3 && i >= 3 && i <= 8) {
                    crop.push_back(shown);
                }
                if ((row <= 5 && i >= 2) || ((row == 8 || row == 9) && i <= 5)) {
                    screen.push_back(shown);
                }
            }
            // Away from the palette's own places; odd rows at odd offsets.
            const std::size_t offset = size / 17 * row + 0x2000 + (row & 1);
            if (row < 8) {
                plant(words, row, "whole", 1, 15, offset);
            } else {
                plant(words, row, "piece", 1, 5, offset);
                plant(words, row, "piece", 6, 10, offset + 0x1000);
                plant(words, row, "piece", 11, 15, offset + 0x2001);
            }
        }
        writefile(argv[5], dump);
        if (argc == 8) {
            writefile(argv[6], cells(crop));
            writefile(argv[7], cells(screen));
        }
    }
    writefile(argv[3], rom);
    writefile(argv[4], palettebitmap(palette));

    // The one-byte key of the floor: the low byte of colours 1-15 that is
    // rarest in the whole ROM.
    std::array<std::size_t, 256> counts{};
    for (const std::uint8_t byte : rom) {
        ++counts[byte];
    }
    const PaletteWords words = encode(palette);
    std::uint8_t key = words[1].low();
    for (std::size_t i = 2; i < kColours; ++i) {
        if (counts[words[i].low()] < counts[key]) {
            key = words[i].low();
        }
    }
    std::printf("0x%02X\n%s", key, places.c_str());
    return 0;
}
