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

#include "colour/palette.h"
#include "outcome.h"

#include <array>
#include <cstdint>
#include <cstdio>

// The header fields that kestrel checks, each only through its lowest byte
// taken as a signed number: 0xC8 counts as -56, a byte past the end of the
// file as -1.
struct BitmapHeader {
    bool signature = false; // the file starts with "BM"
    int height = 0;
    int width = 0;
    int planes = 0;
    int depth = 0;
    int compression = 0;
};

inline constexpr int kBitmapWidth = 8;
inline constexpr int kBitmapPlanes = 1;
inline constexpr int kBitmapDepth = 24;

// Which rows hold the colours, by the bitmap's height: the read-modes as
// kestrel numbers them.
enum class ReadMode {
    height8 = 1,
    height4 = 2,
    height2 = 3,
};

constexpr int readmodenumber(ReadMode mode) { return static_cast<int>(mode); }

// The checks of palette.bmp in the order kestrel makes them: a problem also
// tells how far the checks got.
enum class BitmapProblem {
    none,
    unreadable,      // a read failed with an error
    nosignature,     // it does not start with "BM"
    wrongresolution, // not 8 pixels wide and 8, 4 or 2 high
    layers,          // not one plane
    depth,           // not 24 bits a pixel
    compressed,
};

struct BitmapCheck {
    BitmapHeader header;
    ReadMode mode = ReadMode::height8;
};

// palette.bmp, read in one piece up to 4 KiB, which hold every usual one
// (colour tables included); a byte beyond them is fetched on its own. Past
// the end of the file a byte reads as 0xFF.
class PaletteBitmap {
public:
    // `bmp` is open at its start.
    explicit PaletteBitmap(std::FILE* bmp);

    // The header, checked.
    Outcome<BitmapCheck, BitmapProblem> check();

    // The 16 colours of the read-mode's two rows. The pixels begin at the
    // offset that the file header gives when it is at least 54 and the whole
    // pixel array lies within the file, otherwise at byte 54, right after a
    // 40-byte information header. A failure when a read fails with an error.
    Outcome<Palette> palette(ReadMode mode);

private:
    static constexpr std::size_t kHeld = 4096;

    Outcome<std::uint8_t> at(std::int64_t offset);
    Outcome<std::int64_t> size() const;
    Outcome<std::int64_t> pixeldata(ReadMode mode);

    std::FILE* bmp_;
    std::array<std::uint8_t, kHeld> held_;
    std::size_t heldsize_;
    bool readable_;
};
