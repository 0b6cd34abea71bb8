// The ROM scan's events, as the scan reports them and as a plain reference
// finds them, for the tests and the fuzz target that compare the two.
#pragma once

#include "colour/palette.h"
#include "look/scan.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// A progress mark among the events; any other event is a match's offset.
inline constexpr int kMarkEvent = -1;

// scanrom's events on the ROM `rom` of `size` bytes, open at its start, read
// in blocks of `block` bytes along `path`; `complete` tells whether the scan
// got through.
std::vector<int> scanevents(std::FILE* rom, std::size_t size, const PaletteWords& palette, std::size_t block,
                            bool& complete, SimdPath path);

// One window at a time, each byte fetched on its own, as plainly as possible:
// a match at p when colour words 1 to 15 at p + 2i equal the palette's, bit
// 15 ignored, bytes past the end 0xFF; a mark before window p for each p + 1
// that is a twentieth of the ROM in whole hundredths, and one before its last.
std::vector<int> referenceevents(const std::uint8_t* rom, std::size_t size, const PaletteWords& palette);
