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

Picture drawlines(const std::vector<std::vector<PictureLine>>& groups, const std::vector<std::string>& key);

// The words as cells.
std::array<std::optional<Rgb>, kColours> romcells(const RomWords& words);
