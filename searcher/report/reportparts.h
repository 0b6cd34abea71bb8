// The parts that kestrel's reports of rows and of pictures share: a place's
// SNES address and magpie command, the ROM's words there, a row of colours
// as words or swatches.
#pragma once

#include "colour/palette.h"
#include "rom/snesaddress.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The 16 words from `start` on; those past the ROM's ends empty.
using RomWords = std::array<std::optional<ColourWord>, kColours>;
RomWords romwords(std::int64_t start, const RomReader& read);

// A word in four hexadecimal digits: "7FFF".
std::string hexword(std::uint16_t word);

// The SNES address of an offset as the reports show it, or why it has none.
std::string placeaddress(const RomMap& map, std::int64_t offset);

// The text as one word of the user's shell: a POSIX shell's, or on Windows
// the command processor's.
std::string shellword(const std::string& text);

// The magpie command that takes out the 16 words from `start` on, the ROM's
// name a word of the user's shell; or why there is none.
std::string magpiecommand(const std::string& romname, std::int64_t start);

// "        colours:" and the 16 words in hexadecimal; on a terminal two lines
// of 8, each colour a 24-bit colour block and its word.
std::string colourstext(const PaletteWords& row, bool swatches);
