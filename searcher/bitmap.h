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

#include "palette.h"

#include <cstdio>
#include <cstdint>
#include <optional>
#include <array>

// The header fields that kestrel checks, each only through its lowest byte
// taken as a signed number: 0xC8 counts as -56, a byte past the end of the
// file as -1.
struct BitmapHeader {
    bool signature; // the file starts with "BM"
    int height;
    int width;
    int planes;
    int depth;
    int compression;
};

inline constexpr int kBitmapWidth = 8;
inline constexpr int kBitmapPlanes = 1;
inline constexpr int kBitmapDepth = 24;

// The read-mode for a height: 1, 2 or 3 for 8, 4 or 2 pixels; 0 for any
// other height.
constexpr int readmode(int height) { return height == 8 ? 1 : height == 4 ? 2 : height == 2 ? 3 : 0; }

// palette.bmp, read in one piece up to 4 KiB, which hold every usual one
// (colour tables included); a byte beyond them is fetched on its own. Past the end of the file a byte
// reads as 0xFF. Each call gives nothing when a read fails with an error.
class PaletteBitmap {
public:
    // `bmp` is open at its start.
    explicit PaletteBitmap(std::FILE* bmp);

    std::optional<BitmapHeader> header();

    // The 16 colours of the read-mode's two rows. The pixels begin at the
    // offset that the file header gives when it is at least 54 and the whole
    // pixel array lies within the file, otherwise at byte 54, right after a
    // 40-byte information header.
    std::optional<Palette> palette(int mode);

private:
    static constexpr std::size_t kHeld = 4096;

    std::optional<std::uint8_t> at(std::int64_t offset);
    std::int64_t size() const;
    std::optional<std::int64_t> pixeldata(int mode);

    std::FILE* bmp_;
    std::array<std::uint8_t, kHeld> held_;
    std::size_t heldsize_;
    bool readable_;
};
