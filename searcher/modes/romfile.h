// The ROM that kestrel searches, as each of its modes opens it: a regular
// file smaller than 2 GiB, read through a stream.
#pragma once

#include "outcome.h"
#include "report/reportparts.h"
#include "look/romparts.h"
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

// The ROM as the searches for rows and pictures take it: open, not empty,
// its mapping told from its header.
struct MappedRom {
    std::FILE* file = nullptr;
    std::int32_t size = 0;
    RomMap map;
};
Outcome<MappedRom, RomProblem> openmappedrom(const std::string& name);

// "ROM: 32768 bytes, LoROM", with the copier header where there is one.
void printmapping(const std::string& name, const MappedRom& rom);

// Opens more streams of the ROM `name`, for the search in parts.
RomOpener romopener(const std::string& name);
