// The common end of the searches for rows and pictures, after their report:
// the table and the picture written, each whole or not at all, and the line
// that names them.
#pragma once

#include "formats/picture.h"
#include "modes/romfile.h"

#include <string>

// Colours as 24-bit colour blocks: on a terminal, unless NO_COLOR is set.
bool showswatches();

// Writes palettes.tsv (`table`, in the system's line ends) and then
// palettes.png, prints `written`, closes the ROM and ends the run; stops
// with the message of the file that could not be written.
int endsearch(const MappedRom& rom, const std::string& table, const Picture& picture, const char* written);
