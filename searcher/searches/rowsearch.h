// The search of a ROM for the rows of a colour memory, whole or in pieces:
// runs of at least 3 consecutive colours of a row stored as consecutive
// colour words somewhere, at any offset, colour 0 skipped and bit 15
// ignored, as games store parts of their palettes in tables of their own.
#pragma once

#include "outcome.h"
#include "colour/palette.h"
#include "look/romparts.h"
#include "look/scan.h"
#include "look/wordlook.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

// The fewest colours of a piece, and the chance figure below which a piece
// is evidence.
inline constexpr int kShortestPiece = 3;
inline constexpr double kLargestChance = 0.01;

struct Piece {
    std::size_t row = 0;
    int first = 0; // colours first to last of the row, 1 to 15
    int last = 0;
    std::int64_t offset = 0; // of colour `first`
    // The number of places where the ROM would hold these colours by chance,
    // from its own counts of each colour word: offsets x the product of each
    // word's share of them.
    double chance = 0;
};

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

// What was found of one row.
struct RowFinding {
    bool unused = false;
    std::vector<Piece> whole;  // every place of colours 1-15 in a row
    std::vector<Piece> pieces; // where it stands nowhere whole: its covering pieces
    std::vector<int> missing;  // and the colours that none of them holds
};

// What was found of each row, from the pieces of all.
std::vector<RowFinding> findrows(const std::vector<PaletteWords>& rows, const std::vector<Piece>& pieces);
