// kestrel's report of the rows of a colour memory as a picture: for each row
// a line of its 16 colours, and beneath it a line for each place where it
// was found (the first kPlacesDrawn of a row): the 16 words that magpie takes
// out there. A dot marks the cells of the row's line that some place holds,
// and in a place's line the cells that hold the row's colours. Unused rows
// are left out; a key beneath says what the dots mean and which rows those
// are.
#pragma once

#include "picture.h"
#include "scenereport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::size_t kPlacesDrawn = 8;

// The ROM's bytes at an offset, fewer past its end.
using RomReader = std::function<std::string(std::int64_t, std::size_t)>;

Picture scenepicture(const SceneReport& report, const RomReader& read);

// One line of such a picture: a label and 16 cells, each a colour or empty,
// a dot on those marked.
struct PictureLine {
    std::string label;
    std::array<std::optional<Rgb>, kColours> cells{};
    std::array<bool, kColours> marked{};
};

// The groups of lines one beneath the other, a gap between groups, each cell
// outlined; beneath them the lines of the key.
Picture drawlines(const std::vector<std::vector<PictureLine>>& groups, const std::vector<std::string>& key);

// The 16 words from `start` on; those past the ROM's ends empty.
using RomWords = std::array<std::optional<ColourWord>, kColours>;
RomWords romwords(std::int64_t start, const RomReader& read);

// The words as cells.
std::array<std::optional<Rgb>, kColours> romcells(const RomWords& words);
