// The colour memory (CGRAM) of an SNES as users hold it: 256 colour words,
// 16 rows of 16, from a dump that an emulator's debugger exports or from a
// savestate. The layouts, little-endian unless said otherwise:
//
//   dump (.bin, .dmp)  the words, low byte first, 32 to 512 bytes: whole rows
//   Mesen2 (.mss)      "MSS", emulator version (4), file format (4: 3 or 4;
//                      a 40-byte hash field follows in format 3), console (4:
//                      0 is the SNES), frame size, width, height, scale (4
//                      each), the compressed frame (4: size, then zlib), the
//                      ROM name (4: length, then the name), a flag (1: 1 when
//                      the records are compressed: then the uncompressed and
//                      compressed sizes, 4 each, and zlib), then records: a
//                      key of bytes 0x21-0x7E, a zero byte, the size (4) and
//                      the value. The colours are the record "ppu.cgram".
//   snes9x (.000-.009, .frz, .oops)
//                      a gzip member or not: "#!s9xsnp:" and four digits of
//                      version (6-14), a line end, then blocks of a 3-letter
//                      name, ":", the length as 6 digits (or "--" and 4 bytes
//                      big-endian), ":" and the data, up to the end. The
//                      colours are 256 big-endian words in block "PPU", from
//                      its byte 63 (versions 6-10) or 64 (11-14).
//   RetroArch (.state) the snes9x core's state, as it is, or wrapped: in
//                      "RASTATE\1" blocks (a 4-letter tag, a length (4), the
//                      data padded to 8 bytes; the state is block "MEM "),
//                      in "#RZIPv\1#" chunks (chunk size (4), total size (8),
//                      then chunks of a length (4) and a zlib stream), or in
//                      gzip, as gym-retro stores it.
// Bit 15 of each word is ignored, as the PPU never stores it.
#pragma once

#include "colour.h"
#include "outcome.h"

#include <cstdint>
#include <string>
#include <vector>

enum class MemoryFile {
    dump,
    mesen,
    snes9x,
    retroarch,
};

// The kind of file by its name's extension, in any letter case; a failure
// for any other name.
Outcome<MemoryFile> memoryfileofname(const std::string& name);

enum class MemoryProblem {
    none,
    dumpsize,   // a dump not of 32 to 512 bytes in whole rows
    mssmagic,   // no "MSS" first
    mssformat,  // a file format other than 3 or 4 (in `number`)
    mssconsole, // a console other than the SNES (in `number`)
    msslayout,  // its picture, name or records run past its end
    mssinflate, // its records do not decompress to the size it states
    mssrecords, // its records are malformed
    mssnocgram, // no record "ppu.cgram" of 512 bytes
    s9xinflate, // a gzip member that does not decompress, or to too much
    s9xmagic,   // no "#!s9xsnp:" first
    s9xold,     // "#!snes9x:", as snes9x 1.51 and older wrote
    s9xversion, // a version other than 6 to 14 (in `number`)
    s9xblocks,  // blocks that are malformed or do not end with the file
    s9xppu,     // no single block "PPU" of its version's length
    s9xbit15,   // a CGRAM word with bit 15 set
    rzip,       // RZIP chunks that do not decompress to the size stated
    rastate,    // RASTATE blocks without "MEM "
};

struct ColourMemory {
    // 256 words, or as many whole rows as a dump holds; bit 15 cleared.
    std::vector<ColourWord> words;
    // The version of the state's format, where it has one.
    int version = 0;
    // Of a refused file: the number its message names.
    long long number = 0;
};

// Savestates decompress to at most 16 MiB, 16 times the largest of them.
inline constexpr std::size_t kLargestState = std::size_t{16} << 20;

// The colour memory held in `bytes`, a file of the kind.
Outcome<ColourMemory, MemoryProblem> readcolourmemory(MemoryFile kind, const std::string& bytes);

// The message of a file `name` that readcolourmemory refused.
std::string memorymessage(const std::string& name, MemoryProblem problem, long long number);
