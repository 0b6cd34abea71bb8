// What magpie prints. The texts it shares with the other tools are in
// common/texts.h.
#pragma once

#include "console/texts.h"

namespace magpie {

inline constexpr const char* kHelp[] = {
    "Usage: magpie ROM OFFSET\n"
    "Reads the 16 SNES colour words at OFFSET of the ROM image ROM, shows them bit by bit and\n"
    "as red, green and blue, and saves them as palette.tpl.\n\n"
    "  ROM          the ROM image to read\n"
    "  OFFSET       where the palette begins, in bytes from the start of ROM, or the SNES\n"
    "               address there\n\n"
    "In the working directory:\n"
    "  palette.tpl  written: the 16 colours, a Tile Layer Pro palette file of 772 bytes\n\n"
    "Words at or past the end of ROM read as FF bytes; standard error says which.\n\n",
    kOffsetHelp, kHelpEnd, nullptr};

// The steps of a run.
inline constexpr char kRawColour[] = "Rawcolor #%i: %s %s\n";
// Printed once all sixteen words have been read, so a run that stops on a read error ends before
// this line.
inline constexpr char kConverting[] = "\nConverting to standard-rgb-colors...\n";
// Printed before the file is opened for writing, so it also stands in the output of a run that
// then stops with kTplUnwritable.
inline constexpr char kSaving[] = "\nSaving color-data to TileLayerPro-Palettefile\n";

// A note on standard error: the colours (magpie's numbers, from 1) whose
// bytes lie past the end of the ROM (its name and size), which read as FF;
// the first of them may lie there in part, its high byte alone.
inline constexpr char kPastEndOne[] = "Rawcolor #%zu lies%s past the end of %s (%lld bytes): its bytes there read as FF.\n";
inline constexpr char kPastEndMany[] =
    "Rawcolors #%zu-#16 lie past the end of %s (%lld bytes)%s: their bytes there read as FF.\n";
inline constexpr char kInPart[] = " in part";
inline constexpr char kFirstInPart[] = ", #%zu in part";

// -- messages --
inline constexpr char kTooFewArguments[] =
    "Wrong number of input-parameters.\n\nPlease type\n     " TINT_TYPED("magpie") " <rom to open> <offset to extract "
    "from>\n\nto use this tool. The offset is decimal (32256), hexadecimal (x7E00) or an SNES address\n('$C0:FE00'), "
    "as kestrel prints it. " TINT_TYPED("magpie") " --help tells more.\n";
inline constexpr char kRomMissing[] = "Incorrect input parameters.\nPlease type\n     " TINT_TYPED("magpie") " <rom to "
                                      "open> <offset to extract from>\n\nto use this program correctly\n\n\n";
inline constexpr char kTplUnwritable[] = "palette.tpl couldn't be written.";
// -- end of messages --

} // namespace magpie
