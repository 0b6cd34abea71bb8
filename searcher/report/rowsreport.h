// kestrel's report of the rows of a colour memory found in a ROM: on
// standard output, row by row, as tab-separated lines for scripts, and as a
// picture.
#pragma once

#include "colour/palette.h"
#include "findings.h"
#include "formats/picture.h"
#include "report/reportparts.h"
#include "rom/snesaddress.h"

#include <optional>
#include <string>
#include <vector>

// The report of every row, after a line that says the ROM is probably not
// the game when no row is in it: where it stands whole, or the pieces that hold
// the most of it with the colours found in no piece, each place with its
// offset, SNES address, chance figure and the magpie command that takes out
// its 16 words with its colours in their slots; then the row's colours.
std::string rowsreporttext(const RowsReport& report);

// The same as tab-separated lines, a header line first:
//   row  kind  first  last  offset  address  chance  command
// kind: whole (colours 0 to 15, at the offset of colour 0), piece (at the
// offset of its first colour), missing (a colour found in no piece) or unused.
// Of a state whose screen is redrawn, two columns more: the pixels of the
// screen that the row colours, and its layers and sprites ("BG1 and sprite 3").
std::string rowstable(const RowsReport& report);

// The same as a picture: for each used row a line of its 16 colours, and
// beneath it a line for each place where it was found (the first
// kPlacesDrawn of a row): the 16 words that magpie takes out there. A dot
// marks the cells of the row's line that some place holds, and in a place's
// line the cells that hold the row's colours. Unused rows are left out; a
// key beneath says what the dots mean and which rows those are. Of a state
// whose screen is redrawn, beside each row the screen at half size, the
// row's pixels in their colours and the others dimmed.
inline constexpr std::size_t kPlacesDrawn = 8;
Picture rowspicture(const RowsReport& report, const RomReader& read, const std::optional<RenderedScreen>& screen);
