// A picture of 24-bit pixels drawn as rectangles and short texts, kept as a
// PNG file; and the pixels of a PNG, BMP or GIF file read.
#pragma once

#include "colour/colour.h"
#include "outcome.h"

#include <cstdint>
#include <string>
#include <vector>

class Picture {
public:
    Picture(int width, int height, Rgb background);

    // The rectangle from (x, y), width by height pixels, clipped to the picture.
    void fill(int x, int y, int width, int height, Rgb colour);
    // A line of printable ASCII whose top left is (x, y), in a font of
    // kTextHeight pixels.
    void write(int x, int y, const std::string& text, Rgb colour);

    // The bytes of the picture as a PNG file: 8-bit RGB, not interlaced.
    std::string png() const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_; // red, green, blue, rows top to bottom
};

inline constexpr int kTextHeight = 7;

// The pixels of a picture file: red, green, blue and alpha, 8 bits each,
// rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Rgb colour(int x, int y) const;
    bool transparent(int x, int y) const;
};

// The largest picture read, in each direction.
inline constexpr int kLargestSide = 4096;

enum class PictureProblem {
    none,
    notpicture, // no PNG, BMP or GIF, or one that is cut short or damaged
    sixteenbit, // a PNG of 16 bits a channel
    toolarge,   // wider or higher than kLargestSide
};

// The pixels of a PNG (grey, RGB or indexed, with or without alpha, 8 bits
// or fewer a channel), BMP file (24 or 32 bits, either way up) or GIF file
// (its first frame) held in `bytes`.
Outcome<Pixels, PictureProblem> readpicture(const std::string& bytes);
