// The ROM that kestrel searches, as each of its modes opens it: a regular
// file smaller than 2 GiB, read through a stream.
#pragma once

#include "findings.h"
#include "look/romparts.h"
#include "outcome.h"
#include "rom/snesaddress.h"

#include <cstdint>
#include <cstdio>
#include <string>

enum class RomProblem {
    none,
    missing,    // it cannot be opened (missing, unreadable, a folder)
    unreadable, // its size cannot be told (a pipe, a device), or a read failed
    toolarge,   // 2 GiB or more
    empty,      // no bytes: nothing to search (COLOURS and SHOT)
};

// The message of a ROM `name` that could not be searched.
std::string rommessage(const std::string& name, RomProblem problem);

// Opens the ROM `name` at its start; a failure when it cannot be opened.
Outcome<std::FILE*, RomProblem> openrom(const std::string& name);

// The size of the open ROM, from the file system (counting its bytes would
// read it twice), which must be below 2 GiB; the stream is left at its start.
Outcome<std::int32_t, RomProblem> romsize(std::FILE* rom);

Outcome<MappedRom, RomProblem> openmappedrom(const std::string& name);

// Opens more streams of the ROM `name`, for the search in parts.
RomOpener romopener(const std::string& name);
