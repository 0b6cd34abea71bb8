// The search of a ROM for the colours of a picture, in any order: every
// window of 16 colour words at every offset (both parities) that holds 3 or
// more of the picture's colours in its slots 1-15, bit 15 ignored, with the
// chance figure from the ROM's own counts of each word.
#pragma once

#include "outcome.h"
#include "look/scan.h"
#include "searches/rowsearch.h"
#include "searches/tables.h"
#include "look/wordlook.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

// A window whose picture colours would stand in a window by chance at fewer
// than kLargestChance places of the ROM.
struct Window {
    std::int64_t offset = 0;       // of its slot 0, as magpie takes it
    std::vector<std::size_t> held; // the picture's colours it holds, by index, ascending
    int firstslot = 0;             // of the colours it holds, the first and last slot
    int lastslot = 0;
    // The places where a window would hold that many of the picture's
    // colours, these or any others, by chance: the ROM's windows x the ways
    // to choose them among the picture's colours x for each the chance that
    // 15 words hold it, from its count in the ROM.
    double chance = 0;
    // The row of the ROM's lattice that it is, where the rows around show
    // one (TableRow::rows: of a table); else its slots are a guess.
    std::optional<TableRow> row;
};

// The windows of the ROM, a regular file of `size` bytes open at its start,
// that hold 3 or more of `colours` (each the words that stand for one colour
// of the picture: one, or those within a level of it; bit 15 clear) with a
// chance figure below kLargestChance, the surest first; a window whose slots
// 1-15 overlap those of a surer one at the same parity is left out. Each
// window lines up with the ROM's tables (alignwindow, shotsearch.cpp). Only
// windows whose slot 1 holds one of the colours are looked at: any other
// holds no more than the one that starts at its first colour. The colours
// that the ROM's slices hold most often (the fill, up to 4 that stand at a
// 64th of their offsets or more: 0x0000, 0x7FFF) are no evidence and
// matched in no window; they are the colours that the finding names common.
// Searched as `ways` says, parts after the first
// through streams from `reopen` (as the row search). `around` is what a
// search of the rest of the picture found of the ROM's rows: its rows pin
// the phase of the rows around them, and of a part's colours that are too
// few or too common to place a window anywhere in the ROM, a row of its
// tables that holds 3 or more is a window, its chance figure that of the
// tables' rows.
//
// What a search shows of the ROM's lattice: the windows known to be rows
// (held whole, or lined up by the rows around them), and their tables.
struct Lattice {
    std::vector<std::int64_t> rows;
    std::vector<TableRow> tables;
};
struct ShotFinding {
    std::vector<Window> windows;
    // Of each colour, whether it is fill: too common in the ROM to tell.
    std::vector<bool> common;
    Lattice lattice;
};
Outcome<ShotFinding, SearchProblem> findwindows(std::FILE* rom, std::int32_t size,
                                                const std::vector<std::vector<std::uint16_t>>& colours,
                                                const RomOpener& reopen, const SearchWays& ways,
                                                const Lattice& around = {});

// The few windows, in the order given, that together hold the most of the
// picture's colours: each that adds colours that none before holds, the one
// that adds most first (on a tie the earlier).
std::vector<Window> coveringwindows(const std::vector<Window>& windows);
