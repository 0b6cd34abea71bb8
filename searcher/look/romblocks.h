// The ROM's bytes from an offset on, read block by block through the stream,
// for the scans that look at windows of 32 bytes.
#pragma once

#include "colour/palette.h"
#include "outcome.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

// Hands look(bytes, length) 16 slices of 4 KiB (or the whole ROM, where it
// is smaller) spread evenly over the ROM, its first and last bytes among
// them: a cheap look at what the ROM holds before a scan. The ROM is left at
// its start; a failure when a read fails.
Outcome<Done> lookatslices(std::FILE* rom, std::int32_t size,
                           const std::function<void(const std::uint8_t*, std::size_t)>& look);

// Past the end of the ROM the bytes are 0xFF, the value such a byte reads
// as. New bytes are read to an aligned place, as copies from the page cache
// are much faster into aligned memory; the bytes that the next windows still
// need, and `behind` bytes before them where a scan looks back, are moved to
// just before it.
class RomBlocks {
public:
    static constexpr std::size_t kWindow = kPaletteBytes;
    // The most bytes a scan may look back.
    static constexpr std::size_t kLargestBehind = 64;

    // The stream stands at offset `start`; bytes from `limit` on are not
    // read, but taken for the end of the ROM.
    RomBlocks(std::FILE* rom, std::size_t block, std::size_t behind = 0, std::int32_t start = 0,
              std::int64_t limit = std::numeric_limits<std::int64_t>::max());

    // Keeps the bytes from offset p (and `behind` bytes before it, where the
    // ROM has them) on and reads up to a block more. A failure when a read
    // fails with an error.
    Outcome<Done> advance(std::int32_t p);

    const std::uint8_t* at(std::int32_t offset) const { return data_ + (offset - base_); }
    std::int32_t offset(const std::uint8_t* at) const { return base_ + static_cast<std::int32_t>(at - data_); }
    // The first offset held.
    std::int32_t first() const { return base_; }
    // One past the last offset whose window lies wholly in the bytes held.
    std::int64_t endofwholewindows() const
    {
        return std::int64_t{base_} + static_cast<std::int64_t>(filled_ - (kWindow - 1));
    }

private:
    static constexpr std::size_t kAlign = 64;
    static constexpr std::uint8_t kPastEnd = 0xFF;

    std::FILE* rom_;
    std::size_t block_;
    std::size_t behind_;
    std::unique_ptr<std::uint8_t[]> storage_;
    std::uint8_t* readat_;
    std::uint8_t* data_;
    std::int64_t limit_;
    std::int32_t base_;
    std::size_t filled_ = 0;
    bool atend_ = false;
};
