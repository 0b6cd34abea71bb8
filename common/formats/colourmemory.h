// The colour memory (CGRAM) of an SNES as users hold it: 256 colour words,
// 16 rows of 16, from a dump that an emulator's debugger exports or from a
// savestate. A savestate is told by its first bytes, whatever its name; a
// file without the signature of one is a dump. The layouts, little-endian
// unless said otherwise:
//
//   dump               the words, low byte first, 32 to 512 bytes: whole rows
//   Mesen2             "MSS", emulator version (4), file format (4: 3 or 4;
//                      a 40-byte hash field follows in format 3), console (4:
//                      0 is the SNES), frame size, width, height, scale (4
//                      each), the compressed frame (4: size, then zlib), the
//                      ROM name (4: length, then the name), a flag (1: 1 when
//                      the records are compressed: then the uncompressed and
//                      compressed sizes, 4 each, and zlib), then records: a
//                      key of bytes 0x21-0x7E, a zero byte, the size (4) and
//                      the value. The colours are the record "ppu.cgram".
//   snes9x             "#!s9xsnp:" and four digits of version (6-14), a line
//                      end, then blocks of a 3-letter name, ":", the length
//                      as 6 digits (or "--" and 4 bytes big-endian), ":" and
//                      the data, up to the end; block "NAM" first, the ROM's
//                      path. The colours are 256 big-endian words in block
//                      "PPU", from its byte 63 (versions 6-10) or 64 (11-14).
//   bsnes family       "BST1", then either bsnes-mercury's and higan v094's
//                      header (version 27 (4), the ROM's SHA-256 in 64 hex
//                      digits, a description of 512 bytes, the profile in 16)
//                      or that of bsnes v115 and later and bsnes-hd (the
//                      state's size (4), the version text (16), a description
//                      of 512 bytes, 2 flags: the second 1 for the fast PPU).
//                      The colours, 256 words, stand at an offset of the
//                      variant's own plus the size of the cartridge's save
//                      RAM, the one thing of variable size before them; that
//                      size is the one at which the CPU's and the PPU's clock
//                      rates, written as each thread's first field, agree.
//   bsnes-plus         "BSTC", version 15 (4), CRC32 (4), the profile (16), a
//                      description (512), work RAM (131072), audio RAM
//                      (65536), video RAM (65536), OAM (544), the colours.
//   ZSNES (1.51)       "ZSNES Save State File V143" (or "V0.6"), 0x1A and a
//                      byte; the CPU's status (44 bytes); the registers from
//                      byte 72 on: the brightness (0-15) at 78, forced blank
//                      (0 or 0x80) at 80, the CGRAM address (0-0x1FF) at 177,
//                      the colours at 1560; work RAM from 3091 on and video
//                      RAM after it.
//
// Wrapped around them, unwrapped in any order:
//   gzip               one member (snes9x's own files; gym-retro's)
//   RZIP               RetroArch's: "#RZIPv\1#", chunk size (4), total size
//                      (8), then chunks of a length (4) and a zlib stream
//   RASTATE            RetroArch's: "RASTATE\1", then blocks of a 4-letter
//                      tag, a length (4) and the data padded to 8 bytes; the
//                      core's state is block "MEM "
//   bsnes' .bst        00 00 22 5A, the lengths of the coded state and of a
//                      preview picture (4 each), then the state run-length
//                      coded: its length (8), then packets of a control byte
//                      c: below 128 c + 1 bytes as they are, else one byte
//                      repeated (c & 127) + 4 times
//
// Bit 15 of each word is ignored, as the PPU never stores it.
#pragma once

#include "colour/palette.h"
#include "formats/screen/screenstate.h"
#include "outcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whether the name is one a savestate has: .mss (Mesen2); .000-.009, .frz,
// .oops (snes9x); .state, .state1 and up, .state.auto (RetroArch's slots);
// .bst, .bsa (the bsnes family, bsnes-plus); .zst, .zs1-.zs9, .z10-.z99
// (ZSNES). In any letter case.
bool isstatename(const std::string& name);

// Whether the bytes start as a savestate or one of its wrappings does.
bool looksasstate(const std::string& bytes);

// The program that wrote a colour memory.
enum class MemoryMaker {
    dump, // an emulator's debugger
    mesen,
    snes9x,
    bsnesmercury,
    higan,
    bsnes,
    bsneshd,
    bsnesplus,
    zsnes,
};

enum class MemoryProblem {
    none,
    dumpsize,     // a dump not of 32 to 512 bytes in whole rows
    nostate,      // a state's name, or a wrapping, but of no kind that is read
    inflate,      // a gzip member that does not decompress, or to too much
    mssmagic,     // a Mesen2 name, but no "MSS" first
    mssformat,    // a file format other than 3 or 4 (in `number`)
    mssconsole,   // a console other than the SNES (in `number`)
    msslayout,    // its picture, name or records run past its end
    mssinflate,   // its records do not decompress to the size it states
    mssrecords,   // its records are malformed
    mssnocgram,   // no record "ppu.cgram" of 512 bytes
    s9xmagic,     // a snes9x name, but no "#!s9xsnp:" first
    s9xold,       // "#!snes9x:", as snes9x 1.51 and older wrote
    s9xversion,   // a version other than 6 to 14 (in `number`)
    s9xblocks,    // blocks that are malformed or do not end with the file
    s9xppu,       // no single block "PPU" of its version's length
    s9xbit15,     // a CGRAM word with bit 15 set
    rzip,         // RZIP chunks that do not decompress to the size stated
    rastate,      // RASTATE blocks without "MEM "
    rastatecut,   // a RASTATE block that runs past the end
    bstrle,       // bsnes' .bst whose coded state does not decode
    bstversion,   // "BST1" of a variant whose layout is not read (`detail`)
    bstprofile,   // bsnes-mercury's or higan's of an unknown profile (`detail`)
    bstsize,      // bsnes v115's whose size field is not its length
    bstcgram,     // the bsnes family's, its colours not where its layout puts them
    bsnesplus,    // "BSTC" of another version (`number`)
    bsa,          // higan's file of all the state manager's states
    zsnes,        // ZSNES's that does not validate in the 1.51 layout (`detail`)
    cutshort,     // of a kind (`detail`), it ends early: `number` bytes of `needed`
};

struct ColourMemory {
    // 16 rows of 16 words, or as many rows as a dump holds; bit 15 cleared.
    std::vector<PaletteWords> rows;
    MemoryMaker maker = MemoryMaker::dump;
    // Saved by RetroArch: in its wrapping, or under one of its names.
    bool retroarch = false;
    // What the state says of its format: "file format 4", "version 12",
    // "Balanced profile", "version 115.1, fast PPU"; of a refused file what
    // its message names.
    std::string detail;
    // The name of the ROM that the state was saved from, where it keeps one.
    std::string game;
    // What the console draws its picture from, of the states whose screen is
    // read (bsnes-mercury's and higan v094's of every profile, bsnes v115.1's
    // fast PPU, snes9x's, Mesen2's); its colour memory the rows'.
    std::optional<ScreenState> screen;
    // Of a refused file: the number its message names (of one cut short, the
    // bytes it has); of one cut short, the bytes its kind needs at least, 0
    // where that is not known.
    long long number = 0;
    long long needed = 0;
};

// Savestates decompress to at most 16 MiB, 16 times the largest of them.
inline constexpr std::size_t kLargestState = std::size_t{16} << 20;

// The colour memory held in `bytes`, the file `name`: a savestate told by
// its first bytes, anything else a dump; the name only tells, of a file of
// a savestate's name that is none, which kind was meant.
Outcome<ColourMemory, MemoryProblem> readcolourmemory(const std::string& name, const std::string& bytes);

// What a colour memory that was read is: "Mesen2 savestate (file format 4)",
// "RetroArch savestate of the bsnes-mercury core (Balanced profile)"; empty
// for a dump.
std::string memorykind(const ColourMemory& memory);

// The message of a file `name` that readcolourmemory refused.
std::string memorymessage(const std::string& name, const Outcome<ColourMemory, MemoryProblem>& read);
