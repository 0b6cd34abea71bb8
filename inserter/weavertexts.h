// What weaver prints. The texts it shares with the other tools are in
// common/texts.h.
#pragma once

#include "texts.h"

namespace weaver {

// Adjacent literals join into one element, so a comma between two lines would split it. The
// nullptr marks the end; new parts go before it.
inline constexpr const char* kHelp[] = {
    "Usage: weaver ROM OFFSET [PATCH]\n"
    "Writes the 16 colours of palette.tpl as SNES colour words into the ROM image ROM at\n"
    "OFFSET, in place, all or nothing: of the 16 words there, those whose colour differs are\n"
    "written, each keeping the ROM's bit 15; the others stay as they are.\n\n"
    "  ROM          the ROM image to change\n"
    "  OFFSET       where the palette goes, in bytes from the start of ROM, or the SNES\n"
    "               address there\n"
    "  PATCH        a patch file ending .bps or .ips: ROM is left as it is, and PATCH is\n"
    "               written to make the change instead; a PATCH made before for the same\n"
    "               ROM keeps its edits, the new one added\n\n"
    "In the working directory:\n"
    "  palette.tpl  read: a Tile Layer Pro palette file of RGB triplets (format 0, as magpie\n"
    "               writes it) or of SNES colour words (format 2)\n\n",
    kOffsetHelp, kHelpEnd, nullptr};

// The steps of a run.
inline constexpr char kTplFound[] = "palette.tpl found.\nLoading palette-file";
inline constexpr char kConverting[] = "Converting to SNES-color-format...\n";
// Red, green and blue after reduction to 0-31: 200, 100, 50 prints as "25|12|6".
inline constexpr char kColourLine[] = "%i|%i|%i\n";
// The colour's index, then the high byte and the low byte as eight binary digits each. Word 0x1999
// at index 5 gives "5 ch2: 00011001 ch1: 10011001"; swapped arguments would still compile.
inline constexpr char kWordLine[] = "%i ch2: %s ch1: %s\n";

// The patch written (its name), and the ROM left as it was (its name).
inline constexpr char kPatchWritten[] =
    "...\n\nPatch written successfully^^\n%s makes the change to %s, which is left as it was.\n\n";

// -- messages --
inline constexpr char kTooFewArguments[] = "Wrong number of input-parameters.\n\nPlease type\n     weaver.exe <rom to "
                                           "modify> <offset to insert palette>\n\nto use this tool\n";
// The messages leave out "ERROR. ", which the output has in front of them. The tests compare them
// to the letter, line breaks included.
inline constexpr char kTplMissing[] = "palette.tpl not found.\nThe tool needs the palette.tpl in the same directory as "
                                      "the executable.\n\n\n";
inline constexpr char kTplUnreadable[] = "palette.tpl couldn't be read.";
// Also the text for a ROM that is a directory or is write-protected.
inline constexpr char kRomMissing[] = "Incorrect input parameters.\nThe rom you wanted to insert the palette into, "
                                      "couldn't be found.\n\n\n";
// For a write that failed with the ROM as it was before; kRomDamaged is for a failed restore.
inline constexpr char kRomUnwritable[] = "The palette couldn't be written into the rom.";
// The ROM's length, how many bytes stood at the offset, the offset, and
// those bytes in hexadecimal.
inline constexpr char kRomDamaged[] =
    "The palette couldn't be written into the rom, and putting back what stood there failed too:\n"
    "the rom may be damaged. It had %lld bytes; the %zu bytes at x%llX were:\n"
    "%s\n"
    "Put them back with a hex editor, or take the rom from your backup.";
// The patch file (its name first).
inline constexpr char kPatchFolder[] = "%s is a folder: give the name of a patch file ending .bps or .ips.";
// The limit is part of the text, so it has to change together with the check that leads here.
inline constexpr char kPatchTooLarge[] = "%s is larger than 256 MiB, too large for a patch of a rom.";
// Fits only a failure that leaves an earlier patch file whole, since it tells the user so.
inline constexpr char kPatchUnwritable[] = "%s couldn't be written; it is left as it was.";
inline constexpr char kPatchTooFar[] =
    "An IPS patch can't hold this change: it reaches no byte past 16 MiB (x1000000), and the palette at x%llX "
    "changes bytes past that. Make a BPS patch instead.";
inline constexpr char kRomTooLargeToPatch[] = "The rom is larger than 128 MiB, too large to make a patch of.";
// -- end of messages --

} // namespace weaver
