// Building blocks for sample, benchmark and test files: palettes as bitmaps
// and as the colour words a ROM stores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

using Palette = std::array<Rgb, 16>;
using Bytes = std::vector<std::uint8_t>;

// A 24-bit palette.bmp, 8 pixels wide and `height` (8, 4 or 2) high: colours
// 0-7 in the top row, colours 8-15 in row height / 2, the other rows grey.
// The information header is `infosize` bytes long (40; 108 for V4, 124 for
// V5, whose further fields hold made-up values), and a colour table of
// `tablecolours` entries may stand before the pixels, as some programs write.
Bytes palettebitmap(const Palette& palette, int height = 2, std::uint32_t infosize = 40,
                    std::uint32_t tablecolours = 0);

// The SNES colour word of a colour: 5 bits each of red, green and blue.
std::uint16_t snesword(const Rgb& colour);

// The palette's 16 colour words, low byte first.
Bytes snesbytes(const Palette& palette);

// A palette of 16 colours drawn from `seed`, each channel a multiple of 8.
Palette randompalette(std::uint32_t seed);

// A palette.tpl of `size` bytes: "TPL", the format byte 0, the colours as
// red, green, blue triplets, then filler.
Bytes tplbytes(const std::vector<Rgb>& colours, std::size_t size = 772);

void writefile(const std::string& path, const Bytes& bytes);
Bytes readfile(const std::string& path);
