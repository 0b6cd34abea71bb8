// What weaver prints. The texts it shares with the other tools are in
// common/texts.h.
#pragma once

#include "console/texts.h"

namespace weaver {

inline constexpr const char* kHelp[] = {
    "Usage: weaver ROM OFFSET [PATCH]\n"
    "Writes the 16 colours of palette.tpl as SNES colour words into the ROM image ROM at\n"
    "OFFSET, in place, all or nothing: of the 16 words there, those whose colour differs are\n"
    "written, each keeping the ROM's bit 15; the others stay as they are.\n\n"
    "  ROM          the ROM image to change\n"
    "  OFFSET       where the palette goes, in bytes from the start of ROM, or the SNES\n"
    "               address there\n"
    "  PATCH        a patch file ending .bps or .ips (any other name is refused, and nothing\n"
    "               is written): ROM is left as it is, and PATCH is written to make the\n"
    "               change instead; a PATCH made before for the same ROM keeps its edits\n"
    "               and its BPS metadata, the new one added. Of a ROM with a copier header,\n"
    "               PATCH is of the ROM after it, as patchers and patch sites expect\n\n"
    "On standard error weaver names each word that changes (offset, old and new word), or\n"
    "that none does; that the ROM grows, where the palette reaches past its end; and that a\n"
    "patch does nothing, where it does.\n\n"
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

// Notes on standard error. What the palette changes: in the ROM (its name)
// or in the ROM that a patch makes (kPatchedRom, the patch's name); how
// many words changed and where the palette stands; each word's offset, the
// old word (kNoWord past the end) and the new one.
inline constexpr char kPatchedRom[] = "the rom that %s makes";
inline constexpr char kWordsChanged[] = "%s: %zu of the 16 words at x%llX changed:\n";
inline constexpr char kWordChange[] = "  x%llX  %04X -> %04X\n";
// The words past the end of the ROM, from the first offset to the last, and
// how many.
inline constexpr char kWordsPastEnd[] = "  x%llX-x%llX  past the end: %zu new word%s\n";
inline constexpr char kNoWordChanged[] = "%s: no word changed: the 16 words at x%llX hold these colours already.\n";
// The ROM (or the ROM a patch makes) grows: from how many bytes to how many.
inline constexpr char kRomGrows[] = "%s grows from %lld to %lld bytes: the palette reaches past its end.\n";
// The patch (its name) makes no change to the ROM (its name).
inline constexpr char kPatchDoesNothing[] = "%s does nothing: the rom it makes is %s as it is.\n";
// A ROM (its name) with a copier header: the patch (its name) is of the ROM
// after it; or the patch given was made for the whole file.
inline constexpr char kPatchAfterHeader[] =
    "%s has a copier header of 512 bytes: %s is of the rom after it, as patchers and patch sites expect.\n";
inline constexpr char kPatchOfWholeFile[] =
    "%s is of the whole of %s, its copier header of 512 bytes included: the edit is gathered into it so "
    "(patchers that take the header off won't apply it).\n";
// A ROM (its name) that exists but cannot be written; the command that
// writes a patch instead (the ROM's name and the offset).
inline constexpr char kRomWriteProtected[] =
    "%s is there, but can't be written: it is write-protected, or read-only for you. To share the edit,\n"
    "%s %s %s edit.bps writes it as a patch instead, and needs no write to the rom.\n";

// -- messages --
inline constexpr char kTooFewArguments[] =
    "Wrong number of input-parameters.\n\nPlease type\n     " TINT_TYPED("weaver") " <rom to modify> <offset to "
    "insert palette>\n\nto use this tool, or\n     " TINT_TYPED("weaver") " <rom to modify> <offset to insert "
    "palette> <patch.bps or .ips>\n\nto write the change as a patch and leave the rom as it is. The offset is "
    "decimal (32256),\nhexadecimal (x7E00) or an SNES address ('$C0:FE00'). " TINT_TYPED("weaver") " --help tells "
    "more.\n";
// The folder it looked in, by its full path.
inline constexpr char kTplMissing[] =
    "palette.tpl not found.\nThe tool needs the palette.tpl in the folder it runs in, %s\n\n\n";
inline constexpr char kTplUnreadable[] = "palette.tpl couldn't be read.";
inline constexpr char kRomMissing[] = "Incorrect input parameters.\nThe rom you wanted to insert the palette into, "
                                      "couldn't be found.\n\n\n";
// A third argument that is no patch's name.
inline constexpr char kNoPatchName[] =
    "%s is no patch's name: a patch ends .bps or .ips (my-hack.bps, my-hack.ips). Nothing is written.";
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
