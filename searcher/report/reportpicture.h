// kestrel's reports as pictures (palettes.png): lines of 16 cells, each a
// colour or empty, outlined, a dot on those marked, a label before each
// line; groups of lines one beneath the other, and a key beneath them.
#pragma once

#include "formats/picture.h"
#include "report/reportparts.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct PictureLine {
    std::string label;
    std::array<std::optional<Rgb>, kColours> cells{};
    std::array<bool, kColours> marked{};
};

// A small picture drawn beside a group of lines.
struct Thumbnail {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // row by row
};

// The groups one beneath the other, each with its thumbnail beside it where
// `thumbnails` (one a group, or none at all) holds one.
Picture drawlines(const std::vector<std::vector<PictureLine>>& groups, const std::vector<std::string>& key,
                  const std::vector<std::optional<Thumbnail>>& thumbnails = {});

// The words as cells.
std::array<std::optional<Rgb>, kColours> romcells(const RomWords& words);
