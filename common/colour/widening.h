// How emulators widen each 5-bit channel of the SNES's colours to the 8 bits
// of a screenshot, and the colour words that a screenshot's pixels stand
// for. Each widening is one-to-one a channel, so a pixel it made gives its
// word back exactly.
//   replicated  c << 3 | c >> 2 (snes9x, Mesen2, bsnes' saved screenshots,
//               bsnes-mercury)
//   shifted     c << 3
//   rgb565      the snes9x core through RetroArch: red and blue replicated,
//               green through 6 bits (g6 = c << 1 | c >> 4, g6 << 2 | g6 >> 4)
//   gamma       bsnes' libretro core, gamma 1.5: levels 0-15 lowered
//   gammaramp   bsnes-plus' and bsnes' gamma ramp
#pragma once

#include "colour/colour.h"

#include <array>
#include <cstdint>
#include <vector>

enum class Widening {
    replicated,
    shifted,
    rgb565,
    gamma,
    gammaramp,
};

inline constexpr std::size_t kWidenings = 5;
inline constexpr std::size_t kLevels = 32;

// The 8-bit value of each 5-bit level of a channel.
using ChannelLevels = std::array<std::uint8_t, kLevels>;

// A pixel's colour and how many pixels have it.
struct ColourCount {
    Rgb colour;
    std::size_t pixels = 0;
};

// The colour that the widening makes of the word.
Rgb widened(ColourWord word, Widening widening);

// Whether every channel of the colour is a level of the widening.
bool explains(Rgb colour, Widening widening);

// Of each widening, the pixels whose three channels are all among its
// levels.
std::array<std::size_t, kWidenings> explainedpixels(const std::vector<ColourCount>& colours);

// The colour word of a pixel's colour, each channel at the level of the
// widening whose value is nearest (the lower on a tie).
ColourWord narrowed(Rgb colour, Widening widening);

// The word and those whose channels are each within one level of its: the
// words that a colour of a filtered, faded or blended picture may stand for.
std::vector<std::uint16_t> withinalevel(ColourWord word);
