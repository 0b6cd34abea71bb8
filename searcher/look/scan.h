// The search of a ROM image for a palette.
#pragma once

#include "colour/palette.h"
#include "look/simdpaths.h"
#include "outcome.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

// The ROM is read in blocks of a sixty-fourth of its size, from 128 KiB to
// 1 MiB. Measured on whole runs: up to 1 MiB the bytes read into the buffer
// are still in the processor's second-level cache when they are searched,
// and larger blocks were slower; for a smaller ROM the buffer's pages, each
// touched for the first time, cost more than fewer reads save.
inline constexpr std::size_t kSmallestBlock = std::size_t{1} << 17;
inline constexpr std::size_t kLargestBlock = std::size_t{1} << 20;

constexpr std::size_t scanblock(std::int32_t romsize)
{
    const std::size_t part = static_cast<std::size_t>(romsize < 0 ? 0 : romsize) / 64;
    return part < kSmallestBlock ? kSmallestBlock : part > kLargestBlock ? kLargestBlock : part;
}

// How often each colour of a palette stands as a word at any offset of some
// bytes, bit 15 ignored: index i for colour i.
using KeyCounts = std::array<std::uint32_t, kColours>;

// Counts the places of a palette's colour words in bytes, at every offset.
// Four sets of counts take the places in turn: within a run of one word, as
// ROMs hold long runs of fill, each addition then need not wait for the one
// before.
class KeyCounter {
public:
    explicit KeyCounter(const PaletteWords& palette);
    void add(const std::uint8_t* bytes, std::size_t length);
    KeyCounts counts() const;

private:
    static constexpr std::size_t kSets = 4;
    // For each word without bit 15: 1 + the first colour that is that word,
    // or 0.
    std::array<std::uint8_t, 1 << 15> slots_{};
    std::array<std::array<std::uint32_t, kColours + 1>, kSets> counts_{};
    PaletteWords palette_;
};

// The colour, 1 to 15, whose word is rarest by `counts`: the scan looks for
// that word, its two bytes at once, at every offset and compares the windows
// around each place of it. Of words that are equally rare, the fill words
// 0x0000 and 0x7FFF come last, as ROMs hold long runs of 0x00 and 0xFF and
// palettes often start with black; then the lower colour.
int keycolour(const KeyCounts& counts, const PaletteWords& palette);

enum class ScanProblem {
    none,
    unreadable, // a read failed with an error
    stopped,    // a call of progress() or found() asked to stop
};

// Tests the window of 32 bytes at every offset p from 0 to size - 1 of the
// ROM, a regular file open at its start. A window matches when its colour
// words 1 to 15 hold the palette's colours, bit 15 of each word ignored;
// colour 0 does not count, and bytes past the end of the ROM read as 0xFF.
//
// progress() is called before window p is tested, for each p + 1 that is a
// mark of the progress bar; found(p) is called for each match, in order.
// Either stops the scan by returning false. The ROM is read in blocks of
// `block` bytes, the first look at each offset taken along `path`: the
// key's two bytes compared at 64 offsets a step on the vector paths.
Outcome<Done, ScanProblem> scanrom(std::FILE* rom, std::int32_t size, const PaletteWords& palette,
                                   const std::function<bool()>& progress,
                                   const std::function<bool(std::int32_t)>& found, std::size_t block, SimdPath path);
