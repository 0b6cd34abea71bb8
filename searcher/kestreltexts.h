// What kestrel prints and writes into pallog.log. The texts it shares with
// the other tools are in common/texts.h.
#pragma once

#include "texts.h"

namespace kestrel {

inline constexpr const char* kHelp[] = {
    "Usage: kestrel ROM\n"
    "Finds every place in the SNES ROM image ROM where the palette of palette.bmp is stored,\n"
    "and logs the places in pallog.log.\n\n"
    "  ROM          the ROM image to search; arguments after it are ignored\n\n"
    "In the working directory:\n"
    "  palette.bmp  read: the palette to look for, an uncompressed 24-bit bitmap 8 pixels wide\n"
    "               and 8, 4 or 2 high; colours 0-7 its top row, 8-15 the first row of its\n"
    "               lower half\n"
    "  pallog.log   written: the offsets found, numbered from 1, in hexadecimal after an x\n\n",
    kHelpEnd, nullptr};

// The steps of a run.
inline constexpr char kCheckingBitmap[] = "checking palette.bmp...\n";
inline constexpr char kBitmapHeightLine[] = "Bitmap-height: %ipx.\n";
inline constexpr char kBitmapWidthLine[] = "Bitmap-width: %ipx.\n";
inline constexpr char kBitmapLayersLine[] = "Bitmap-layers: %i\n";
inline constexpr char kBitmapDepthLine[] = "Bitmap-depth: %ibits\n";
inline constexpr char kBitmapChecked[] = "Bitmap-compression: none\n\npalette.bmp checking done.\n\n\n";
inline constexpr char kReadingBitmap[] = "read-mode set to %i\nreading palette-data...\n";
inline constexpr char kBitmapRead[] = "\npalette read successfully\n\n\n";
inline constexpr char kSearchingRom[] = "searching for %s...\n";
inline constexpr char kRomOpened[] = "%s found.\nloading file...\nfile loaded successfully\nchecking filesize...\n";
inline constexpr char kRomSize[] = "size of %s is %iBytes\nsearching for palette entries in %s...\n";
// The progress bar's scale, and its first mark.
inline constexpr char kProgressScale[] = "\n  0%  25%  50%  75%  100%\n  |    |    |    |    |\n  ";
inline constexpr char kProgressMark = 'X';
inline constexpr char kSearchDone[] = "\nSearch in %s completed\n";
inline constexpr char kMatchesFound[] = "\n\n%lld matches found. Offsets are stored in pallog.log\n\n\n";
inline constexpr char kNoMatches[] = "\n\nunfortunately, no matching palettes were found.\nperhaps the palettes are "
                                     "stored compressed in this rom...\n\n\n";

// pallog.log: its header (the ROM's name, the maker, the web address), a
// record a match, or the line that says there is none.
inline constexpr char kLogHeader[] =
    "Palette-logfile for %s.\ncreated with %ss Tintscout\ngo to %s for latest updates.\n\nIndex\tOffset (in hex)\n\n";
inline constexpr char kLogNoMatch[] = "No matching palettes were found.\n";

// -- messages --
inline constexpr char kTooFewArguments[] =
    "Wrong number of input-parameters.\n\nType\n    kestrel.exe <Rom-filename>\n\nto use this tool\n";
inline constexpr char kBitmapMissing[] = "palette.bmp could not be found.\n";
inline constexpr char kBitmapUnreadable[] = "palette.bmp couldn't be read.";
inline constexpr char kNoBitmap[] = "palette.bmp is not a valid Windows-bitmap\n";
inline constexpr char kWrongResolution[] =
    "wrong resolution in palette.bmp\npalette.bmp must be either 8x8 or 8x4 or 8x2 pixels large.\n";
inline constexpr char kManyLayers[] =
    "The bitmap contains more than one layer.\nThis tool needs exactly one single layer to proceed.\n";
inline constexpr char kNot24Bits[] =
    "The bitmap doesn't use 24bit-colors.\nPlease use another bitmap with 24bit-colors.\n";
inline constexpr char kCompressed[] = "The bitmap is compressed.\nPlease use uncompressed graphics to proceed.\n";
inline constexpr char kRomMissing[] = "The rom you wanted to search the palette for, couldn't be found.";
inline constexpr char kRomTooLarge[] = "The rom is too large: only roms smaller than 2 GiB can be searched.";
inline constexpr char kLogUnwritable[] = "pallog.log couldn't be written.";
// -- end of messages --

} // namespace kestrel
