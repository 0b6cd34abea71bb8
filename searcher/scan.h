// The search of a ROM image for a palette.
#pragma once

#include "palette.h"

#include <cstdint>
#include <cstdio>
#include <functional>

inline constexpr std::size_t kScanBlock = std::size_t{1} << 18;
// How many bytes from the start of the ROM choose the key colour.
inline constexpr std::size_t kKeySample = std::size_t{1} << 16;

// The colour, 1 to 15, whose low byte is rarest in `sample` (the first of
// them on a tie): the scan searches for that byte and compares the windows
// around each place of it. ROMs hold long runs of a few values (0x00, 0xFF),
// and palettes often start with black.
int keycolour(const std::uint8_t* sample, std::size_t length, const PaletteWords& palette);

enum class ScanEnd {
    complete,
    unreadable, // a read failed with an error
    stopped,    // a call of progress() or found() asked to stop
};

// Tests the window of 32 bytes at every offset p from 0 to size - 1 of the
// ROM, read from its current position on. A window matches when its colour
// words 1 to 15 hold the palette's colours, bit 15 of each word ignored;
// colour 0 does not count, and bytes past the end of the ROM read as 0xFF.
//
// progress() is called before window p is tested, for each p + 1 that is a
// mark of the progress bar; found(p) is called for each match, in order.
// Either stops the scan by returning false. The ROM is read in blocks of
// `block` bytes.
ScanEnd scanrom(std::FILE* rom, std::int32_t size, const PaletteWords& palette, const std::function<bool()>& progress,
                const std::function<bool(std::int32_t)>& found, std::size_t block = kScanBlock);
