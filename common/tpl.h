// palette.tpl, the palette file of tile editors. 772 bytes:
//   0    "TPL"
//   3    format of the body: 0x00, 8-bit red, green, blue triplets
//   4    16 triplets, red, green, blue of colours 0-15
//   52   720 bytes of filler text, so that the body holds 256 triplets
#pragma once

#include "colour.h"

#include <cstdio>
#include <functional>

inline constexpr long kTplColours = 4;
inline constexpr std::size_t kTplFiller = 720;

// The note whose first kTplFiller bytes fill the file: ISO-8859-1 text with no
// control characters.
const char* tplnote();

// Creates or truncates palette.tpl and writes the 16 colours. False when the
// file cannot be created or a write or the close fails.
bool writetpl(const ByteSlots& rc, const ByteSlots& gc, const ByteSlots& bc);

// Reads the 16 colours of palette.tpl, opened by the caller as `file`, into
// rc, gc and bc; a byte past the end of the file reads as 255. After colour i
// is read, colourread(i) runs, then palette.tpl is opened afresh at the next
// colour; when that opening fails the process ends at once with status 1.
// False when a read fails with an error.
bool readtpl(std::FILE* file, ByteSlots& rc, ByteSlots& gc, ByteSlots& bc, const std::function<void(int)>& colourread);
