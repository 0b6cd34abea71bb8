// kestrel's report of the rows of a colour memory found in a ROM: on
// standard output, row by row, and as tab-separated lines for scripts.
#pragma once

#include "palette.h"
#include "rowsearch.h"
#include "snesaddress.h"

#include <string>
#include <vector>

struct SceneReport {
    std::string romname;
    std::string coloursname;
    std::string game; // the ROM's name that a savestate keeps, if any
    RomMap map;
    std::vector<PaletteWords> rows;
    std::vector<RowFinding> findings; // one a row
    // Colours as 24-bit colour blocks, as on a terminal that shows them.
    bool swatches = false;
};

// The SNES address of an offset as the report shows it, or why it has none.
std::string placeaddress(const RomMap& map, std::int64_t offset);

// The text as one word of the user's shell: a POSIX shell's, or on Windows
// the command processor's.
std::string shellword(const std::string& text);

// The magpie command that takes out the 16 words from `start` on, the ROM's
// name a word of the user's shell; or why there is none.
std::string magpiecommand(const std::string& romname, std::int64_t start);

// "        colours:" and the 16 words in hexadecimal; on a terminal two lines
// of 8, each colour a 24-bit colour block and its word.
void printswatches(const PaletteWords& row, bool swatches);

// The report of every row, after a line that says the ROM is probably not
// the game when no row is in it: where it stands whole, or the pieces that hold
// the most of it with the colours found in no piece, each place with its
// offset, SNES address, chance figure and the magpie command that takes out
// its 16 words with its colours in their slots; then the row's colours.
void printreport(const SceneReport& report);

// The same as tab-separated lines, a header line first:
//   row  kind  first  last  offset  address  chance  command
// kind: whole (colours 0 to 15, at the offset of colour 0), piece (at the
// offset of its first colour), missing (a colour found in no piece) or unused.
std::string reporttable(const SceneReport& report);
