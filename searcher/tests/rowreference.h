// The search for the rows of a colour memory done plainly, for the tests and
// the fuzz target that compare the search with it: every maximal run of 3 or
// more of a row's colours, at every offset, one offset at a time, with the
// chance figure from exact counts.
#pragma once

#include "searches/rowsearch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The pieces whose chance figure is below kLargestChance, in order of offset,
// row and first colour.
std::vector<Piece> referencepieces(const std::uint8_t* rom, std::size_t size, const std::vector<PaletteWords>& rows);
