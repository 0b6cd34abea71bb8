// Where magpie and weaver read or write: the ROM named on the command line,
// and the offset argument after it.
#pragma once

#include "outcome.h"
#include "rom/offset.h"
#include "rom/snesaddress.h"

#include <cstdint>
#include <cstdio>
#include <string>

enum class PlaceProblem {
    none,
    romunopenable, // missing, a folder, or not open in the mode asked for
    offset,        // the offset is no position of a ROM: see RomPlace
    address,       // the SNES address names no byte of the ROM: see RomPlace
};

struct RomPlace {
    std::FILE* rom = nullptr;
    std::int64_t offset = 0;
    OffsetProblem offsetproblem = OffsetProblem::none;
    // Of an SNES address: the address, the ROM's mapping and size, and why
    // it names no byte of the ROM.
    std::uint32_t address = 0;
    RomMap map;
    std::int64_t size = 0;
    AddressProblem addressproblem = AddressProblem::none;
};

// Opens the ROM `name` in `mode` and takes the offset argument `offset`, an
// SNES address turned into the offset by the mapping and copier header that
// the ROM's header tells. As the steps of the run, it shows the loading line
// once the ROM is open, "Offset-conversion done." for a well-formed
// hexadecimal offset or address, and the offset that an address names; what
// went wrong is left to the caller to tell.
Outcome<RomPlace, PlaceProblem> openromplace(const std::string& name, const char* mode, const std::string& offset);

// Of an offset at or past the end of the ROM: the note that an SNES address
// is written with a colon, where the offset argument `offset` may have meant
// one ($C074E8 for $C0:74E8).
void noteaddressmeant(const std::string& offset);

// The message of an offset or address that is no position of the ROM.
std::string placemessage(const RomPlace& place, PlaceProblem problem);
