// palette.bmp, the palette that kestrel searches for, as a Windows bitmap
// 8 pixels wide and 8, 4 or 2 high. Its layout, little-endian:
//   0    "BM"
//   10   where the pixel data begin, 32 bits
//   14   the information header: 40 bytes, or 108 (V4) or 124 (V5) with
//        colour-space fields; width at 18, height at 22, planes at 26,
//        bits per pixel at 28, compression at 30
//   then, after an optional colour table, the pixel data: rows of 8 pixels
//   (blue, green, red; 24 bytes, no padding) from the bottom row up.
// Colours 0-7 are the top row, colours 8-15 the first row of the lower half.
#pragma once

#include "colour.h"

#include <cstdint>
#include <cstdio>

// Checks the header, printing what it finds, and gives the read-mode: 1, 2
// or 3 for a height of 8, 4 or 2. A bitmap that fails a check ends the run
// through stopprogram. Only the lowest byte of each field is examined.
int checkbmp(std::FILE* bmp);

// Where the pixel data begin: at the offset that the file header gives when
// it is at least 54 and the whole pixel array for the read-mode lies within
// the file; otherwise at byte 54, right after a 40-byte information header.
std::int64_t pixeldata(std::FILE* bmp, int mode);

// Reads the 16 colours of the read-mode's two rows into r, g and b; bytes
// past the end of the file read as 255.
void readbmp(std::FILE* bmp, int mode, ByteSlots& r, ByteSlots& g, ByteSlots& b);
