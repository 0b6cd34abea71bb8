// What lyrebird prints. The texts it shares with the other tools are in
// common/texts.h.
#pragma once

#include "console/texts.h"

namespace lyrebird {

// A list of pieces rather than one string, closed by the null pointer; a new piece belongs before
// kHelpEnd. The extensions named here are repeated in kTooFewArguments, kUnknownExtension and
// kNotWritten, so a format added or dropped touches those texts as well.
inline constexpr const char* kHelp[] = {
    "Usage: lyrebird FROM TO [ROW]\n"
    "Converts the palette file FROM into TO, each in the format of its extension:\n"
    "  .tpl  Tile Layer Pro (the palette.tpl of magpie and weaver)\n"
    "  .gpl  GIMP palette (GIMP, Aseprite, Krita, Inkscape)\n"
    "  .pal  JASC-PAL (read: also RIFF PAL, and raw RGB triplets or colour words by size)\n"
    "  .act  Adobe Color Table\n"
    "  .bin  raw SNES colour words, as in a ROM or an emulator's CGRAM dump\n"
    "  .dmp  read only: an emulator's CGRAM dump, raw SNES colour words\n"
    "  .mw3  read only: Lunar Magic's palette file, 256 colours\n"
    "  .mss, .000-.009, .frz, .oops, .state, .state1 and up, .state.auto, .bst, .bsa, .zst,\n"
    "  .zs1-.zs9, .z10-.z99\n"
    "        read only: the colour memory of a savestate of Mesen2, snes9x, RetroArch, the\n"
    "        bsnes family, bsnes-plus or ZSNES (told by its first bytes), 256 colours\n"
    "  .bmp  written only: a palette.bmp for kestrel\n\n"
    "  FROM         the palette file to read\n"
    "  TO           the palette file to write, whole or not at all\n"
    "  ROW          0 to 15, 0 if not given: of a file with more colours, colours 16 x ROW\n"
    "               to 16 x ROW + 15\n\n"
    "Reads and writes no other file.\n\n",
    kHelpEnd, nullptr};

// The steps of a run: the file read, what it turned out to be (one of the
// kinds below) and its number of colours, the row taken, the file written
// with its format's name.
inline constexpr char kReading[] = "Reading %s...\n";
// Takes the file's name, the text from kindname, the count as a std::size_t and the ending that
// plural() gives for that count.
inline constexpr char kFileRead[] = "%s: %s, %zu colour%s\n";
// Both colour numbers count from 0 and the last is included: row 2 prints "colours 32 to 47".
inline constexpr char kRowTaken[] = "Row %i: colours %zu to %zu\n";
// The leading line break sets this step off from the colour table printed before it. It takes the
// name of TO, then the text from formatname.
inline constexpr char kSaving[] = "\nSaving color-data to %s (%s)\n";

// What a file read turned out to be.
inline constexpr char kKindTplRgb[] = "TileLayerPro-Palettefile of RGB triplets";
// The kinds are listed by position in kindname's table in main.cpp, so a new one needs its place
// there too.
inline constexpr char kKindTplWords[] = "TileLayerPro-Palettefile of SNES colour words";
// Serves twice: as the kind of a file read and, through formatname, as the format of a .gpl file
// written. kKindJasc, kKindAct and kKindWords do the same for .pal, .act and .bin.
inline constexpr char kKindGimp[] = "GIMP palette";
inline constexpr char kKindJasc[] = "JASC-PAL palette";
// Names a file read only; a .pal file that is written is announced as kKindJasc.
inline constexpr char kKindRiff[] = "RIFF palette";
inline constexpr char kKindAct[] = "Adobe Color Table";
inline constexpr char kKindWords[] = "SNES colour words";
// The words in brackets tell the user that the kind was inferred from the file's length, as raw
// colours carry no mark of their own.
inline constexpr char kKindRawRgb[] = "raw RGB triplets (by its size)";
inline constexpr char kKindRawWords[] = "raw SNES colour words (by its size)";
inline constexpr char kKindLunarMagic[] = "Lunar Magic palette";
// The formats written.
inline constexpr char kFormatTpl[] = "TileLayerPro-Palettefile";
// What formatname returns for .bmp, the one format with no kind among the files read.
inline constexpr char kFormatBmp[] = "24-bit bitmap for kestrel";

// -- messages --
inline constexpr char kTooFewArguments[] =
    "Wrong number of input-parameters.\n\nPlease type\n     " TINT_TYPED("lyrebird") " <palette to read> <palette "
    "to write> [row]\n\nto use this tool: it converts the palette of one row of 16 colours (0-15, 0 if not given)\nbetween "
    "palette.tpl and the files of editors and emulators (.gpl, .pal, .act, .bin; dumps and\nsavestates read). "
    TINT_TYPED("lyrebird") " --help tells more.\n";
// Used for FROM and for TO alike, which is why it lists what is read as well as what is only
// written.
inline constexpr char kUnknownExtension[] =
    "%s: lyrebird knows no palette file of this extension. It reads .tpl, .gpl, .pal, .act, .bin, .dmp, .mw3 "
    "and the savestates .mss, .000-.009, .frz, .oops, .state (and RetroArch's other slots), .bst, .bsa, .zst, "
    ".zs1-.zs9 and .z10-.z99; .bmp is written only.";
// Printed for TO only; the same extensions are accepted for FROM.
inline constexpr char kNotWritten[] = "%s: lyrebird reads .dmp, .mw3 and savestates but doesn't write them. Write "
                                      ".bin for raw SNES colour words.";
// Printed for FROM only, since .bmp is accepted for TO.
inline constexpr char kBitmapNotRead[] =
    "%s: lyrebird writes .bmp files but doesn't read them. Convert the palette "
    "file that the bitmap was made from: .tpl, .gpl, .pal, .act, .bin, .dmp or .mw3.";
// Quotes the argument as it was typed, because it may be no number at all.
inline constexpr char kBadRow[] = "The row must be a number from 0 to 15, not \"%s\".";
inline constexpr char kFileIsFolder[] = "%s is a folder, not a palette file.";
// The size in words must agree with kLargestFile in main.cpp, 1 << 20 bytes, just as
// kStateTooLarge must agree with kLargestState.
inline constexpr char kFileTooLarge[] = "%s is too large for a palette file: it has more than 1 MiB.";
inline constexpr char kStateTooLarge[] = "%s is too large for a savestate: it has more than 16 MiB.";
// A file of 16 colours asked for row 1 gives "holds 16 colours: row 1 needs colours 16 to 31".
inline constexpr char kTooFewColours[] = "%s holds %zu colours: row %d needs colours %zu to %zu.";
inline constexpr char kFileUnwritable[] = "%s couldn't be written.";
// -- end of messages --

} // namespace lyrebird
