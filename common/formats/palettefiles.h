// The palette files that lyrebird converts between and kestrel searches for,
// told apart by their names' extensions in any letter case:
//   .tpl  Tile Layer Pro: "TPL", a format byte, then RGB triplets (0) or
//         SNES colour words (2); written as magpie writes it
//   .gpl  GIMP palette: text, "GIMP Palette", optional "Name:" and
//         "Columns:" lines and # comments, then "R G B" lines with an
//         optional name each
//   .pal  JASC-PAL (text: "JASC-PAL", "0100", the count, "R G B" lines) or
//         Microsoft RIFF PAL ("RIFF", size, "PAL ", a "data" chunk: version
//         0x0300, count, then red, green, blue and flags a colour);
//         written as JASC-PAL
//   .act  Adobe Color Table: 256 RGB triplets, optionally followed by a
//         big-endian 16-bit count and transparent index
//         A .pal without either header is raw data, told apart by its size:
//         48, 192 or 768 bytes are RGB triplets, any other even size up to
//         512 SNES colour words
//   .bin  raw SNES colour words, 2 bytes a colour, low byte first, as in a
//   .dmp  ROM or an emulator's CGRAM dump (.dmp: read only)
//   .mw3  read only: Lunar Magic's palette, 256 colour words and the
//         back-area colour (514 bytes)
//   .mss, .000-.009, .frz, .oops, .state, .state1 and up, .state.auto,
//   .bst, .bsa, .zst, .zs1-.zs9, .z10-.z99
//         read only: the colour memory of a savestate, told by its first
//         bytes (colourmemory.h)
//   .bmp  written only: an 8 x 2 24-bit palette.bmp for kestrel
#pragma once

#include "colour/palette.h"
#include "formats/colourmemory.h"
#include "outcome.h"

#include <cstdint>
#include <string>
#include <vector>

enum class PaletteFormat {
    tpl,
    gpl,
    pal,
    act,
    bin,
    bmp,
    dmp,
    mw3,
    savestate, // of any emulator (colourmemory.h)
};

// .dmp, .mw3 and savestates are read only (.bmp is written only).
constexpr bool writable(PaletteFormat format)
{
    return format != PaletteFormat::dmp && format != PaletteFormat::mw3 && format != PaletteFormat::savestate;
}

// The format of a file name's extension; a failure for a name without one
// of the table above.
Outcome<PaletteFormat> formatofname(const std::string& name);

// What a file that was read turned out to be.
enum class FileKind {
    tplrgb,
    tplwords,
    gimp,
    jasc,
    riff,
    act,
    words,
    rawrgb,
    rawwords,
    lunarmagic,
    savestate, // `memory` says which
};

enum class ReadProblem {
    none,
    notgimp,      // no "GIMP Palette" line first
    nocolour,     // a line of a GIMP or JASC palette that is no colour
    nocount,      // a JASC palette's line 3 is no number of colours
    fewerlines,   // a JASC palette ends before its count of colours
    notpal,       // a .pal that is neither JASC-PAL nor RIFF
    notriffform,  // a RIFF file whose form is not "PAL "
    nodatachunk,  // a RIFF palette without a "data" chunk
    riffversion,  // a RIFF palette's version is not 0x0300
    riffcutshort, // a RIFF palette's colours reach past its end
    actsize,      // an Adobe Color Table of neither 768 nor 772 bytes
    actcount,     // an Adobe Color Table that counts 0 or over 256 colours
    tplnomagic,   // a .tpl that does not start with "TPL"
    tplformat,    // a .tpl whose format byte is neither 0 nor 2
    rawsize,      // a .pal without a header of a size that no raw table has
    mw3size,      // a .mw3 of another size than 514 bytes
    savestate,    // a savestate that does not validate: `memory` says why
};

struct PaletteFile {
    FileKind kind = FileKind::words;
    std::vector<Rgb> colours;
    // Of a file that was refused, what its message shows: the line (number
    // and text), or the numbers that disagree (a count, a size or a version
    // as found, and what it needed).
    std::size_t line = 0;
    std::string linetext;
    std::int64_t found = 0;
    std::int64_t needed = 0;
    // Of a savestate, what was read of it or why it was refused.
    Outcome<ColourMemory, MemoryProblem> memory;
};

// The colours of a file of the format, held in `bytes`, whose name is `name`
// (the kind of savestate goes by it). Any format but .bmp, which is written
// only.
Outcome<PaletteFile, ReadProblem> readpalette(PaletteFormat format, const std::string& bytes, const std::string& name);

// The bytes of a file of the format that holds the palette; `name` is the
// file's name, of which GIMP palettes keep the base. Any writable format.
std::string writepalette(PaletteFormat format, const Palette& palette, const std::string& name);

// The message of a file `name` that readpalette refused.
std::string palettemessage(const std::string& name, const Outcome<PaletteFile, ReadProblem>& read);
