// What weaver prints. The texts it shares with the other tools are in
// common/texts.h.
#pragma once

#include "texts.h"

namespace weaver {

inline constexpr const char* kHelp[] = {
    "Usage: weaver ROM OFFSET\n"
    "Writes the 16 colours of palette.tpl as SNES colour words into the ROM image ROM at\n"
    "OFFSET, in place, all or nothing: of the 16 words there, those whose colour differs are\n"
    "written, each keeping the ROM's bit 15; the others stay as they are.\n\n"
    "  ROM          the ROM image to change\n"
    "  OFFSET       where the palette goes, in bytes from the start of ROM\n\n"
    "In the working directory:\n"
    "  palette.tpl  read: a Tile Layer Pro palette file of RGB triplets (format 0, as magpie\n"
    "               writes it) or of SNES colour words (format 2)\n\n",
    kOffsetHelp, kHelpEnd, nullptr};

// The steps of a run.
inline constexpr char kTplFound[] = "palette.tpl found.\nLoading palette-file";
inline constexpr char kConverting[] = "Converting to SNES-color-format...\n";
inline constexpr char kColourLine[] = "%i|%i|%i\n";
inline constexpr char kWordLine[] = "%i ch2: %s ch1: %s\n";

// -- messages --
inline constexpr char kTooFewArguments[] = "Wrong number of input-parameters.\n\nPlease type\n     weaver.exe <rom to "
                                           "modify> <offset to insert palette>\n\nto use this tool\n";
inline constexpr char kTplMissing[] = "palette.tpl not found.\nThe tool needs the palette.tpl in the same directory as "
                                      "the executable.\n\n\n";
inline constexpr char kTplUnreadable[] = "palette.tpl couldn't be read.";
inline constexpr char kRomMissing[] = "Incorrect input parameters.\nThe rom you wanted to insert the palette into, "
                                      "couldn't be found.\n\n\n";
inline constexpr char kRomUnwritable[] = "The palette couldn't be written into the rom.";
// The ROM's length, how many bytes stood at the offset, the offset, and
// those bytes in hexadecimal.
inline constexpr char kRomDamaged[] =
    "The palette couldn't be written into the rom, and putting back what stood there failed too:\n"
    "the rom may be damaged. It had %lld bytes; the %zu bytes at x%llX were:\n"
    "%s\n"
    "Put them back with a hex editor, or take the rom from your backup.";
// -- end of messages --

} // namespace weaver
