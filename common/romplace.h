// Where magpie and weaver read or write: the ROM named on the command line,
// and the offset argument after it.
#pragma once

#include "offset.h"
#include "outcome.h"

#include <cstdint>
#include <cstdio>
#include <string>

enum class PlaceProblem {
    none,
    romunopenable, // missing, a folder, or not open in the mode asked for
    offset,        // the offset is no position of a ROM: see RomPlace
};

struct RomPlace {
    std::FILE* rom = nullptr;
    std::int64_t offset = 0;
    OffsetProblem offsetproblem = OffsetProblem::none;
};

// Opens the ROM `name` in `mode` and takes the offset argument `offset`. As
// the steps of the run, it shows the loading line once the ROM is open and
// "Offset-conversion done." for a well-formed hexadecimal offset; what went
// wrong is left to the caller to tell.
Outcome<RomPlace, PlaceProblem> openromplace(const std::string& name, const char* mode, const std::string& offset);
