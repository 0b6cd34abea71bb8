// Writing the palette into the ROM image in place, all or nothing.
#pragma once

#include "colour/palette.h"
#include "outcome.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// What the ROM holds where the palette goes, read before it is written.
struct PatchSite {
    std::FILE* rom = nullptr;
    std::string name;
    std::int64_t offset = 0;
    // The ROM's length, when the system tells it (a device's it does not),
    // and its bytes from the offset on: as many as are written, fewer where
    // the ROM ends first.
    Outcome<std::int64_t> size;
    std::string old;
};

// Reads what stands at `offset` of the ROM `name`, open for update as `rom`,
// where `length` bytes are to be written. A failure when the stream cannot be
// positioned or read.
Outcome<PatchSite> readpatchsite(std::FILE* rom, const std::string& name, std::int64_t offset, std::size_t length);

// The words that the ROM holds once the palette is written over `old`, the
// bytes that stood there: where a word's colour (bits 0-14) is unchanged the
// ROM keeps its word as it was, bit 15 included; a changed colour keeps the
// ROM's bit 15, as that bit may be a flag of the game or the next table's
// data. Words that the ROM does not hold whole are the palette's, bit 15 clear.
PaletteWords wordsafter(const PaletteWords& palette, const std::string& old);

// A word that the palette changes: where it stands, what stood there (none
// past the end of the ROM) and what is written.
struct WordChange {
    std::int64_t offset = 0;
    std::optional<ColourWord> old;
    ColourWord written;
};

// The words of `written`, at `offset`, that differ from `old`, the bytes that
// stood there (fewer where the ROM ends first).
std::vector<WordChange> wordchanges(std::int64_t offset, const std::string& old, const PaletteWords& written);

enum class PatchProblem {
    none,
    unwritten, // a write or the close failed; the ROM got back its old length and bytes
    damaged,   // and putting them back failed too
};

// Writes `bytes` at the site's offset and closes the ROM; an offset at or
// past the end grows the file, a gap reading as zero bytes. A ROM whose
// length is not known is not written: it could not be put back.
Outcome<Done, PatchProblem> patchrom(const PatchSite& site, const std::string& bytes);
