// A palette: the 16 colours of one SNES palette row, numbered 0 to 15.
#pragma once

#include "colour/colour.h"

#include <array>
#include <cstddef>

inline constexpr std::size_t kColours = 16;
// A palette's colour words take two bytes each.
inline constexpr std::size_t kPaletteBytes = 2 * kColours;

using Palette = std::array<Rgb, kColours>;
using PaletteWords = std::array<ColourWord, kColours>;

constexpr PaletteWords encode(const Palette& palette)
{
    PaletteWords words{};
    for (std::size_t i = 0; i < kColours; ++i) {
        words[i] = encode(palette[i]);
    }
    return words;
}

constexpr Palette decode(const PaletteWords& words)
{
    Palette palette{};
    for (std::size_t i = 0; i < kColours; ++i) {
        palette[i] = decode(words[i]);
    }
    return palette;
}
