// What kestrel prints and writes into pallog.log. The texts it shares with
// the other tools are in common/texts.h.
#pragma once

#include "console/texts.h"

namespace kestrel {

inline constexpr const char* kHelp[] = {
    "Usage: kestrel ROM [COLOURS [SHOT] | SHOT [PART]]\n"
    "Finds every place in the SNES ROM image ROM where the palette of palette.bmp is stored,\n"
    "and logs the places in pallog.log. With COLOURS, finds every row of that colour memory\n"
    "instead, whole or in pieces of 3 colours or more, and reports each place. With SHOT, finds\n"
    "the places that hold the colours of that picture.\n\n"
    "  ROM          the ROM image to search\n"
    "  COLOURS      a savestate (told by its first bytes) of Mesen2, snes9x, RetroArch, the\n"
    "               bsnes family (bsnes, bsnes-hd, bsnes-mercury, higan), bsnes-plus or ZSNES; a\n"
    "               CGRAM dump (whole rows of 16 colour words, 32 to 512 bytes); or a palette\n"
    "               file (.gpl, .pal, .act, .tpl, .mw3: its colours in rows of 16). Of a\n"
    "               savestate the screen is redrawn too, and held against SHOT after it: a\n"
    "               screenshot of the same moment, 256 x 224 pixels or scaled by whole numbers\n"
    "  SHOT         a screenshot or a crop of one (PNG, BMP, GIF), up to 4096 x 4096 pixels:\n"
    "               its colours are found in any order, and PART (WxH+X+Y, or WxH for\n"
    "               WxH+0+0) takes a part of it\n"
    "ROM comes first: a picture, colour memory or palette file first and a ROM's name after it\n"
    "is refused, with the command to type.\n"
    "Anything else after ROM is refused, but a ROM's name (.smc, .sfc, ...), which is ignored.\n\n"
    "In the working directory:\n"
    "  palette.bmp  read: the palette to look for, an uncompressed 24-bit bitmap 8 pixels wide\n"
    "               and 8, 4 or 2 high; colours 0-7 its top row, 8-15 the first row of its\n"
    "               lower half\n"
    "  pallog.log   written: the offsets found, numbered from 1, in hexadecimal after an x\n"
    "  palettes.tsv written with COLOURS or SHOT: the places found, as tab-separated lines\n"
    "  palettes.png written with COLOURS or SHOT: the colours and the words at their places,\n"
    "               as a picture\n"
    "  screen.png   written with a savestate whose screen is redrawn: that screen\n\n"
    "  --json       with COLOURS or SHOT: the findings as one JSON object on standard output, in\n"
    "               place of the report (docs/guide.md gives its fields)\n\n",
    kHelpEnd, nullptr};

// Of --version: the path of the searches' first look (simdpaths.h), and
// the paths there are; or the path that TINT_SIMD names but there is not.
inline constexpr char kFirstLookLine[] = "first look: %s (this build here has %s; TINT_SIMD chooses one)\n";
inline constexpr char kFirstLookUnknown[] = "first look: none: TINT_SIMD is \"%s\", and this build here has %s\n";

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

// What stands after the ROM, read first.
inline constexpr char kReadingInput[] = "reading %s...\n";

// The search for the rows of a colour memory: what was read, the ROM and its
// mapping, then the report, row by row (rowsearch.h, rowsreport.cpp).
inline constexpr char kColoursRead[] = "%s: the colour memory of %zu row%s\n";
inline constexpr char kStateRead[] = "%s: %s, the colour memory of %zu rows\n";
inline constexpr char kPaletteFileRead[] = "%s: a palette file of %zu colour%s, searched as %zu row%s\n";
inline constexpr char kRomMapped[] = "%s: %lld bytes, %s%s\n";
inline constexpr char kSearchingRows[] = "searching %s for every row, whole or in pieces...\n\n";
inline constexpr char kRowWhole[] = "Row %2zu: whole at x%llX (%s), chance %.2g: %s\n";
inline constexpr char kRowInPieces[] = "Row %2zu: %d of its 15 colours in %zu piece%s\n";
inline constexpr char kRowPiece[] = "        colours %d-%d at x%llX (%s), chance %.2g: %s\n";
inline constexpr char kRowMissing[] = "        %s in no piece: probably set by code, computed or compressed\n";
inline constexpr char kRowNowhere[] = "Row %2zu: in no place: probably set by code, computed or compressed\n";
inline constexpr char kRowNotFound[] = "Row %2zu: in no place\n";
// When no row is found at all: the colours' name, the ROM's twice, the
// colours' again and what the state names as its game.
inline constexpr char kNotTheGame[] =
    "No row of %s is in %s, whole or in pieces: %s is probably not the game that %s comes from%s.\n\n";
inline constexpr char kStateGame[] = " (the state was saved from %s)";
inline constexpr char kRowUnused[] = "Row %2zu: unused (fewer than %d distinct colours)\n";
inline constexpr char kRowColours[] = "        colours:";
// The colours that no piece holds: "colours 1 (0000), 8-15 (0000)".
inline constexpr char kColourListStart[] = "colour%s";
inline constexpr char kColourListItem[] = "%s %s (%04X)";
// An offset as the reports and tables give it, as magpie takes it.
inline constexpr char kOffsetText[] = "x%llX";
// The kinds of line of the rows' table.
inline constexpr char kKindWhole[] = "whole";
inline constexpr char kKindPiece[] = "piece";
inline constexpr char kKindMissing[] = "missing";
inline constexpr char kKindUnused[] = "unused";
// Lists: "a, b and c"; runs of numbers: "3-8"; "is" and "are", "holds" and
// "hold" of one or more.
inline constexpr char kListComma[] = ", ";
inline constexpr char kListAnd[] = " and ";
inline constexpr char kRunTo[] = "-";
inline constexpr char kIs[] = "is";
inline constexpr char kAre[] = "are";
inline constexpr char kHolds[] = "holds";
inline constexpr char kHold[] = "hold";
// On a terminal: colours first to last, each a swatch of 24-bit colour and
// its word.
inline constexpr char kSwatchLine[] = "        colours %4s:";
inline constexpr char kSwatch[] = " \x1b[48;2;%d;%d;%dm  \x1b[0m%04X";
// The command that takes a place out, its colours in their slots.
inline constexpr char kMagpieCommand[] = "magpie %s x%llX";
inline constexpr char kBeforeStart[] = "its colour 0 would lie before the start of the rom";
inline constexpr char kNoAddress[] = "no SNES address";
inline constexpr char kTableHeader[] = "row\tkind\tfirst\tlast\toffset\taddress\tchance\tcommand\n";
inline constexpr char kTableLine[] = "%zu\t%s\t%d\t%d\t%s\t%s\t%s\t%s\n";
// Of a state whose screen is redrawn, the columns after the command.
inline constexpr char kTableScreenColumns[] = "\tpixels\tdrawn by";
inline constexpr char kTableScreenLine[] = "\t%zu\t%s";
inline constexpr char kTableName[] = "palettes.tsv";
inline constexpr char kPictureName[] = "palettes.png";
// What the rows colour of the screen that a state draws.
inline constexpr char kScreenName[] = "screen.png";
inline constexpr char kScreenDrawn[] = "\nThe screen that the state draws is in screen.png: %zu pixels of the backdrop (colour 0),\n"
                                       "and of each row that colours the screen:\n";
inline constexpr char kScreenUndrawn[] = "(not drawn: %s)\n";
inline constexpr char kScreenAsFrame[] = "It is the frame that the state keeps, pixel for pixel.\n";
inline constexpr char kScreenNotFrame[] =
    "%zu of its 57344 pixels differ from the frame that the state keeps: the game changed the\n"
    "screen's registers during that frame (a status bar, HDMA), which one state cannot redraw.\n";
// Of a state held against a screenshot of the same moment.
inline constexpr char kScreenAsShot[] = "It is the screenshot %s, pixel for pixel.\n";
inline constexpr char kScreenNotShot[] =
    "%zu of its 57344 pixels differ from the screenshot %s:\n"
    "the game changed the screen's registers during that frame (a status bar, HDMA), or the\n"
    "screenshot shows another moment.\n";
inline constexpr char kScreenRow[] = "Row %2zu: %zu pixels, %s\n";
inline constexpr char kScreenSprite[] = "sprite %s";
inline constexpr char kScreenSprites[] = "sprites %s";
inline constexpr char kFilesWritten[] =
    "\nThe rows are in palettes.tsv too, as tab-separated lines, and in palettes.png as a picture.\n";
// The picture's labels: a row, a place by the offset that magpie takes, a
// place whose colour 0 would lie before the start of the rom.
inline constexpr char kPictureRow[] = "Row %zu";
inline constexpr char kPicturePlace[] = "x%llX";
inline constexpr char kPictureBeforeStart[] = "x0-";
// The key beneath the picture: what a dot means, and the rows left out.
inline constexpr const char* kRowsKey[] = {"Dots: in a row, the colours found;", "at a place, the colours of its row."};
inline constexpr char kUnusedRows[] = "Rows unused: %s";

// The search for the colours of a picture: what was read and how its
// channels were widened, then the windows found, the surest first, and the
// few that together hold the most of the picture's colours.
inline constexpr char kPictureRead[] = "%s: %d x %d pixels%s, %zu colours, widened by %s\n";
// Of a picture that no widening explains: the one that explains the most.
inline constexpr char kPictureReadNearest[] = "%s: %d x %d pixels%s, %zu colours, nearest to a widening by %s\n";
inline constexpr char kPicturePart[] = ", the part %dx%d+%d+%d";
inline constexpr char kWidenedReplicated[] = "bit replication (snes9x, Mesen2, bsnes' screenshots)";
inline constexpr char kWidenedShifted[] = "a shift by 3 bits";
inline constexpr char kWidenedRgb565[] = "RGB565 (the snes9x core in RetroArch)";
inline constexpr char kWidenedGamma[] = "bsnes' gamma of 1.5 (its libretro core)";
inline constexpr char kWidenedGammaRamp[] = "the gamma ramp of bsnes-plus and bsnes";
inline constexpr char kPictureApproximate[] =
    "No widening explains %.1f %% of its pixels (the best %.1f %%): the picture was filtered, scaled, faded or\n"
    "blended. Its colours are searched within a level of each channel, and the places found are approximate.\n";
// A picture scaled with smoothing, the console's colours in its flat areas
// and blends between them: by what factor, where its size shows it.
inline constexpr char kPictureScaledSmoothly[] = "scaled %gx with smoothing: searched by the %zu colours of its flat areas\n";
inline constexpr char kPictureSmoothed[] = "smoothed: searched by the %zu colours of its flat areas\n";
inline constexpr char kSearchingPicture[] = "searching %s for the picture's colours, in any order...\n\n";
inline constexpr char kShotWindow[] = "%2zu. x%llX (%s), %zu of the %zu colours, chance %.2g: %s\n";
inline constexpr char kShotHolds[] = "        holds:";
inline constexpr char kShotLacks[] = "        lacks:";
inline constexpr char kShotZeroHeld[] = ", and %s as colour 0";
// The table that a window is a row of, from its first row on; or, where it
// is none and its colours fill not slots 1-15, where they stand: in a row
// on its own, or, where nothing around shows where the rows start, slots
// that are a guess.
inline constexpr char kShotInTable[] = "        in a table of %s from x%llX\n";
inline constexpr char kTableOfRows[] = "16-colour rows";
inline constexpr char kTableOfRecords[] = "15-colour records";
inline constexpr char kShotNoTable[] =
    "        no table around: the colours stand in slots %d-%d here, which may not be the game's\n";
inline constexpr char kShotSlotsGuessed[] = "        its slots are a guess: the colours stand in slots %d-%d here, and "
                                            "nothing around shows where the game's row starts\n";
inline constexpr char kShotNowhere[] =
    "No window holds %zu or more of the picture's colours where chance would not put them:\nperhaps they are set by "
    "code, computed or compressed.\n";
// When the colours that no window holds are mostly fill: the fill, "is" or
// "are", and what the others are.
inline constexpr char kShotTooCommon[] = "No window holds %zu or more of the picture's colours where chance would not "
                                         "put them:\n%s %s in too many places to "
                                         "tell%s.\n";
inline constexpr char kShotTooFewOthers[] = ", and %s alone cannot place a window";
inline constexpr char kBlackName[] = "black (0000)";
inline constexpr char kWhiteName[] = "white (7FFF)";
inline constexpr char kShotCovered[] = "\n%s %s %zu of the %zu colours";
inline constexpr char kShotAllCovered[] = "\n%s %s all %zu colours\n";
inline constexpr char kShotZeros[] = "; %s";
inline constexpr char kShotColourIn[] = "%s is colour %d of %s";
inline constexpr char kShotMissing[] = "; %s %s in no table: probably set by code\n";
inline constexpr char kShotMore[] = " and %zu more";
inline constexpr char kShotTableHeader[] = "rank\toffset\taddress\tchance\tcolours\tholds\tcommand\n";
inline constexpr char kShotTableLine[] = "%zu\tx%llX\t%s\t%.3g\t%zu\t%s\t%s\n";
inline constexpr char kShotFilesWritten[] =
    "\nThe places are in palettes.tsv too, as tab-separated lines, and in palettes.png as a picture.\n";
// The label of the picture's colours in palettes.png.
inline constexpr char kPictureColours[] = "Picture";
inline constexpr char kShotKey[] = "Dots: the picture's colours, fill left out.";

// pallog.log: its header (the ROM's name, the maker, the web address), a
// record a match, or the line that says there is none.
inline constexpr char kLogHeader[] =
    "Palette-logfile for %s.\ncreated with %ss Tintscout\ngo to %s for latest updates.\n\nIndex\tOffset (in hex)\n\n";
inline constexpr char kLogNoMatch[] = "No matching palettes were found.\n";

// What stands in the ROM's place, when a ROM's name follows it.
inline constexpr char kKindPicture[] = "a picture";
inline constexpr char kKindState[] = "a savestate";
inline constexpr char kKindDump[] = "a CGRAM dump";
inline constexpr char kKindPaletteFile[] = "a palette file";

// -- messages --
inline constexpr char kTooFewArguments[] =
    "Wrong number of input-parameters.\n\nType\n    " TINT_TYPED("kestrel") " <Rom-filename>\n\nto use this tool, "
    "or\n    " TINT_TYPED("kestrel") " <Rom-filename> <screenshot> [WxH+X+Y]\n    " TINT_TYPED("kestrel") " <Rom-"
    "filename> <CGRAM dump, savestate or palette file>\n\nto find where the rom stores the colours of a screenshot "
    "(PNG, BMP, GIF) or of a part of it,\nor every row of a colour memory. " TINT_TYPED("kestrel") " --help tells "
    "more.\n";
// The first argument, what it is, the second (a ROM's name), and the
// command that searches the ROM by it.
inline constexpr char kRomComesFirst[] =
    "%s is %s, and %s a rom's name: the rom comes first. Type\n    %s\nto search the rom by it.";
// kestrel --json with no colour memory, palette file or picture after the ROM.
inline constexpr char kFindingsNeedInput[] =
    "--json gives the findings of a search by a colour memory, a palette file or a picture: name one after the "
    "rom.";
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
inline constexpr char kColoursIsFolder[] = "%s is a folder, not a dump, savestate or palette file.";
inline constexpr char kColoursTooLarge[] =
    "%s is too large for a dump, savestate or palette file: it has more than %zu MiB.";
inline constexpr char kTableUnwritable[] = "palettes.tsv couldn't be written.";
inline constexpr char kPictureUnwritable[] = "palettes.png couldn't be written.";
inline constexpr char kScreenUnwritable[] = "screen.png couldn't be written.";
inline constexpr char kShotIsFolder[] = "%s is a folder, not a picture.";
inline constexpr char kShotTooLarge[] = "%s is too large for a picture: it has more than %zu MiB.";
inline constexpr char kNoPicture[] = "%s is no PNG, BMP or GIF picture, or one that is cut short or damaged.";
inline constexpr char kSixteenBits[] =
    "%s has 16 bits a channel: save it with 8 (as emulators save their screenshots).";
inline constexpr char kPictureTooBig[] = "%s is larger than %d x %d pixels.";
inline constexpr char kPartMalformed[] = "The part \"%s\" is no WxH+X+Y, such as 64x32+120+80.";
inline constexpr char kPartOutside[] = "The part %s lies outside the picture of %d x %d pixels.";
inline constexpr char kJpegInput[] = "%s is a JPEG picture: its colours are changed by the compression. Save a PNG "
                                     "screenshot; every emulator can.";
inline constexpr char kWebpInput[] =
    "%s is a WebP picture, which kestrel doesn't read: save a PNG screenshot; every emulator can.";
inline constexpr char kTextInput[] =
    "%s is a text file, not a picture, savestate, CGRAM dump or palette file (.gpl, .pal, .act, .tpl, .mw3).";
inline constexpr char kUnknownInput[] =
    "%s is of no kind that kestrel searches by: no picture (PNG, BMP, GIF), savestate (of Mesen2, snes9x, "
    "RetroArch, the bsnes family, bsnes-plus or ZSNES), palette file (.gpl, .pal, .act, .tpl, .mw3) or CGRAM dump "
    "(whole rows of 16 colour words, 32 to 512 bytes; it has %lld).";
inline constexpr char kSimdUnknown[] =
    "TINT_SIMD is \"%s\", which names no path of the first look that this build has on this processor: it has "
    "%s.";
inline constexpr char kShotNotPicture[] =
    "%s is no screenshot: after a savestate kestrel takes a picture of its screen (PNG, BMP or GIF) to hold the "
    "screen it redraws against.";
inline constexpr char kShotWithoutScreen[] =
    "%s holds no screen that kestrel redraws, so there is nothing to hold the screenshot %s against: kestrel "
    "redraws the savestates of bsnes-mercury, bsnes v115.1, snes9x and Mesen2.";
inline constexpr char kShotNotScreen[] =
    "%s is %d x %d pixels, no picture of the console's screen: that is 256 x 224 pixels (or 239 high, with the "
    "overscan's rows), or so scaled by whole numbers.";
inline constexpr char kRomEmpty[] = "%s holds no bytes: there is nothing in it to search.";
inline constexpr char kFewPictureColours[] = "%s%s holds %zu colour%s: the search needs %zu or more.";
// -- end of messages --

} // namespace kestrel
