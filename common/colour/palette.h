// A palette: the 16 colours of one SNES palette row, numbered 0 to 15.
#pragma once

#include "colour/colour.h"

#include <array>
#include <cstddef>
#include <vector>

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

// The words in rows of 16, a last row of fewer filled with black.
inline std::vector<PaletteWords> inrows(const std::vector<ColourWord>& words)
{
    std::vector<PaletteWords> rows((words.size() + kColours - 1) / kColours, PaletteWords{});
    for (std::size_t i = 0; i < words.size(); ++i) {
        rows[i / kColours][i % kColours] = words[i];
    }
    return rows;
}

constexpr Palette decode(const PaletteWords& words)
{
    Palette palette{};
    for (std::size_t i = 0; i < kColours; ++i) {
        palette[i] = decode(words[i]);
    }
    return palette;
}
