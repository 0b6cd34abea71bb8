// The search of a ROM for the rows of a colour memory, whole or in pieces:
// runs of at least 3 consecutive colours of a row stored as consecutive
// colour words somewhere, at any offset, colour 0 skipped and bit 15
// ignored, as games store parts of their palettes in tables of their own.
#pragma once

#include "colour/palette.h"
#include "findings.h"
#include "look/romparts.h"
#include "outcome.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// A row holds fewer than 3 distinct colours among 1-15: nothing to search.
bool unusedrow(const PaletteWords& row);

// Every piece of every used row in the ROM, a regular file of `size` bytes
// open at its start as `rom`, whose chance figure is below kLargestChance;
// each a run that cannot be longer, in order of offset, row and first colour.
// Parts after the first are read through streams from `reopen`; as many as
// it opens.
Outcome<std::vector<Piece>, SearchProblem> findpieces(std::FILE* rom, std::int32_t size,
                                                      const std::vector<PaletteWords>& rows, const RomOpener& reopen,
                                                      const SearchWays& ways);

// The few pieces of one row that together hold the most of its colours: the
// longest first (on a tie the surer, then the earlier), then each that adds
// colours that none before holds.
std::vector<Piece> coveringpieces(const std::vector<Piece>& pieces, std::size_t row);


// What was found of each row, from the pieces of all; of a row held whole in
// several places, first the place that stands in the table of the other
// rows' places (rows 32 bytes apart), then the others by offset.
std::vector<RowFinding> findrows(const std::vector<PaletteWords>& rows, const std::vector<Piece>& pieces);
