// The search of a ROM for the colours of a picture, in any order: every
// window of 16 colour words at every offset (both parities) that holds 3 or
// more of the picture's colours in its slots 1-15, bit 15 ignored, with the
// chance figure from the ROM's own counts of each word.
#pragma once

#include "findings.h"
#include "look/romparts.h"
#include "outcome.h"

#include <cstdint>
#include <cstdio>
#include <vector>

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
Outcome<ShotFinding, SearchProblem> findwindows(std::FILE* rom, std::int32_t size,
                                                const std::vector<std::vector<std::uint16_t>>& colours,
                                                const RomOpener& reopen, const SearchWays& ways,
                                                const Lattice& around = {});

// The few windows, in the order given, that together hold the most of the
// picture's colours: each that adds colours that none before holds, the one
// that adds most first (on a tie the earlier).
std::vector<Window> coveringwindows(const std::vector<Window>& windows);
