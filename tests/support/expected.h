// Texts that the tests of several tools expect, as the user sees them.
#pragma once

#include "paletteimage.h"

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A number in upper-case hexadecimal digits, as the tools print offsets after an x: "1A2E0".
inline std::string upperhex(std::size_t value)
{
    char text[20];
    std::snprintf(text, sizeof text, "%zX", value);
    return text;
}

// The version that the build gives the tools.
inline const std::string kVersionNumber = TINT_VERSION;

inline std::string banner(const std::string& title, int rulelength)
{
    return "Quillmere presents: " + title + " " + kVersionNumber +
           " (c) 2026 the Quillmere palette tools developers\n" +
           "go to www.quillmere.example for the latest updates\n" +
           std::string(static_cast<std::size_t>(rulelength), '-') + "\n\n";
}

inline const std::string kTerminate = "\n\nProgram will terminate now . . .\n";
inline const std::string kRomLoaded = "Path to file found.\nLoading file......................\nFile loading done.\n";
inline const std::string kHexOffset = "Offset-conversion done.\n";
inline const std::string kDone = "...\n\nPalettefile written successfully^^\n\n";
inline const std::string kMalformedOffsetError =
    "ERROR. The offset is no number: give it in decimal digits (32256), or as a lower-case x, h or $\n"
    "and hexadecimal digits (x7E00, h7e00, $7E00).";
inline const std::string kNegativeOffsetError = "ERROR. The offset lies before the start of the rom.";
inline const std::string kTooLargeOffsetError =
    "ERROR. The offset is too large: the largest offset is 2147483647 (x7FFFFFFF).";

// kestrel: the checks of a valid palette.bmp of `height` pixels, and the ROM
// opened up to the start of the scan.
inline std::string bitmapok(int height, int mode)
{
    return "checking palette.bmp...\nBitmap-height: " + std::to_string(height) +
           "px.\nBitmap-width: 8px.\nBitmap-layers: 1\nBitmap-depth: 24bits\nBitmap-compression: none\n"
           "\npalette.bmp checking done.\n\n\nread-mode set to " +
           std::to_string(mode) + "\nreading palette-data...\n\npalette read successfully\n\n\n";
}

inline std::string romopened(const std::string& rom, long size)
{
    return "searching for " + rom + "...\n" + rom + " found.\nloading file...\nfile loaded successfully\n" +
           "checking filesize...\nsize of " + rom + " is " + std::to_string(size) + "Bytes\n" +
           "searching for palette entries in " + rom + "...\n";
}

// magpie: the raw lines and the table of the colour words read, up to the
// line before palette.tpl is written.
struct RawColour {
    std::uint8_t low, high;
};

inline std::string extractedcolours(const std::vector<RawColour>& colours)
{
    const auto bits = [](std::uint8_t byte) { return std::bitset<8>(byte).to_string(); };
    std::string text = "Reading raw-colors...\n";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        text += "Rawcolor #" + std::to_string(i + 1) + ": " + bits(colours[i].high) + " " + bits(colours[i].low) + "\n";
    }
    text += "\nConverting to standard-rgb-colors...\n";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const unsigned word = colours[i].low | colours[i].high << 8;
        char line[64];
        std::snprintf(line, sizeof line, "RGB #%02zu:  %u|%u|%u\n", i + 1, (word & 31) * 8, (word >> 5 & 31) * 8,
                      (word >> 10 & 31) * 8);
        text += line;
    }
    return text + "\nSaving color-data to TileLayerPro-Palettefile\n";
}

// `line` `count` times.
inline std::string repeated(const std::string& line, int count)
{
    std::string text;
    for (int k = 0; k < count; ++k) {
        text += line;
    }
    return text;
}

// The ROM after weaver wrote `palette` at `offset`, made here apart from
// weaver's code: a word whose colour (bits 0-14) is the palette's stays as it
// was; any other takes the palette's colour and keeps the ROM's bit 15; words
// past the end of the ROM are the palette's, a gap filled with zero bytes.
inline Bytes weaved(Bytes rom, std::size_t offset, const Palette& palette)
{
    const std::size_t size = rom.size();
    if (rom.size() < offset + 32) {
        rom.resize(offset + 32, 0x00);
    }
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t at = offset + 2 * i;
        const unsigned colour = snesword(palette[i]);
        const unsigned stored = at + 1 < size ? rom[at] | rom[at + 1] << 8 : 0;
        if (at + 1 < size && (stored & 0x7FFF) == colour) {
            continue;
        }
        const unsigned word = colour | (stored & 0x8000);
        rom[at] = static_cast<std::uint8_t>(word);
        rom[at + 1] = static_cast<std::uint8_t>(word >> 8);
    }
    return rom;
}

// weaver: palette.tpl found, and loaded up to the lines of its colours.
inline const std::string kTplFound = "palette.tpl found.\nLoading palette-file......................\n"
                                     "File loading done.\n";
inline const std::string kTplLoaded = kTplFound + "Reading raw-colors...\nConverting to SNES-color-format...\n";
