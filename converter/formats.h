// The palette files that lyrebird converts between, told apart by their
// names' extensions in any letter case:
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
//   .bin  raw SNES colour words, 2 bytes a colour, low byte first, as in a
//         ROM or an emulator's CGRAM dump
//   .bmp  written only: an 8 x 2 24-bit palette.bmp for kestrel
#pragma once

#include "palette.h"

#include <optional>
#include <string>
#include <vector>

enum class PaletteFormat {
    tpl,
    gpl,
    pal,
    act,
    bin,
    bmp,
};

// The format of a file name's extension.
std::optional<PaletteFormat> formatofname(const std::string& name);

constexpr bool readable(PaletteFormat format) { return format != PaletteFormat::bmp; }

// What the format is called in the messages.
const char* formatname(PaletteFormat format);

// The extensions that are read and written, for the messages.
inline constexpr char kKnownExtensions[] = ".tpl, .gpl, .pal, .act and .bin; .bmp is written only";

struct PaletteRead {
    // What the file turned out to be ("JASC-PAL palette").
    std::string kind;
    std::vector<Rgb> colours;
    // What is wrong with it, in a few words after its name; empty when the
    // file was read.
    std::string problem;
};

// The colours of a file of the format, held in `bytes`; `name` is the file's
// name for the messages.
PaletteRead readpalette(PaletteFormat format, const std::string& bytes, const std::string& name);

// The bytes of a file of the format that holds the palette; `name` is the
// file's name, of which GIMP palettes keep the base.
std::string writepalette(PaletteFormat format, const Palette& palette, const std::string& name);
