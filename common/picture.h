// A picture of 24-bit pixels drawn as rectangles and short texts, kept as a
// PNG file.
#pragma once

#include "colour.h"

#include <cstdint>
#include <string>
#include <vector>

class Picture {
public:
    Picture(int width, int height, Rgb background);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb pixel(int x, int y) const;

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
