// Numbers stored low byte first, as SNES colour words and the headers of
// Windows bitmaps and RIFF files hold them.
#pragma once

#include "colour/palette.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Appends the low `width` bytes of `value`, lowest first.
inline void putlittle(std::string& bytes, std::uint32_t value, int width)
{
    for (int k = 0; k < width; ++k) {
        bytes += static_cast<char>(value >> (8 * k));
    }
}

// The number in the `width` bytes of `bytes` from `at` on.
inline std::uint32_t getlittle(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int k = width - 1; k >= 0; --k) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(k)]);
    }
    return value;
}

// The 32 bytes of the words as a ROM holds them.
inline std::string wordbytes(const PaletteWords& words)
{
    std::string bytes;
    for (const ColourWord word : words) {
        putlittle(bytes, word.value, 2);
    }
    return bytes;
}
