/*
 * Reads a ROM through a stream in two ways: as samples spread over it, and as a buffer that a scan
 * moves forward. Each advance() moves the tail still needed to just before the aligned read place
 * and reads on after it, so a window that straddles two blocks lies in one piece. The stream is
 * not sought there, so offsets must only go forward.
 */
#include "look/romblocks.h"

#include "console/platform.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t kSlices = 16;
constexpr std::size_t kSliceBytes = 4096;

} // namespace

Outcome<Done> lookatslices(std::FILE* rom, std::int32_t size,
                           const std::function<void(const std::uint8_t*, std::size_t)>& look)
{
    std::array<std::uint8_t, kSliceBytes> slice{};
    const std::size_t length = std::min(static_cast<std::size_t>(size), kSliceBytes);
    for (std::size_t k = 0; k < kSlices && length > 0; ++k) {
        // For 19096 bytes slice k starts at 1000k, the last at 15000, ending with the ROM.
        const std::size_t offset = (static_cast<std::size_t>(size) - length) * k / (kSlices - 1);
        if (!seekto(rom, static_cast<std::int64_t>(offset)).ok() ||
            std::fread(slice.data(), 1, length, rom) != length) {
            return doneif(false);
        }
        look(slice.data(), length);
    }
    return seekto(rom, 0);
}

RomBlocks::RomBlocks(std::FILE* rom, std::size_t block, std::size_t behind, std::int32_t start, std::int64_t limit)
    : rom_(rom), block_(block), behind_(std::min(behind, kLargestBehind)),
      storage_(new std::uint8_t[kAlign + kLargestBehind + kAlign + block + kWindow + kAlign]), limit_(limit),
      base_(start)
{
    const auto address = reinterpret_cast<std::uintptr_t>(storage_.get()) + kAlign + kLargestBehind + kAlign;
    // An address 16 past a multiple of 64 moves on by 48; the storage's last kAlign makes room.
    readat_ = storage_.get() + kAlign + kLargestBehind + kAlign + (kAlign - address % kAlign) % kAlign;
    data_ = readat_;
}

Outcome<Done> RomBlocks::advance(std::int32_t p)
{
    const std::int32_t from = std::max<std::int32_t>(base_, p - static_cast<std::int32_t>(behind_));
    // p must not lie past the bytes held, or this wraps. From endofwholewindows() 31 bytes remain,
    // plus behind_: at most 95, which fit before readat_.
    const std::size_t kept = filled_ - static_cast<std::size_t>(from - base_);
    std::memmove(readat_ - kept, at(from), kept);
    data_ = readat_ - kept;
    base_ = from;
    filled_ = kept;
    while (filled_ < kept + block_ && !atend_) {
        const std::int64_t left = limit_ - (std::int64_t{base_} + static_cast<std::int64_t>(filled_));
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(kept + block_ - filled_), std::max<std::int64_t>(left, 0)));
        // At the limit got is 0 without a read, which ends the ROM like the file's end.
        const std::size_t got = wanted == 0 ? 0 : std::fread(data_ + filled_, 1, wanted, rom_);
        filled_ += got;
        if (got == 0) {
            if (std::ferror(rom_) != 0) {
                return doneif(false);
            }
            atend_ = true;
        }
    }
    if (atend_) {
        // Enough for every window that starts before the end.
        std::fill(data_ + filled_, data_ + filled_ + kWindow, kPastEnd);
        filled_ += kWindow;
    }
    return doneif(true);
}
